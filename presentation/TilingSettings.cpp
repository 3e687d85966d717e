/*
 * Writes tilingOffset to the renderer every frame, so a change made at run time shows without any
 * call.
 */
#include "presentation/TilingSettings.h"

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/serialization/Reflection.h"

void TilingSettings::Update() {
  if (!render) return;
  engine::MaterialPropertyBlock block;
  // Loads the overrides already on the renderer, so that writing the block back keeps them.
  render->GetPropertyBlock(block);
  block.SetVector("_MainTex_ST", tilingOffset);
  render->SetPropertyBlock(block);
}

void TilingSettings::Reflect(engine::Reflection<TilingSettings>& r) {
  r.Field("tilingOffset", &TilingSettings::tilingOffset);
  r.Field("render", &TilingSettings::render);
}
