#pragma once
// GameWindow: the SDL2 window with its OpenGL 3.3 core context (depth and stencil, vsync on)
// and Dear ImGui set up on both. One per process; the GL context is current on the calling
// thread for its whole life.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::backend {

class InterfaceRenderer;

struct WindowSettings {
  int width = 540, height = 960;  // window size in screen points
  bool fullscreen = false;
  bool vsync = true;  // wait for the display's refresh when presenting
  std::string title = "Marchline";
};

class GameWindow {
 public:
  /// SDL's video system must be up (SDL_Init). Empty with `error` set when the window or its
  /// GL context cannot be made.
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Framebuffer pixels.
  void DrawableSize(int& width, int& height) const;
  /// The window's size in points (the unit of mouse positions).
  void Size(int& width, int& height) const;
  /// Framebuffer pixels per window point (mouse positions come in points).
  float PixelsPerPoint() const;
  void ToggleFullscreen();
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  /// Vertical sync on or off; false when the driver refuses the change.
  bool SetVsync(bool on);
  /// Starts an ImGui frame (after the frame's events went to ImGui).
  void BeginInterface();
  /// Draws the ImGui frame over the scene (InterfaceRenderer); returns its GL draw calls.
  int EndInterface();
  void Present();
  SDL_Window* sdl() const { return window_; }

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool imgui_ = false;
  std::unique_ptr<InterfaceRenderer> interface_;
};

}  // namespace engine::backend
