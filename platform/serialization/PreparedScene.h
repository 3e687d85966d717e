#pragma once
// PreparedScene: a scene file read ahead, away from the frame. A loader thread of its own reads
// the file, its prefabs and assets into a holding world (World::Holding: nothing wakes) and
// wires every reference, as SceneLoader::LoadFile would; the load that takes it
// (SceneLoader::LoadFile with this) only moves the objects into the live world and wakes them,
// in the order a load of the file would. The state after it is the same as after reading the
// file then: where anything the read looked at has changed since (a file's stamp, the layer
// names, the game's asset folder) or the read failed, that load reads the file afresh and
// reports as ever. When the thread finishes never matters: the taking load waits for it.
//
//   auto next = std::make_unique<PreparedScene>(path, StopFaults::Refused);  // at any frame
//   ...
//   SceneLoader::LoadFile(world, path, StopFaults::Refused, next.get());    // at the reload
//
// Start-up reads the same way on the thread that ticks instead, with the worker pool's help
// (the world it is taken into is made only once the stored settings are open).
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/serialization/LoadSession.h"
#include "platform/serialization/SceneLoader.h"

namespace engine {

class World;

class PreparedScene {
 public:
  /// Starts reading scene `path` on a loader thread. From the thread that ticks: the layer
  /// names are taken as they stand now.
  PreparedScene(std::string path, StopFaults stops);
  /// Reads scene `path` on this thread, the thread that ticks, while no frame runs (a large
  /// file is parsed with the worker pool's help) and returns once the read is over.
  /// `beforeObjects` runs once the file is parsed, before any object is made (start-up waits
  /// there for the component classes' registration, which runs meanwhile).
  PreparedScene(std::string path, StopFaults stops, std::function<void()> beforeObjects);
  /// Stops the loader thread at its next object and waits for it; what it read and nobody
  /// took goes with it.
  ~PreparedScene();
  PreparedScene(const PreparedScene&) = delete;
  PreparedScene& operator=(const PreparedScene&) = delete;

  const std::string& path() const { return path_; }
  StopFaults stops() const { return stops_; }
  /// Waits until the read is over (TakeInto waits by itself).
  void Wait() const {
    if (reader_.valid()) reader_.wait();
  }
  /// Waits for the read; when it succeeded and everything it looked at stands as it did,
  /// sets the scene's layer names, moves its objects into `world` (whose load scope is open)
  /// and gives true, once. False: the caller reads the file itself.
  bool TakeInto(World& world);

 private:
  PreparedScene(std::string path, StopFaults stops, bool here, std::function<void()> beforeObjects);
  void Read();

  std::string path_;
  StopFaults stops_;
  bool here_;  // read on the constructing thread
  std::function<void()> beforeObjects_;
  std::unique_ptr<World> holding_;
  std::string gameRoot_;                  // the game's asset folder when asked
  LoadSession::LayerNames layersBefore_;  // the program's names when asked
  LoadSession::LayerNames layers_;        // those with the scene's own set
  std::vector<LoadSession::FileStamp> stamps_;
  bool read_ = false;  // the read succeeded with no stopping fault
  bool taken_ = false;
  std::atomic<bool> stop_{false};
  std::future<void> reader_;
};

}  // namespace engine
