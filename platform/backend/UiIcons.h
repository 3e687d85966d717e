#pragma once
// UiIcons: the interface's pictures drawn as shapes, named by an Image's sprite "icon:NAME":
// coin, gem, lock, star, sound, soundOff, video, hand, arrow (points along +x before the
// turn), close, ring and knob (the joystick's base and knob), check (worn marker), gear (the
// window's options), glow (a soft disc, brightest in the middle). Each fills the largest square
// centred in its rectangle, in the image's colour where the shape has one colour and in fixed
// colours otherwise (a coin is gold whatever its tint).
#include <string_view>

struct ImDrawList;

namespace engine::backend {

struct PixelRect;

/// Draws the icon `sprite` names into `r` turned by `degrees` (counter-clockwise on screen)
/// with tint `rgba` (ImGui's packed colour); false when `sprite` names no icon.
bool DrawIcon(ImDrawList& draw, std::string_view sprite, const PixelRect& r, unsigned rgba,
              float degrees = 0);

/// True when `sprite` names an icon of this file.
bool IsIcon(std::string_view sprite);

}  // namespace engine::backend
