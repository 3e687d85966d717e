#pragma once
// Ads: the ads SDK (interstitials, rewarded videos, a banner), simulated in process.
//
// Every notification is queued with World::scheduler().Post and so arrives at the routine
// step (frame step 5) of a later frame, on the main thread, never inside the call that caused
// it. Timed steps (a fill delay, an advert's screen time) count unscaled seconds and are
// checked at the start of each frame, so they arrive at that frame's routine step.
//
// One advert is on screen at a time. It lasts AdsBehaviour::showDuration; headless runs close
// it by themselves at the end, the window shows a panel (showing(), timeLeft()) with a close
// button (CloseShowing). A rewarded video pays its reward only when watched to the end.
// Every Show is recorded (shown(), the "ads" dump section). Faults by chance (AdsBehaviour)
// come from the SDK's own seeded generator, so a run repeats with its seed.
//
// A world system: Ads::Get() is the current world's (made on first use, kept over a scene
// reload, so adverts loaded before a reload stay ready).
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/WorldSystem.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/AdsBehaviour.h"

namespace engine {
class World;
}

namespace engine::sdk {

class Ads : public WorldSystem {
 public:
  explicit Ads(World& world);

  /// The current world's ads SDK; Of(world) for a given world (the front end).
  static Ads& Get();
  static Ads& Of(World& world);

  /// Also reseeds the generator of the chance faults.
  void SetBehaviour(const AdsBehaviour& behaviour);
  const AdsBehaviour& behaviour() const { return behaviour_; }
  /// Applies a `--ads` mode; returns the error text for an unknown mode (nothing changes).
  std::optional<std::string> SetMode(std::string_view mode);

  // ---- Start-up ----
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  const std::string& sdkKey() const { return sdkKey_; }
  /// Starts the SDK; onInitialized follows. Throws std::runtime_error when the behaviour
  /// says start-up fails.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  Event<> onInitialized;

  // ---- Interstitials and rewarded videos, by ad unit id ----
  void LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
  /// A loaded interstitial can be shown now.
  bool IsInterstitialReady(const std::string& adUnitId) const;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdKind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});
  AdEvents interstitial;
  AdEvents rewarded;

  // ---- Banner (invisible until shown) ----
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    std::map<std::string, std::string> extraParameters;
    Color backgroundColor = Color::clear();
    bool visible = false;
  };
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                               const std::string& value);
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  /// The banner of `adUnitId`, or nullptr if none was created.
  const Banner* banner(const std::string& adUnitId) const;

  // ---- The advert on screen ----
  struct Showing {
    AdKind kind;
    std::string adUnitId;
    std::string placement;
    double endsAt;    // unscaled clock
    size_t record;    // index into shown()
    uint64_t serial;  // its AdInfo::showId; tells a stale close timer from the advert on screen
  };
  const Showing* showing() const { return showing_ ? &*showing_ : nullptr; }
  /// Unscaled seconds until the advert on screen has been watched to the end (0 if none).
  float timeLeft() const;
  /// Closes the advert on screen now; a rewarded video pays only if watched to the end.
  void CloseShowing();
  /// The viewer clicks the advert on screen.
  void ClickShowing();

  const std::vector<AdRecord>& shown() const { return shown_; }
  /// [{"kind", "placement", "result", "adUnitId", "frame"}] of the current world.
  static nlohmann::json Dump();
  /// Adds the "ads" section to state dumps (once at start-up).
  static void RegisterDumpSection();

  /// Frame start: fires timed steps that are due.
  void BeginFrame() override;

 private:
  enum class Status { Empty, Loading, Ready };
  struct Unit {
    AdKind kind = AdKind::Interstitial;
    Status status = Status::Empty;
    int loads = 0;
  };
  struct Timer {
    double at;
    std::function<void()> fire;
  };

  AdEvents& EventsOf(AdKind kind) { return kind == AdKind::Rewarded ? rewarded : interstitial; }
  AdInfo Info(AdKind kind, const std::string& adUnitId, const std::string& placement = {}) const;
  bool Ready(AdKind kind, const std::string& adUnitId) const;
  void Load(AdKind kind, const std::string& adUnitId);
  void FinishLoad(AdKind kind, const std::string& adUnitId, bool fills);
  void Show(AdKind kind, const std::string& adUnitId, const std::string& placement);
  void FailDisplay(const AdInfo& info, AdError error);
  void Display(const AdInfo& info);
  void Close(bool watchedToEnd);
  /// Runs `fn` after `seconds` unscaled (at the next frame when 0), as a notification.
  void After(float seconds, std::function<void()> fn);
  void Post(std::function<void()> fn);
  /// Posts a notification about an advert; by chance it is delivered again later.
  void Notify(std::function<void()> fn);
  /// By chance, delivers `fn` once more `duplicateDelay` later.
  void MaybeRepeat(const std::function<void()>& fn);
  /// True with `chance` (always for 1, never for 0).
  bool Chance(float chance);
  double Now() const;

  World& world_;
  AdsBehaviour behaviour_;
  std::string sdkKey_;
  bool initialized_ = false;
  std::map<std::string, Unit> units_;
  std::map<std::string, Banner> banners_;
  std::optional<Showing> showing_;
  std::vector<Timer> timers_;
  std::vector<AdRecord> shown_;
  uint64_t showSerial_ = 0;
  std::mt19937 faults_;
};

}  // namespace engine::sdk
