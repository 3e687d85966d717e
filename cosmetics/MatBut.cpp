/*
 * Ties the picture to the lock state: SetData stores the flag and picks the material, and Click
 * passes flag and id on to OnClick. The unlocked look is activeMaterial, so it must be set before
 * SetData can show it.
 */
#include "cosmetics/MatBut.h"

#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"
#include "platform/ui/Image.h"

void MatBut::Click() { OnClick.Press(isActive_, id); }

void MatBut::SetData(const engine::MaterialPtr& blockedMaterial, bool isActive) {
  isActive_ = isActive;
  if (renderer) renderer->SetSharedMaterial(isActive ? activeMaterial : blockedMaterial);
}

void MatBut::ChangeColor(engine::Color color) {
  if (image) image->color = color;
}

// Shows the material at once but leaves isActive_ alone; only SetData unlocks the button.
void MatBut::Init(int idIn, engine::MaterialPtr mat) {
  id = idIn;
  activeMaterial = std::move(mat);
  if (renderer) renderer->SetSharedMaterial(activeMaterial);
}

void MatBut::Reflect(engine::Reflection<MatBut>& r) {
  r.Field("id", &MatBut::id);
  r.Field("image", &MatBut::image);
  r.Field("renderer", &MatBut::renderer);
  r.Field("activeMaterial", &MatBut::activeMaterial);
  r.Method("Click", &MatBut::Click);
}
