/*
 * Makes at most one game frame out of each turn of the window's loop and reports how the turn
 * ended.
 */
#include "app/window/PlayLoop.h"

#include "app/Session.h"
#include "platform/backend/AudioMixer.h"

namespace marchline {

using engine::backend::ScreenView;
using engine::backend::WindowNews;

void PlayLoop::Gate() {
  engine::World& world = session_.world();
  events_.SetGameInput(world, !paused());
  // Follows away() alone, so opening the options stops input but does not mute.
  mixer_.SetMuted(events_.away());
}

PlayLoop::Turn PlayLoop::Step(const ScreenView& points, double dt, std::string& error,
                              WindowNews& news) {
  engine::World& world = session_.world();
  // The gear is the window's, on the game's screen wherever the picture lies.
  events_.Reserve(points.ToWindow(OptionsScreen::GearRect()));
  Gate();
  news = events_.Pump(world, points);
  if (news.closed) return Turn::Closed;
  if (news.escape) options_.Toggle();
  // Repeated because the pump or Escape may just have changed the pause, which must hold for this
  // very turn.
  Gate();
  if (paused()) return Turn::Paused;
  Session::FrameResult result = session_.Frame(frame_ + 1, dt, error);
  if (result == Session::FrameResult::Failed) return Turn::Failed;
  if (result == Session::FrameResult::Stopped) return Turn::Closed;
  // Counted only once played, so a failed or stopped frame leaves the number as it was.
  ++frame_;
  mixer_.Update(world);
  return Turn::Played;
}

}  // namespace marchline
