#pragma once
// MaterialPropertyBlock: values one renderer draws with on top of its shared materials, so
// many renderers share a material yet keep their own outline colour or tiling. Plain value
// type: Renderer::GetPropertyBlock copies it out, SetPropertyBlock copies it in.
#include "platform/render/ShaderProperties.h"

namespace engine {

class MaterialPropertyBlock : public ShaderProperties {
 public:
  bool isEmpty() const { return empty(); }
};

}  // namespace engine
