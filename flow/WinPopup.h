#pragma once
// WinPopup: the window after a zone is won. Opening pays GEMS_FOR_WIN gems; a marker sweeps
// over a bar of multiplier bands (x2 at the ends, x5 in the middle); the rewarded button
// freezes it and, once a video is watched, the zone pays 15 x the frozen multiplier in all
// and a gold chest opens with a random hat or body material. The continue button shows 2 s
// after opening and moves the game on.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T>
class Reflection;
class Animator;
class Button;
class Renderer;
class Slider;
class Text;
class Transform;
}  // namespace engine

class WinPopup : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<WinPopup>& r);

  static constexpr int GEMS_FOR_WIN = 15;
  /// Marker speed over the 0..100 bar, per second of scaled time.
  static constexpr float kSweepSpeed = 130;
  /// Scaled seconds before the continue button shows.
  static constexpr float kCloseDelay = 2;
  /// Seconds of the payout counter's run.
  static constexpr float kCountDuration = 0.25f;

  static inline engine::Ref<WinPopup> _instance;
  /// How often Show was called (read by tests and dumps).
  static inline int shownCount = 0;

  engine::Ref<engine::Slider> _slider;  // range 0..100, the marker position
  engine::Ref<engine::Button> _rewardedAdButton;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Text> _rewardedAdButtonText;  // "GET X{multiplier}"
  engine::Ref<engine::Text> _gemsCount;             // "+{gems}"
  engine::Ref<engine::Animator> goldChesAnim;       // states "Open" and "Close"
  engine::Ref<engine::Transform> hatsGold;          // the won hat is shown under it
  engine::Ref<engine::Renderer> goldMat;            // shows the won body material
  int _currentKoef = -1;  // the frozen multiplier; -1 while the marker sweeps
  bool _toRight = false;  // the marker moves towards 100; kept from one opening to the next

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// Opens the popup of the scene (the last step of a win).
  static void Show();
  /// The multiplier band of marker position `v` (0..100).
  static int KoefAt(float v);

  /// The rewarded button: freezes the multiplier and asks for a video ("win_popup").
  void Rewarded();
  /// The continue button: closes, the rate-us prompt after the first win, camera back,
  /// next zone.
  void Continue();

 private:
  int Koef() const;
  engine::Routine Opening();
  void RewardEarned();
  void OpenChest();
  void SetGemsText(int gems);
};
