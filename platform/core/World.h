#pragma once
// World: the running scene and its frame loop.
//
// Tick(realDt) runs one frame, in this order:
//  1. input for the frame is latched;
//  2. time: deltaTime = min(realDt, maximumDeltaTime) * timeScale;
//  3. Start for components created or first enabled since the last frame (creation order);
//  4. fixed physics steps of 0.02 s from accumulated scaled time: FixedUpdate, then each
//     system's FixedStep (physics steps and delivers contacts);
//  5. routines and timed calls whose wait is over; posted notifications;
//  6. Update by execution order, then creation order;
//  7. systems' AfterUpdate (navigation agents move; animators sample their clips);
//  8. LateUpdate; tweens advance;
//  9. systems' Draw (window build only);
// 10. objects destroyed during the frame are removed (OnDisable, OnDestroy), systems'
//     EndFrame, then a requested scene reload.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/Input.h"

namespace engine {

class Graveyard;

class World {
 public:
  World();
  /// A holding world: it keeps a scene read away from the frame (on a loader thread) until a
  /// live world adopts it. It never becomes current and never ticks; a load scope stays open
  /// for its whole life, so nothing made in it wakes. Made on the thread that ticks.
  struct Holding {};
  explicit World(Holding);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world being ticked (the most recently made one outside a tick).
  static World& Current();
  static World* CurrentOrNull();
  /// Makes this the world that the static facades (Time, Input, GameObject::Find) read.
  void MakeCurrent();

  // ---- Objects ----
  /// A new active object at the root or under `parent`.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  /// A new template: held for copying, never awoken, never ticked, not found by Find.
  GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);
  /// Copies `original` and everything below it. References inside the copied tree point to
  /// the copies; references outside it are kept. The copy is awoken at once if active.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  /// Destroys a game object (with its children) or a component at the end of this frame.
  void Destroy(Object& object);
  /// Destroys after `seconds` of scaled time.
  void Destroy(Object& object, float seconds);

  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  /// Every scene object tagged `tag` ("Untagged" included), active or not, in scene order
  /// (what a walk of the roots meets first comes first). Templates and objects being destroyed
  /// are left out. The tagged objects are kept listed as tags change, so this walks nothing
  /// unless several share a tag and the hierarchy changed since the last call. Main thread.
  const std::vector<GameObject*>& Tagged(std::string_view tag) const;
  /// Root objects of the scene, in order.
  const std::vector<Transform*>& roots() const { return roots_; }
  const std::vector<Transform*>& templateRoots() const { return templateRoots_; }
  size_t objectCount() const { return objects_.size(); }
  /// What a lookup over the hierarchy remembers of the world it last answered for.
  struct HierarchyStamp {
    uint64_t world = 0, version = 0;
  };
  /// True (and `stamp` retaken) when objects were made or removed, re-parented, reordered,
  /// re-tagged or given components since `stamp` was taken of this world, or when it was
  /// taken of another: lookups over the hierarchy keep their answer while this is false.
  bool HierarchyChangedSince(HierarchyStamp& stamp) const {
    if (stamp.world == serial_ && stamp.version == hierarchyVersion_) return false;
    stamp = {serial_, hierarchyVersion_};
    return true;
  }
  void NoteHierarchyChange() { ++hierarchyVersion_; }

  /// While a load scope is open, new objects get no callbacks; closing the outermost scope
  /// awakens every object made during it, in creation order (so wiring can happen first).
  class LoadScope {
   public:
    explicit LoadScope(World& w);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    /// Drops everything made during the scope instead of awakening it (a failed load).
    void Abandon();

   private:
    World& world_;
    bool abandoned_ = false;
  };
  bool loading() const { return loadDepth_ > 0; }
  /// Moves every object and template of the holding world `from` (none awoken, none of them
  /// current) to the end of this world's lists, as if they had been made here in this order
  /// inside the load scope that must be open here: they wake when it closes, in creation
  /// order. From the thread that ticks this world, once nothing else touches `from`.
  void Adopt(World& from);

  // ---- Frame ----
  void Tick(float realDt);
  detail::TimeState& timeState() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  TweenRunner& tweens() { return tweens_; }
  InputFeed& input() { return input_; }
  const InputFrame& inputFrame() const { return inputFrame_; }
  FrameLoop& frameLoop() { return frameLoop_; }

  // ---- Systems ----
  /// The system of type S, made on first use.
  template <class S>
  S& System() {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(S))) return static_cast<S&>(*s.system);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    systems_.push_back({std::type_index(typeid(S)), std::move(owned)});
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.system.get());
    return nullptr;
  }

  // ---- Scenes ----
  /// Loads scene `index` into this (empty) world; set by the front end.
  using SceneLoader = std::function<void(World&, int index)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  /// Reloads scene `index` at the end of this frame; class-wide values are kept.
  void RequestSceneReload(int index);
  /// Destroys every object and template now (OnDisable, OnDestroy).
  void UnloadScene();
  /// Waits until every object removed so far is deleted: a large removal (a zone, a scene)
  /// is deleted on a thread of its own after its callbacks ran (Graveyard.h). Tests, shutdown.
  void FinishBurials();

  // Called by GameObject/Transform.
  std::vector<Transform*>& rootList(bool templates) { return templates ? templateRoots_ : roots_; }
  void OnParentChanged(GameObject& go);
  void OnComponentAttached(Component& c);
  /// Keeps the tag lists (Tagged) right after `go`'s tag changed from `from`.
  void OnTagChanged(GameObject& go, std::string_view from);

 private:
  friend class GameObject;
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<WorldSystem> system;
  };
  GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);
  GameObject& Clone(const GameObject& original, Transform* parent, const Vector3* position,
                    const Quaternion* rotation);
  void DestroyPending();
  /// Destroys `root` and its children now (callbacks, then deletion).
  void DestroyNow(GameObject& root);
  void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
  /// Goodbye callbacks for `root` and below; the objects are marked dying and detached, and
  /// stay in memory until Bury.
  void Retire(GameObject& root, std::vector<GameObject*>& dead);
  /// Deletes retired objects and loose components, sweeping roots and frame lists once.
  void Bury(std::vector<GameObject*>& dead, std::vector<std::unique_ptr<Component>>& loose);
  void RunFixedSteps();
  /// Objects of one tag, in no order until Tagged sorts them.
  struct TagList {
    std::string tag;
    std::vector<GameObject*> objects;
    uint64_t orderedAt = ~uint64_t{0};  // hierarchy version when last put in scene order
  };
  TagList& ListOf(std::string_view tag) const;
  void List(GameObject& go);
  void Unlist(GameObject& go, std::string_view tag);
  void PutInSceneOrder(TagList& list) const;

  detail::TimeState time_;
  double fixedAccumulator_ = 0;
  InputFeed input_;
  InputFrame inputFrame_;
  FrameLoop frameLoop_;
  Scheduler scheduler_;
  TweenRunner tweens_;
  std::vector<SystemEntry> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Transform*> templateRoots_;
  mutable std::vector<TagList> tags_;
  std::vector<RefBase> destroyQueue_;
  std::vector<RefBase> loadedDuringScope_;
  int loadDepth_ = 0;
  SceneLoader sceneLoader_;
  int reloadRequest_ = -1;
  bool ticking_ = false;
  bool holding_ = false;
  bool rootsDirty_ = false;
  uint64_t hierarchyVersion_ = 0;
  const uint64_t serial_;  // tells this world from every other made (addresses are reused)
  std::unique_ptr<Graveyard> graveyard_;  // deletes what Bury removes
};

/// Shorthands for the current world, as game code writes them.
inline GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return World::Current().Instantiate(original, parent);
}
inline void Destroy(Object& o) { World::Current().Destroy(o); }
inline void Destroy(Object& o, float seconds) { World::Current().Destroy(o, seconds); }

}  // namespace engine
