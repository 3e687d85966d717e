#pragma once
// PlayLoop: one turn of the window's loop, all but the drawing: the window's events, then a
// frame of the game unless it is paused. The game is paused while the window is away (focus
// lost, hidden or minimised; the mixer is muted then) and while the options are open; the
// pointer, keys and stick reach it only while it runs, and the options' gear is never the
// game's. Escape opens and closes the options. Paused turns play no frame: the session's
// frames, the script's frames and every clock the game reads stand still.
#include <string>

#include "app/window/OptionsScreen.h"
#include "platform/backend/EventPump.h"

namespace engine::backend {
class AudioMixer;
}

namespace marchline {

class Session;

class PlayLoop {
 public:
  /// All four outlive the loop.
  PlayLoop(Session& session, engine::backend::EventPump& events, engine::backend::AudioMixer& mixer,
           OptionsScreen& options)
      : session_(session), events_(events), mixer_(mixer), options_(options) {}

  enum class Turn { Played, Paused, Closed, Failed };
  /// Pumps the window's events (`points`: the game's screen in window points), then plays the
  /// next frame with a frame time of `dt` seconds unless the game is paused. Failed: the game
  /// threw (`error` says so). `news` gets what the window layer heard.
  Turn Step(const engine::backend::ScreenView& points, double dt, std::string& error,
            engine::backend::WindowNews& news);
  /// Frames played so far (the last frame's number).
  long long frame() const { return frame_; }
  bool paused() const { return events_.away() || options_.open(); }

 private:
  /// Input to the game and the mixer's mute, as the pause says.
  void Gate();

  Session& session_;
  engine::backend::EventPump& events_;
  engine::backend::AudioMixer& mixer_;
  OptionsScreen& options_;
  long long frame_ = 0;
};

}  // namespace marchline
