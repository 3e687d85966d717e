#include "economy/GemsUI.h"

#include <string>

#include "platform/serialization/Reflection.h"
#include "platform/ui/Text.h"

engine::Event<int>& GemsUI::GemsChanged() {
  static engine::Event<int> e;
  return e;
}

void GemsUI::Start() { StartCoroutine(Load()); }

engine::Routine GemsUI::Load() {
  co_await engine::NextFrame();
  if (!stored_.loaded()) AddGems(0);  // the first add reads the stored amount
}

void GemsUI::AddGems(int gemsIn) {
  Gems = stored_.Add(Gems, gemsIn);
  if (gemsText) gemsText->text = std::to_string(Gems);
  GemsChanged().Invoke(Gems);
}

void GemsUI::Reflect(engine::Reflection<GemsUI>& r) {
  r.Field("gemsText", &GemsUI::gemsText).Optional();
  r.Field("Gems", &GemsUI::Gems);
  r.Method("AddGems", &GemsUI::AddGems);
  r.Method("RemoveGems", &GemsUI::RemoveGems);
}
