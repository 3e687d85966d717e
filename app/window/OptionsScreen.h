#pragma once
// OptionsScreen: the window's options, drawn over the game with Dear ImGui. A gear button sits
// in a corner the game's interface leaves free (below its "no ads" button, clear of the
// advert's close button); while open, a panel over a shade: the master volume (a slider),
// full screen, vertical sync, screen shake and damage numbers (switches) and Close. The gear,
// Escape (the front end calls Toggle), Close and a click beside the panel open or close it.
// Changes apply at once. The window's own settings go into WindowPrefs (the front end applies
// and stores them when Frame says so); screen shake and damage numbers into the game's stored
// settings, where its effects read them ("ScreenShake", "DamageNumbers": 1 on, 0 off, on when
// missing), committed at once because the game, paused while the options are open, runs no
// frame end to commit them.
// The layout is in pixels of the game's screen (1080 x 1920, origin top-left) and drawn
// through a ScreenView, so it scales with the picture.
#include "app/window/WindowPrefs.h"
#include "platform/backend/ScreenView.h"

namespace marchline {

class OptionsScreen {
 public:
  enum class Row { Volume, Fullscreen, Vsync, ScreenShake, DamageNumbers };
  static constexpr int kRows = 5;
  static constexpr const char* kScreenShake = "ScreenShake";
  static constexpr const char* kDamageNumbers = "DamageNumbers";

  /// `prefs` outlives the screen (the front end's, stored by it).
  explicit OptionsScreen(WindowPrefs& prefs) : prefs_(prefs) {}
  OptionsScreen(const OptionsScreen&) = delete;
  OptionsScreen& operator=(const OptionsScreen&) = delete;

  bool open() const { return open_; }
  /// Opening reads the game's settings afresh.
  void Open();
  void Close();
  void Toggle();
  /// A switch row's value as shown (Volume: on while above zero).
  bool On(Row row) const;

  struct Changes {
    bool window = false;  // WindowPrefs changed: apply and store them
    bool game = false;    // "ScreenShake" or "DamageNumbers" was stored
  };
  /// Once per frame inside an ImGui frame: the pointer's press, drag and release from ImGui's
  /// io go to the gear and, while open, to the panel; then both are drawn on the foreground
  /// list. `view`: the game's screen in window points (ImGui's units). `away`: the window
  /// lost focus; a "paused" notice is drawn while the options are closed.
  Changes Frame(const engine::backend::ScreenView& view, bool away = false);

  // The layout, in pixels of the game's screen (origin top-left).
  static engine::backend::PixelRect GearRect();
  static engine::backend::PixelRect PanelRect();
  static engine::backend::PixelRect RowRect(Row row);
  /// The volume's slider track, or a switch.
  static engine::backend::PixelRect ControlRect(Row row);
  static engine::backend::PixelRect CloseRect();

 private:
  enum class Target { None, Gear, Close, Beside, Panel, Row };
  struct Hit {
    Target target = Target::None;
    Row row = Row::Volume;
    bool operator==(const Hit&) const = default;
  };
  /// What lies under a window point while the screen is as it is now.
  Hit At(const engine::backend::ScreenView& view, float x, float y) const;
  void Release(const Hit& hit, Changes& changes);
  void Flip(Row row, Changes& changes);
  void Drag(const engine::backend::ScreenView& view, float x, Changes& changes);
  void Draw(const engine::backend::ScreenView& view, bool away) const;

  WindowPrefs& prefs_;
  bool open_ = false;
  bool shake_ = true, numbers_ = true;  // the game's settings as last read or stored
  Hit press_;                           // what the held press started on
};

}  // namespace marchline
