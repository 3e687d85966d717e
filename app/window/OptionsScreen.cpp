/*
 * Runs the options panel in immediate mode: each Frame turns the pointer into a Hit, acts on it,
 * then draws the result. Hit testing and drawing share the same layout rectangles in game pixels,
 * so a control is clicked where it is seen. press_ carries the target of a press over to its
 * release. Edits go straight into WindowPrefs or PlayerPrefs, and the returned Changes tells the
 * caller which of the two was touched.
 */
#include "app/window/OptionsScreen.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend/UiIcons.h"
#include "platform/storage/PlayerPrefs.h"

namespace marchline {

using engine::PlayerPrefs;
using engine::backend::PixelRect;
using engine::backend::ScreenView;

namespace {
constexpr float kPanelX0 = 120, kPanelX1 = 960, kPanelY0 = 470;
constexpr float kTitleHeight = 150, kRowHeight = 130, kCloseHeight = 120, kPad = 40;
constexpr float kLetters = 46;  // letter height in game pixels
constexpr ImU32 kInk = IM_COL32(240, 240, 245, 255), kDim = IM_COL32(150, 150, 160, 255);
constexpr ImU32 kOn = IM_COL32(90, 200, 110, 255), kOff = IM_COL32(90, 90, 100, 255);

const char* Label(OptionsScreen::Row row) {
  switch (row) {
    case OptionsScreen::Row::Volume:
      return "Volume";
    case OptionsScreen::Row::Fullscreen:
      return "Full screen";
    case OptionsScreen::Row::Vsync:
      return "Vertical sync";
    case OptionsScreen::Row::ScreenShake:
      return "Screen shake";
    case OptionsScreen::Row::DamageNumbers:
      return "Damage numbers";
  }
  return "";
}

bool Inside(const PixelRect& r, float x, float y) { return r.Contains(x, y); }

ImVec2 Corner0(const PixelRect& r) { return {r.x0, r.y0}; }
ImVec2 Corner1(const PixelRect& r) { return {r.x1, r.y1}; }

/// `text` at the game's letter height, left-aligned (or centred) and vertically centred in `r`.
void Text(ImDrawList& d, const ScreenView& view, const PixelRect& r, const char* text, ImU32 col,
          bool centred = false) {
  ImFont* font = ImGui::GetFont();
  const float size = kLetters * view.scaleY();
  const PixelRect w = view.ToWindow(r);
  // FLT_MAX as the width limit and 0 as the wrap width measure the text as one unbroken line.
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text);
  float x = centred ? (w.x0 + w.x1 - extent.x) / 2 : w.x0;
  d.AddText(font, size, {x, (w.y0 + w.y1 - extent.y) / 2}, col, text);
}
}  // namespace

PixelRect OptionsScreen::GearRect() { return {950, 300, 1050, 400}; }

// The height is the sum of its parts: 150 + 5 * 130 + 120 + 2 * 40 = 1000, so the panel runs from
// y 470 to 1470. A further row makes it grow by itself once kRows is raised.
PixelRect OptionsScreen::PanelRect() {
  return {kPanelX0, kPanelY0, kPanelX1,
          kPanelY0 + kTitleHeight + kRows * kRowHeight + kCloseHeight + 2 * kPad};
}

// The enum value is the row's place, so the order in Row is the order on screen. Fullscreen, value
// 1, starts at 470 + 150 + 130 = 750 and ends at 880, where Vsync begins.
PixelRect OptionsScreen::RowRect(Row row) {
  float y = kPanelY0 + kTitleHeight + static_cast<float>(row) * kRowHeight;
  return {kPanelX0 + kPad, y, kPanelX1 - kPad, y + kRowHeight};
}

PixelRect OptionsScreen::ControlRect(Row row) {
  PixelRect r = RowRect(row);
  float mid = (r.y0 + r.y1) / 2;
  if (row == Row::Volume) return {r.x0 + 390, mid - 40, r.x1 - 20, mid + 40};
  return {r.x1 - 150, mid - 35, r.x1 - 20, mid + 35};
}

// Measured up from the panel's bottom: 1470 - 40 - 120 puts the top at 1310, 40 below the last
// row's end at 1270.
PixelRect OptionsScreen::CloseRect() {
  PixelRect p = PanelRect();
  float y = p.y1 - kPad - kCloseHeight;
  return {(p.x0 + p.x1) / 2 - 170, y, (p.x0 + p.x1) / 2 + 170, y + kCloseHeight};
}

void OptionsScreen::Open() {
  shake_ = PlayerPrefs::GetInt(kScreenShake, 1) != 0;
  numbers_ = PlayerPrefs::GetInt(kDamageNumbers, 1) != 0;
  open_ = true;
  // Forgets a press still held, so when the panel is toggled in mid-press the release cannot act
  // on a control of the new state.
  press_ = {};
}

void OptionsScreen::Close() {
  open_ = false;
  press_ = {};
}

void OptionsScreen::Toggle() { open_ ? Close() : Open(); }

bool OptionsScreen::On(Row row) const {
  switch (row) {
    case Row::Volume:
      return prefs_.volume > 0;
    case Row::Fullscreen:
      return prefs_.fullscreen;
    case Row::Vsync:
      return prefs_.vsync;
    case Row::ScreenShake:
      return shake_;
    case Row::DamageNumbers:
      return numbers_;
  }
  return false;
}

OptionsScreen::Hit OptionsScreen::At(const ScreenView& view, float x, float y) const {
  // Window points to the game's pixels, origin top-left; the bars are beside the panel.
  float gx = (x - static_cast<float>(view.x)) / view.scaleX();
  // With view.y 100 and a scale of 0.5, a pointer at window y 275 is at game y 350, level with the
  // gear.
  float gy = (y - static_cast<float>(view.y)) / view.scaleY();
  // Tested before the panel because the gear lies outside it and would otherwise count as Beside
  // while the options are open.
  if (Inside(GearRect(), gx, gy)) return {Target::Gear};
  if (!open_) return {};
  if (!Inside(PanelRect(), gx, gy)) return {Target::Beside};
  if (Inside(CloseRect(), gx, gy)) return {Target::Close};
  for (int i = 0; i < kRows; ++i) {
    auto row = static_cast<Row>(i);
    if (Inside(RowRect(row), gx, gy)) return {Target::Row, row};
  }
  return {Target::Panel};
}

OptionsScreen::Changes OptionsScreen::Frame(const ScreenView& view, bool away) {
  Changes changes;
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MouseClicked[0]) press_ = At(view, io.MousePos.x, io.MousePos.y);
  // What the press started on decides, not where the pointer is now, so the drag goes on outside
  // the row. It runs in the frame of the press too, so a plain click already moves the slider.
  if (io.MouseDown[0] && open_ && press_ == Hit{Target::Row, Row::Volume})
    Drag(view, io.MousePos.x, changes);
  if (io.MouseReleased[0]) {
    Hit hit = At(view, io.MousePos.x, io.MousePos.y);
    // A click counts where it was let go over what it was pressed on; a drag of the volume
    // counts wherever it ends.
    if (hit == press_) Release(hit, changes);
    press_ = {};
  }
  // Drawn after the input, so a change shows in the same frame.
  Draw(view, away);
  return changes;
}

void OptionsScreen::Release(const Hit& hit, Changes& changes) {
  switch (hit.target) {
    case Target::Gear:
      Toggle();
      break;
    case Target::Close:
    case Target::Beside:
      Close();
      break;
    case Target::Row:
      // The volume needs nothing on release, since Drag has already set it while the button was
      // down.
      if (hit.row != Row::Volume) Flip(hit.row, changes);
      break;
    case Target::None:
    case Target::Panel:
      break;
  }
}

void OptionsScreen::Flip(Row row, Changes& changes) {
  // Takes the cached member by reference, so the switch as drawn and the stored value change
  // together.
  auto store = [&](const char* key, bool& value) {
    value = !value;
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::CommitFrame();
    changes.game = true;
  };
  switch (row) {
    case Row::Fullscreen:
      // Changes only the shared struct in memory; applying and storing it is left to the caller,
      // told by `changes.window`.
      prefs_.fullscreen = !prefs_.fullscreen;
      changes.window = true;
      break;
    case Row::Vsync:
      prefs_.vsync = !prefs_.vsync;
      changes.window = true;
      break;
    case Row::ScreenShake:
      store(kScreenShake, shake_);
      break;
    case Row::DamageNumbers:
      store(kDamageNumbers, numbers_);
      break;
    case Row::Volume:
      break;
  }
}

void OptionsScreen::Drag(const ScreenView& view, float x, Changes& changes) {
  PixelRect track = view.ToWindow(ControlRect(Row::Volume));
  // Positions beyond either end of the track clamp to 0 or 1, and max avoids dividing by zero on a
  // track scaled to nothing. On a track from 100 to 450, x 230 gives 130 / 350 = 0.371, rounded
  // below to 0.37.
  float v = std::clamp((x - track.x0) / std::max(1.0f, track.x1 - track.x0), 0.0f, 1.0f);
  // Whole percents: what the slider shows is what is stored.
  v = std::round(v * 100) / 100;
  // A pointer held still rounds to the same value, so the caller is not told to apply and store
  // again on each frame of a drag.
  if (v == prefs_.volume) return;
  prefs_.volume = v;
  changes.window = true;
}

void OptionsScreen::Draw(const ScreenView& view, bool away) const {
  ImDrawList& d = *ImGui::GetForegroundDrawList();
  const float s = view.scaleY();
  PixelRect gear = view.ToWindow(GearRect());
  d.AddRectFilled(Corner0(gear), Corner1(gear), IM_COL32(30, 32, 44, open_ ? 230 : 160), 18 * s);
  PixelRect icon{gear.x0 + 16 * s, gear.y0 + 16 * s, gear.x1 - 16 * s, gear.y1 - 16 * s};
  engine::backend::DrawIcon(d, "icon:gear", icon, kInk);
  if (!open_) {
    if (away) {
      PixelRect band{0, 880, 1080, 1040};
      PixelRect w = view.ToWindow(band);
      d.AddRectFilled(Corner0(w), Corner1(w), IM_COL32(10, 12, 20, 200));
      Text(d, view, band, "Paused", kInk, true);
    }
    return;
  }
  PixelRect all = view.ToWindow({0, 0, 1080, 1920});
  // Later calls paint over earlier ones: the shade dims the game and the gear, and the panel drawn
  // next stays bright.
  d.AddRectFilled(Corner0(all), Corner1(all), IM_COL32(0, 0, 0, 140));
  PixelRect panel = view.ToWindow(PanelRect());
  d.AddRectFilled(Corner0(panel), Corner1(panel), IM_COL32(28, 30, 42, 245), 28 * s);
  PixelRect p = PanelRect();
  Text(d, view, {p.x0, p.y0 + kPad, p.x1, p.y0 + kTitleHeight}, "Options", kInk, true);
  for (int i = 0; i < kRows; ++i) {
    auto row = static_cast<Row>(i);
    Text(d, view, RowRect(row), Label(row), kInk);
    PixelRect c = view.ToWindow(ControlRect(row));
    float mid = (c.y0 + c.y1) / 2, h = c.y1 - c.y0;
    if (row == Row::Volume) {
      float x = c.x0 + (c.x1 - c.x0) * prefs_.volume;
      d.AddRectFilled({c.x0, mid - h * 0.12f}, {c.x1, mid + h * 0.12f}, kOff, h * 0.12f);
      d.AddRectFilled({c.x0, mid - h * 0.12f}, {x, mid + h * 0.12f}, kOn, h * 0.12f);
      d.AddCircleFilled({x, mid}, h * 0.38f, kInk, 20);
      // Rounded, as the float product may fall just short of the whole percent and a plain cast
      // would show one less.
      std::string percent = std::to_string(static_cast<int>(std::lround(prefs_.volume * 100)));
      PixelRect r = RowRect(row);
      Text(d, view, {r.x0 + 260, r.y0, r.x0 + 380, r.y1}, (percent + "%").c_str(), kDim);
      continue;
    }
    bool on = On(row);
    d.AddRectFilled(Corner0(c), Corner1(c), on ? kOn : kOff, h / 2);
    // The knob's centre sits half the switch's height from its end, in line with the rounded
    // corner: right for on, left for off.
    float knob = on ? c.x1 - h / 2 : c.x0 + h / 2;
    d.AddCircleFilled({knob, mid}, h * 0.4f, kInk, 20);
  }
  PixelRect close = view.ToWindow(CloseRect());
  d.AddRectFilled(Corner0(close), Corner1(close), IM_COL32(70, 110, 220, 255), 22 * s);
  Text(d, view, CloseRect(), "Close", kInk, true);
}

}  // namespace marchline
