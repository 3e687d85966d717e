#pragma once
// CommandBuffer: a named list of draw commands a camera runs at a fixed point of its frame
// (the outline passes). Shared by std::shared_ptr between its maker and the cameras it is
// attached to.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace engine {

class Renderer;

class CommandBuffer {
 public:
  /// One "draw this renderer's mesh with that material" step.
  struct DrawRendererCommand {
    Ref<Renderer> renderer;  // tests false once the renderer is destroyed: skipped when drawn
    MaterialPtr material;
    int submeshIndex = 0;
    int shaderPass = -1;  // -1: every pass of the material's shader
  };

  CommandBuffer() = default;
  explicit CommandBuffer(std::string label) : name(std::move(label)) {}

  std::string name;

  /// Adds a draw of `renderer` with `material` (asserts on an empty material).
  void DrawRenderer(Renderer& renderer, MaterialPtr material, int submeshIndex = 0,
                    int shaderPass = -1);
  /// Removes every command.
  void Clear() { commands_.clear(); }

  const std::vector<DrawRendererCommand>& commands() const { return commands_; }
  size_t sizeInCommands() const { return commands_.size(); }

 private:
  std::vector<DrawRendererCommand> commands_;
};

using CommandBufferPtr = std::shared_ptr<CommandBuffer>;

}  // namespace engine
