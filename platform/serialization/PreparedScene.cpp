/*
 * Loads a scene into a private holding world and later hands its objects to a live one. Read sets
 * `read_` only when it gets through to its end. TakeInto waits for that, then adopts the result if
 * asset root, layer names and file stamps still match; otherwise it returns false.
 */
#include "platform/serialization/PreparedScene.h"

#include <stdexcept>

#include "platform/core/Layers.h"
#include "platform/core/World.h"

namespace engine {

PreparedScene::PreparedScene(std::string path, StopFaults stops)
    : PreparedScene(std::move(path), stops, false, {}) {
  // Started in the body, once the delegated constructor has set the members Read uses.
  reader_ = std::async(std::launch::async, [this] { Read(); });
}

PreparedScene::PreparedScene(std::string path, StopFaults stops,
                             std::function<void()> beforeObjects)
    : PreparedScene(std::move(path), stops, true, std::move(beforeObjects)) {
  Read();
}

PreparedScene::PreparedScene(std::string path, StopFaults stops, bool here,
                             std::function<void()> beforeObjects)
    : path_(std::move(path)),
      stops_(stops),
      here_(here),
      beforeObjects_(std::move(beforeObjects)),
      holding_(std::make_unique<World>(World::Holding{})),
      gameRoot_(LoadSession::GameAssetRoot()) {
  for (int i = 0; i < Layers::kCount; ++i)
    layersBefore_[static_cast<size_t>(i)] = Layers::LayerToName(i);
  layers_ = layersBefore_;
}

PreparedScene::~PreparedScene() {
  stop_ = true;
  // The thread uses this object's members, so they must outlive it.
  if (reader_.valid()) reader_.wait();
}

void PreparedScene::Read() {
  try {
    LoadSession session(*holding_);
    session.HoldAway(layers_);
    session.StopWhen(stop_);
    if (here_) session.ParseOnPool();
    if (beforeObjects_) session.WhenParsed(beforeObjects_);
    // Stamped before the text is read, so a change during the read shows up in TakeInto.
    stamps_.push_back(LoadSession::StampOf(path_));
    std::string text;
    if (!stamps_.back().exists || !LoadSession::ReadText(path_, text)) return;
    // A prefab file loads as a template: LoadFile makes that itself.
    if (session.LoadMain(text, path_) != nullptr) return;
    session.ResolvePending();
    if (stops_ == StopFaults::Refused && !session.StoppingFaults().empty()) return;
    stamps_.insert(stamps_.end(), session.fileStamps().begin(), session.fileStamps().end());
    read_ = true;
  } catch (const std::exception&) {
    // LoadFile reads the file itself and reports the fault.
  }
}

bool PreparedScene::TakeInto(World& world) {
  if (reader_.valid()) reader_.get();
  if (!read_ || taken_) return false;
  // Set before the checks, so a scene refused as stale stays refused even if the files change
  // back.
  taken_ = true;
  if (LoadSession::GameAssetRoot() != gameRoot_) return false;
  for (int i = 0; i < Layers::kCount; ++i)
    if (Layers::LayerToName(i) != layersBefore_[static_cast<size_t>(i)]) return false;
  for (const LoadSession::FileStamp& stamp : stamps_)
    if (LoadSession::StampOf(stamp.path) != stamp) return false;
  // The program's layer names change only from here on, after the last check that can refuse.
  for (int i = 0; i < Layers::kCount; ++i) Layers::Set(i, layers_[static_cast<size_t>(i)]);
  world.Adopt(*holding_);
  return true;
}

}  // namespace engine
