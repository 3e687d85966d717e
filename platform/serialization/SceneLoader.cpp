/*
 * Turns scene or prefab text into objects in a World, or into an error with the World's new
 * objects abandoned. The LoadFile, LoadText and Validate entry points all end in Load, which runs
 * a LoadSession inside a World::LoadScope: read the main file, resolve pending references, then
 * check for faults. ValidateText does this in a temporary World, while one LoadFile overload first
 * tries to take objects that were read ahead.
 */
#include "platform/serialization/SceneLoader.h"

#include <array>
#include <stdexcept>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/LoadSession.h"
#include "platform/serialization/PreparedScene.h"

namespace engine {
namespace {
bool ReadText(const std::string& path, std::string& text, LoadResult& result) {
  if (LoadSession::ReadText(path, text)) return true;
  result.error = path + ": cannot be read";
  return false;
}

std::array<std::string, Layers::kCount> LayerNames() {
  std::array<std::string, Layers::kCount> names;
  for (int i = 0; i < Layers::kCount; ++i) names[i] = Layers::LayerToName(i);
  return names;
}

LoadResult Load(World& world, std::string_view text, const std::string& path, bool validate,
                StopFaults stops = StopFaults::Allowed) {
  LoadResult result;
  // Layer names are global: a file that does not load (or is only checked) leaves them be.
  const auto layers = LayerNames();
  // Declared outside the try block so that it outlives the session and can still be abandoned
  // after an exception.
  World::LoadScope scope(world);
  try {
    LoadSession session(world);
    result.root = session.LoadMain(text, path);
    session.ResolvePending();
    if (validate) {
      result.emptyReferences = session.EmptyReferences();
      result.setupFaults = session.SetupFaults();
    } else if (stops == StopFaults::Refused) {
      // Faults are joined with newlines, so "a" and "b" become "a\nb". A non-empty error makes
      // ok() false, which sends the load down the same abandon path as an exception.
      for (const std::string& fault : session.StoppingFaults())
        result.error += (result.error.empty() ? "" : "\n") + fault;
      if (!result.ok()) result.root = nullptr;
    }
  } catch (const std::exception& e) {
    result.error = e.what();
    result.root = nullptr;
  }
  // A check never wakes anything: game components' Awake could act on the world.
  if (validate || !result.ok()) {
    scope.Abandon();
    result.root = nullptr;
    // Every slot is written back, because the session may have renamed some layers before it
    // failed.
    for (int i = 0; i < Layers::kCount; ++i) Layers::Set(i, layers[i]);
  }
  return result;
}
}  // namespace

LoadResult SceneLoader::LoadFile(World& world, const std::string& path, StopFaults stops) {
  LoadResult result;
  std::string text;
  if (!ReadText(path, text, result)) return result;
  return Load(world, text, path, false, stops);
}

LoadResult SceneLoader::LoadFile(World& world, const std::string& path, StopFaults stops,
                                 PreparedScene* prepared) {
  // Both path and stops must match: a scene prepared with StopFaults::Allowed is not used for a
  // load that asks for Refused.
  if (prepared && prepared->path() == path && prepared->stops() == stops) {
    World::LoadScope scope(world);
    // A default LoadResult has an empty error, so it counts as success; root stays null. If
    // nothing is taken, this scope closes before LoadFile opens its own.
    if (prepared->TakeInto(world)) return LoadResult();
    Log::Debug("{}: read again (its read ahead failed, or what it read has changed)", path);
  }
  return LoadFile(world, path, stops);
}

LoadResult SceneLoader::LoadText(World& world, std::string_view text, const std::string& path) {
  return Load(world, text, path, false);
}

LoadResult SceneLoader::Validate(const std::string& path) {
  LoadResult result;
  std::string text;
  if (!ReadText(path, text, result)) return result;
  return ValidateText(text, path);
}

LoadResult SceneLoader::ValidateText(std::string_view text, const std::string& path) {
  World* previous = World::CurrentOrNull();
  LoadResult result;
  {
    // The inner block destroys the scratch world before the previous one is made current again.
    // Load clears root when validating, so the result keeps no pointer into it.
    World scratch;
    result = Load(scratch, text, path, true);
  }
  if (previous) previous->MakeCurrent();
  return result;
}

void SceneLoader::SetGameAssetRoot(std::string dir) {
  LoadSession::SetGameAssetRoot(std::move(dir));
}
const std::string& SceneLoader::GameAssetRoot() { return LoadSession::GameAssetRoot(); }

}  // namespace engine
