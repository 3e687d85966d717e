/*
 * Opens the SDL window, its GL context and Dear ImGui in an order where each stage rests on the
 * one before, and takes them down in reverse. Open hands back a window only when the whole chain
 * has worked. After that a frame runs BeginInterface, the caller's ImGui calls, EndInterface, then
 * Present.
 */
#include "platform/backend/GameWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/backend/InterfaceRenderer.h"

namespace engine::backend {

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string& error) {
  // SDL uses these attributes when it creates the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The unique_ptr owns the half-built window, so an early return below runs the destructor, which
  // tests how far the setup came.
  std::unique_ptr<GameWindow> w(new GameWindow);
  w->fullscreen_ = settings.fullscreen;
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  if (!w->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->SetVsync(settings.vsync);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing of the interface's layout is stored
  ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  w->imgui_ = true;
  // Init writes a flag into ImGui's IO and makes GL objects, so it needs both contexts.
  w->interface_ = std::make_unique<InterfaceRenderer>();
  if (!w->interface_->Init(error)) return nullptr;
  return w;
}

GameWindow::~GameWindow() {
  interface_.reset();  // its GL objects go while the context is current
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void GameWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::Size(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

// 1080 pixels across 540 points give 2; a width of zero points gives 1 instead of a division by
// zero.
float GameWindow::PixelsPerPoint() const {
  int points = 0, pixels = 0, h = 0;
  SDL_GetWindowSize(window_, &points, &h);
  SDL_GL_GetDrawableSize(window_, &pixels, &h);
  return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

void GameWindow::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void GameWindow::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GameWindow::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void GameWindow::BeginInterface() {
  // The backends go first: they supply the display size, timing and input that ImGui::NewFrame
  // reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

int GameWindow::EndInterface() {
  // Render closes the frame and fills the draw data, which stays valid until the next NewFrame.
  ImGui::Render();
  return interface_->Draw(*ImGui::GetDrawData());
}

void GameWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::backend
