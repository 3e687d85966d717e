/*
 * Appends draw steps that hold the renderer by Ref and the material by shared pointer, so the list
 * keeps its materials alive but not its renderers.
 */
#include "platform/render/CommandBuffer.h"

#include <cassert>

#include "platform/render/Renderer.h"

namespace engine {

void CommandBuffer::DrawRenderer(Renderer& renderer, MaterialPtr material, int submeshIndex,
                                 int shaderPass) {
  assert(material && "CommandBuffer::DrawRenderer needs a material");
  commands_.push_back({Ref<Renderer>(renderer), std::move(material), submeshIndex, shaderPass});
}

}  // namespace engine
