/*
 * Routes gains, payments and the load through AddGems, so storing, showing and announcing keep one
 * order. StoredAmount works out and writes the sum; its loaded flag decides whether the text,
 * effect and event follow.
 */
#include "economy/GemsUI.h"

#include <string>

#include "platform/render/EffectFeed.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"

engine::Event<int>& GemsUI::GemsChanged() {
  static engine::Event<int> e;
  return e;
}

void GemsUI::Start() { StartCoroutine(Load()); }

engine::Routine GemsUI::Load() {
  co_await engine::NextFrame();
  // Must come before the add below, which would otherwise return early and leave the amount
  // unshown and unannounced.
  stored_.MarkLoaded();
  // Reads the stored amount, or announces the sum of an earlier add.
  AddGems(0);
}

void GemsUI::AddGems(int gemsIn) {
  Gems = stored_.Add(Gems, gemsIn);
  if (!stored_.loaded()) return;  // shown and announced by the load
  if (gemsText) gemsText->text = std::to_string(Gems);
  auto* fx = engine::EffectFeed::Of(world());
  if (fx && gemsText && gemsIn != 0) fx->Counter(gemsText->gameObject());
  GemsChanged().Invoke(Gems);
}

void GemsUI::Reflect(engine::Reflection<GemsUI>& r) {
  r.Field("gemsText", &GemsUI::gemsText).Optional();
  r.Field("Gems", &GemsUI::Gems);
  r.Method("AddGems", &GemsUI::AddGems);
  r.Method("RemoveGems", &GemsUI::RemoveGems);
}
