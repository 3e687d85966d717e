#pragma once
// EffectDrawer: draws an EffectFeed (platform/render/EffectFeed.h), the window's combat
// feedback, in two passes of the frame:
// - AddToScene, after the scene is collected: the screen shake moves the drawn view (only
//   the DrawList: the game's camera never moves), muzzle flashes and sparks join the blended
//   effects, burst pieces join the lit boxes;
// - the interface pass (DrawInterfaceWithEffects): counters pop while the interface is
//   drawn, then the floating damage numbers and the flying ingots go over it.
// No GL here; the ImGui calls need an ImGui frame.
#include "platform/backend/DrawList.h"
#include "platform/backend/ScreenView.h"
#include "platform/backend/UiFrame.h"

struct ImFont;

namespace engine {
class EffectFeed;
}

namespace engine::backend {

/// Moves `list`'s view by the feed's shake and adds its flashes and pieces.
void AddEffectsToScene(const EffectFeed& feed, DrawList& list);

class UiPainter;

/// Counter texts that are popping grow about their centre.
void PopCounters(const EffectFeed& feed, UiFrame& frame);

/// Draws `painter`'s laid-out interface through `view` with its counters popped (the laid-out
/// frame, which layout checks read, keeps its sizes), then the damage numbers and flying
/// ingots over it.
void DrawInterfaceWithEffects(const EffectFeed& feed, UiPainter& painter, const DrawList& list,
                              const ScreenView& view);

/// Damage numbers and flying ingots, drawn with `font` on ImGui's background list over what
/// is there; positions projected with `list`'s view (shaken like the scene) onto the
/// logical screen of `frame`, then through `view` into the window. Ingots fly to their
/// counter's rectangle in `frame`.
void DrawEffectOverlay(const EffectFeed& feed, const DrawList& list, const UiFrame& frame,
                       ImFont* font, const ScreenView& view);

}  // namespace engine::backend
