#pragma once
// InterfaceRenderer: draws Dear ImGui's draw data (the interface over the scene) with OpenGL
// 3.3 core. Every draw list gets fresh vertex and index stores (re-specified, never written
// in part): a partial write into a store drawn from before crashes Mesa's no-op driver
// (scripts/repro/noop_subdata.cpp), and a fresh store never waits for the GPU either. The
// font texture stays ImGui's OpenGL backend's (made at its first NewFrame). Needs the
// window's GL context current from Init to destruction.
#include <string>

#include "platform/backend/GlProgram.h"

struct ImDrawData;

namespace engine::backend {

class InterfaceRenderer {
 public:
  InterfaceRenderer() = default;
  ~InterfaceRenderer();
  InterfaceRenderer(const InterfaceRenderer&) = delete;
  InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

  /// Builds the program and buffers; false with `error` set when the driver refuses. Marks
  /// the ImGui context as drawing with vertex offsets (draw lists past 64K vertices).
  bool Init(std::string& error);
  /// Draws `data` into the bound framebuffer of its display size times its framebuffer
  /// scale; leaves blending on, depth, stencil, culling and scissor off. Returns the GL draw
  /// calls made.
  int Draw(const ImDrawData& data);

 private:
  void SetState(const ImDrawData& data, int width, int height);

  GlProgram program_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int projection_ = -1, texture_ = -1;
};

}  // namespace engine::backend
