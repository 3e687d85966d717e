/*
 * Resizes the row every update by moving its right edge.
 */
#include "presentation/MathSizeUI.h"

#include "platform/serialization/Reflection.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

void MathSizeUI::Update() {
  if (!Rect) Rect = GetComponent<engine::RectTransform>();
  if (!Group) Group = GetComponent<engine::HorizontalLayoutGroup>();
  if (!Rect || !Group) return;
  // With a needed width of 1200 and a left offset of 20, the right offset becomes 140: 1080 + 140
  // - 20 = 1200.
  Rect->SetOffsetMax({Group->minWidth() - kReferenceWidth + Rect->offsetMin().x, 0});
}

void MathSizeUI::Reflect(engine::Reflection<MathSizeUI>& r) {
  r.Field("Group", &MathSizeUI::Group).Optional();
  r.Field("Rect", &MathSizeUI::Rect).Optional();
}
