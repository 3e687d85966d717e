// Sections (search for the "// ----" lines):
//   objects                  creating objects and templates, attach and re-parent hooks
//   copying                  Instantiate: the tree, its components, references to the copies
//   load scopes              objects made while a file loads
//   destruction              Destroy (deferred to the end of the frame), unloading the scene
//   finding                  Find by name or path, by tag
//   tag lists                the scene's objects by tag, put in scene order when asked
//   the frame                fixed steps and Tick

#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/FramePhases.h"
#include "platform/core/Graveyard.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
// Set by the live constructor and MakeCurrent. It is one pointer for all threads, so the holding
// constructor leaves it alone.
World* g_current = nullptr;
}  // namespace

namespace detail {
// Points at the TreeRemap on Clone's stack while that thread is copying, and is null otherwise.
thread_local constinit CloneRemap* g_cloneRemap = nullptr;
}

namespace {
// The first serial is 1, so a default HierarchyStamp (world 0) matches no world and its first
// check reports a change. The counter has no lock, so worlds must not be constructed on two
// threads at once.
uint64_t NextWorldSerial() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

World::World() : serial_(NextWorldSerial()), graveyard_(std::make_unique<Graveyard>()) {
  g_current = this;
}

// The depth starts at 1 with no LoadScope object to lower it. A scope opened inside goes 1, 2, 1
// and its destructor returns early, so nothing here is awoken.
World::World(Holding)
    : loadDepth_(1),
      holding_(true),
      serial_(NextWorldSerial()),
      graveyard_(std::make_unique<Graveyard>()) {}

World::~World() {
  // A holding world's objects never woke: nothing of theirs looks for the current world.
  if (!holding_) MakeCurrent();
  // OnDestroy callbacks may still use the scheduler, the tweens and the systems, so the scene goes
  // before all of them.
  UnloadScene();
  FinishBurials();
  scheduler_.Clear();
  tweens_.Clear();
  // Systems go last, newest first: objects above used them until now.
  while (!systems_.empty()) systems_.pop_back();
  // A live world made itself current above, so destroying it leaves no current world even if
  // another one was current before. The next Tick or MakeCurrent of a surviving world sets it
  // again.
  if (g_current == this) g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no World exists");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, Transform* parent, bool isTemplate) {
  // Below a template everything is a template, whatever the caller passed, so a template tree
  // never holds a scene object.
  if (parent) isTemplate = isTemplate || parent->gameObject().isTemplate();
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
  GameObject& go = *owned;
  // Must always equal the object's position in objects_: Bury uses it to remove the object without
  // a search.
  go.storageIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  NoteHierarchyChange();

  // The Transform is wired by hand and marked awoken and started, so it never passes through
  // activation. It takes slot 0 of components_, which the wake-up loop in ~LoadScope relies on.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = &go;
  t->type_ = &TypeOf<Transform>();
  t->awoken_ = t->started_ = true;
  go.transform_ = t.get();
  go.components_.push_back(std::move(t));

  // The parent pointer and the parent's child list (or the root list) are two halves of one link
  // and must change together.
  go.transform_->parent_ = parent;
  (parent ? parent->children_ : rootList(isTemplate)).push_back(go.transform_);
  // The new object's own active flag is not consulted here; Clone computes this again once it has
  // copied that flag.
  go.SetActiveInHierarchy(!isTemplate && (!parent || parent->gameObject().activeInHierarchy_));
  if (!isTemplate) List(go);
  if (loading()) loadedDuringScope_.emplace_back(&go);
  return go;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
  assert(!(parent && parent->gameObject().isTemplate()) && "use CreateTemplate below a template");
  return NewObject(std::move(name), parent, false);
}

GameObject& World::CreateTemplate(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

// Inside a load scope the component is only recorded, and ~LoadScope wakes it later. Outside one
// it is activated at once, unless its object is inactive or a template.
void World::OnComponentAttached(Component& c) {
  if (loading()) {
    loadedDuringScope_.emplace_back(&c);
    return;
  }
  if (!c.gameObject().isTemplate() && c.gameObject().activeInHierarchy()) frameLoop_.Activate(c);
}

void World::OnParentChanged(GameObject& go) {
  NoteHierarchyChange();
  if (go.isTemplate()) return;
  Transform* p = go.transform().parent();
  assert(!(p && p->gameObject().isTemplate()) && "a scene object cannot move below a template");
  // An object moved to the root counts as having an active parent.
  frameLoop_.PropagateActive(go, !p || p->gameObject().activeInHierarchy());
}

// ---------------------------------------------------------------- copying

namespace {
// Collects references into the source tree while it is copied, then points them at the copies.
class TreeRemap final : public detail::CloneRemap {
 public:
  // From each source object to its copy. A null value means "in the source tree, not copied yet";
  // InSource tests for the key alone, so it already answers true then.
  std::unordered_map<const Object*, Object*> map;
  // Holds addresses of references, so one that dies or moves before Apply has to be untracked
  // first, or Apply would write through a stale pointer.
  std::unordered_set<RefBase*> tracked;

  bool InSource(const Object* o) const override { return map.count(o) != 0; }
  void Track(RefBase* r) override { tracked.insert(r); }
  void Untrack(RefBase* r) override { tracked.erase(r); }
  // References whose target has no copy in the map are left pointing where they did.
  void Apply() {
    for (RefBase* r : tracked) {
      auto it = map.find(r->object());
      if (it != map.end() && it->second) r->Reset(it->second);
    }
  }
};

void CollectPreOrder(const GameObject& go, std::vector<const GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform().children()) CollectPreOrder(c->gameObject(), out);
}
}  // namespace

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
  return Clone(original, parent, nullptr, nullptr);
}

GameObject& World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
  return Clone(original, parent, &position, &rotation);
}

GameObject& World::Clone(const GameObject& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation) {
  // Holds back every Awake until the whole tree is copied, rewired and placed. It closes on
  // return, so the copy is awake when the caller gets it, unless an outer scope is still open.
  LoadScope scope(*this);
  // The list is complete before the first copy is made. If `parent` lies inside `original`, the
  // copies added there are therefore not copied again.
  std::vector<const GameObject*> sources;
  CollectPreOrder(original, sources);

  TreeRemap remap;
  // Every object and component is entered before any copying, so a reference to something copied
  // later is already recognised as internal.
  for (const GameObject* s : sources) {
    remap.map[s] = nullptr;
    for (const auto& c : s->components()) remap.map[c.get()] = nullptr;
  }
  // Saved and restored so that a Clone started while another is copying does not cut off the outer
  // one's tracking.
  detail::CloneRemap* outer = detail::g_cloneRemap;
  detail::g_cloneRemap = &remap;

  GameObject* root = nullptr;
  for (const GameObject* s : sources) {
    // Parents come before children in `sources`, so the parent's copy is already in the map. For A
    // with child B: A' goes under `parent` and records its transform, then B' finds that transform
    // as its parent.
    Transform* p =
        s == &original ? parent : static_cast<Transform*>(remap.map[s->transform().parent()]);
    GameObject& copy = NewObject(s->name(), p, false);
    if (!root) root = &copy;
    copy.SetTag(s->tag_);
    copy.layer_ = s->layer_;
    copy.activeSelf_ = s->activeSelf_;
    // NewObject took the object to be active in itself; this applies the copied flag. The parent's
    // flag is final by now because parents are handled first.
    copy.SetActiveInHierarchy(s->activeSelf_ && (!p || p->gameObject().activeInHierarchy_));
    copy.transform_->localPosition_ = s->transform_->localPosition_;
    copy.transform_->localRotation_ = s->transform_->localRotation_;
    copy.transform_->localScale_ = s->transform_->localScale_;
    remap.map[s] = &copy;
    remap.map[s->transform_] = copy.transform_;
  }
  // Components come in a second pass, once every object of the copied tree exists with its parent,
  // name and transform values.
  for (const GameObject* s : sources) {
    auto* copy = static_cast<GameObject*>(remap.map[s]);
    for (const auto& c : s->components()) {
      // NewObject already made the copy's Transform, and the first pass filled it in.
      if (c.get() == s->transform_) continue;
      const ComponentType& type = c->type();
      assert(type.copy && "component class cannot be copied");
      auto dup = type.copy(*c);
      // Recorded before Attach, which takes ownership and leaves `dup` empty.
      remap.map[c.get()] = dup.get();
      copy->Attach(std::move(dup), type);
    }
  }
  // Must run after the last component is copied and before the scope closes, so that each Awake
  // sees references to the copies.
  remap.Apply();
  detail::g_cloneRemap = outer;
  // `rotation` is read whenever `position` is set: callers pass both or neither.
  if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  return *root;
}

// ---------------------------------------------------------------- load scopes

World::LoadScope::LoadScope(World& w) : world_(w) { ++world_.loadDepth_; }

// Only the outermost scope does the work: with two open, the inner one lowers the depth to 1 and
// returns. Its Abandon flag is not looked at in that case.
World::LoadScope::~LoadScope() {
  if (--world_.loadDepth_ > 0) return;
  // Moved out first, because an Awake below may instantiate objects, which opens a new scope and
  // fills the world's list again.
  auto loaded = std::move(world_.loadedDuringScope_);
  world_.loadedDuringScope_.clear();
  if (abandoned_) {
    for (auto& r : loaded) {
      // The list mixes objects and components; the cast picks the objects. Destroying a parent
      // takes its children along, so later entries may be gone or no longer alive.
      auto* go = dynamic_cast<GameObject*>(r.object());
      if (go && go->alive()) world_.DestroyNow(*go);
    }
    return;
  }
  for (auto& r : loaded) {
    auto* go = dynamic_cast<GameObject*>(r.object());
    if (go) {
      // Flags may be stale if parents changed during the load.
      Transform* p = go->transform().parent();
      if (!go->isTemplate())
        go->SetActiveInHierarchy(go->activeSelf_ && (!p || p->gameObject().activeInHierarchy_));
      // By index: an Awake may add components.
      for (size_t i = 1; i < go->components_.size(); ++i)
        if (!go->isTemplate() && go->activeInHierarchy_)
          world_.frameLoop_.Activate(*go->components_[i]);
      continue;
    }
    // A component of an object made in the scope was usually awoken with that object's entry. This
    // entry matters for one attached to an object that existed before, and awoken_ prevents a
    // second Awake.
    auto* c = static_cast<Component*>(r.object());
    if (c && !c->gameObject().isTemplate() && c->gameObject().activeInHierarchy() && !c->awoken_)
      world_.frameLoop_.Activate(*c);
  }
}

void World::LoadScope::Abandon() { abandoned_ = true; }

void World::Adopt(World& from) {
  assert(from.holding_ && loading() && "Adopt takes a holding world inside a load scope");
  for (auto& owned : from.objects_) {
    // Each object must learn its new world and its new position. With 10 objects here already, the
    // first adopted one gets storageIndex_ 10.
    owned->world_ = this;
    owned->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
  }
  from.objects_.clear();
  roots_.insert(roots_.end(), from.roots_.begin(), from.roots_.end());
  templateRoots_.insert(templateRoots_.end(), from.templateRoots_.begin(),
                        from.templateRoots_.end());
  from.roots_.clear();
  from.templateRoots_.clear();
  // The wake-up records move over too, so the scope open here awakens the adopted objects when it
  // closes.
  for (auto& r : from.loadedDuringScope_) loadedDuringScope_.push_back(std::move(r));
  from.loadedDuringScope_.clear();
  // List gives each object a new slot in this world's lists; the slots from the other world mean
  // nothing here.
  for (TagList& list : from.tags_)
    for (GameObject* go : list.objects) List(*go);
  from.tags_.clear();
  from.destroyQueue_.clear();
  NoteHierarchyChange();
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    // Destroying a game object twice in a frame queues it once.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    assert(c != &c->gameObject().transform() && "a Transform goes with its GameObject");
    if (c == &c->gameObject().transform()) return;
  }
  // Queued as a reference, not a plain pointer: DestroyPending skips entries whose object is gone
  // by then.
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Object& object, float seconds) {
  // Due by scaled time, so it does not advance while timeScale is 0. The call only queues the
  // object, which is then removed at the end of the frame in which the call comes due.
  scheduler_.AddTimedCall(object, "Destroy", time_.time + seconds, 0,
                          [this, &object] { Destroy(object); });
}

void World::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform().children()) CollectSubtree(c->gameObject(), out);
}

void World::Retire(GameObject& root, std::vector<GameObject*>& dead) {
  // Keeps each object in `dead` once. If the parent went first, the child is already dying and
  // returns here; if the child went first, it was detached and the parent's walk no longer meets
  // it.
  if (root.dying_) return;
  NoteHierarchyChange();
  // `dead` gathers several roots between burials; this root's objects start at `first`.
  const size_t first = dead.size();
  CollectSubtree(root, dead);
  for (size_t i = first; i < dead.size(); ++i) {
    // The whole subtree is marked before any callback runs, so a callback that looks up tags or
    // destroys a relative does not meet it as a living object.
    dead[i]->dying_ = true;
    Unlist(*dead[i], dead[i]->tag_);
  }
  if (Transform* p = root.transform().parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root.transform()));
    root.transform().parent_ = nullptr;
  } else {
    rootsDirty_ = true;  // swept in one pass by Bury
  }
  // References rather than pointers, looked up again before each use, because callbacks run
  // between the passes.
  std::vector<RefBase> comps;
  for (size_t i = first; i < dead.size(); ++i)
    for (auto& c : dead[i]->components_) comps.emplace_back(c.get());
  // Three passes over the subtree: every component leaves the frame loop, then every object turns
  // inactive, then OnDestroy runs. No OnDestroy therefore sees a relative that is still enabled.
  for (auto& r : comps)
    if (auto* c = static_cast<Component*>(r.object())) frameLoop_.Deactivate(*c);
  for (size_t i = first; i < dead.size(); ++i) dead[i]->SetActiveInHierarchy(false);
  for (auto& r : comps) {
    auto* c = static_cast<Component*>(r.object());
    // A component that never woke gets no OnDestroy. The Transform is named separately because its
    // awoken_ flag was set by hand.
    if (c && c->awoken_ && c != &c->gameObject().transform()) c->OnDestroy();
  }
}

void World::Bury(std::vector<GameObject*>& dead, std::vector<std::unique_ptr<Component>>& loose) {
  NoteHierarchyChange();
  if (rootsDirty_) {
    auto dying = [](Transform* t) { return t->gameObject().dying_; };
    std::erase_if(roots_, dying);
    std::erase_if(templateRoots_, dying);
    rootsDirty_ = false;
  }
  std::vector<Component*> comps;
  for (GameObject* go : dead)
    for (auto& c : go->components_) comps.push_back(c.get());
  for (auto& c : loose) comps.push_back(c.get());
  // The frame loop must drop its pointers while the components still exist, both those of dead
  // objects and the loose ones.
  frameLoop_.Forget(comps);
  loose.clear();
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.reserve(dead.size());
  for (GameObject* go : dead) {
    size_t i = go->storageIndex_;
    assert(objects_[i].get() == go);
    owned.push_back(std::move(objects_[i]));
    // The last object fills the gap, so removal costs the same at any position. Removing index 1
    // of 5 moves index 4 into slot 1 and sets its storageIndex_ to 1. If the object was itself the
    // last, its slot is now null and only the pop is needed.
    if (i + 1 != objects_.size()) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->storageIndex_ = i;
    }
    objects_.pop_back();
    // Children were collected too; their transforms must not point at freed parents.
    go->transform_->children_.clear();
  }
  dead.clear();
  // A holding world lives on a loader thread: its rare burials stay there.
  graveyard_->Take(std::move(owned), !holding_);
}

// Runs callbacks and burial at once instead of at the end of the frame.
void World::DestroyNow(GameObject& root) {
  std::vector<GameObject*> dead;
  std::vector<std::unique_ptr<Component>> loose;
  Retire(root, dead);
  Bury(dead, loose);
}

void World::DestroyPending() {
  if (destroyQueue_.empty()) return;
  // Callbacks first, for everything destroyed (including what they destroy in turn); then
  // one sweep of the roots and the frame lists, so a frame's cost does not grow with the
  // number of objects times the number destroyed.
  std::vector<GameObject*> dead;
  // Keeps removed components in memory until all callbacks of this round have run.
  std::vector<std::unique_ptr<Component>> loose;
  // Callbacks may call Destroy, which appends to destroyQueue_. Each round works on a moved-out
  // batch, and the loop ends when a round adds nothing.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue) {
      Object* o = r.object();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        Retire(*go, dead);
        continue;
      }
      auto* c = static_cast<Component*>(o);
      GameObject& owner = c->gameObject();
      if (owner.dying_) continue;  // goes with its object
      frameLoop_.Deactivate(*c);
      if (c->awoken_) c->OnDestroy();
      // Searched only after OnDestroy, since that callback may have added or removed components.
      auto& list = owner.components_;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it == list.end()) continue;
      loose.push_back(std::move(*it));
      list.erase(it);
    }
  }
  Bury(dead, loose);
}

void World::UnloadScene() {
  // Systems are told while every object is still there.
  for (auto& s : systems_) s.system->BeforeSceneUnload();
  std::vector<GameObject*> dead;
  std::vector<std::unique_ptr<Component>> loose;
  for (auto* list : {&roots_, &templateRoots_}) {
    // Retire's callbacks can change the root lists, so the loop runs over a copy. Retired objects
    // stay in memory until Bury, which keeps the copied pointers usable.
    std::vector<Transform*> snapshot = *list;
    for (Transform* t : snapshot) Retire(t->gameObject(), dead);
  }
  Bury(dead, loose);
  // Removes what the callbacks above queued.
  DestroyPending();
  destroyQueue_.clear();
}

void World::FinishBurials() { graveyard_->Wait(); }

// Tick acts on this after the frame's removals. The last request in a frame wins, and a negative
// index means none.
void World::RequestSceneReload(int index) { reloadRequest_ = index; }

// ---------------------------------------------------------------- finding

namespace {
// Depth first in sibling order, so the first match in scene order is returned. An inactive object
// hides everything below it.
GameObject* FindActive(const std::vector<Transform*>& list, std::string_view name) {
  for (Transform* t : list) {
    GameObject& go = t->gameObject();
    if (!go.activeInHierarchy()) continue;
    if (go.name() == name) return &go;
    if (GameObject* f = FindActive(t->children(), name)) return f;
  }
  return nullptr;
}
/// Active, with every object above it active (as a walk that skips inactive objects meets it).
bool ActiveAllTheWay(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (!t->gameObject().activeInHierarchy()) return false;
  return true;
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
  if (name.find('/') == std::string_view::npos) return FindActive(roots_, name);
  // "/A/B" and "A/B" mean the same. A name that reaches this line contains a slash, so front() is
  // valid.
  if (name.front() == '/') name.remove_prefix(1);
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  // Roots may share a name: if the rest of the path fails under one, the next is tried. For
  // "A/B/C" the head is "A" and "B/C" is looked up below it.
  for (Transform* r : roots_) {
    if (r->gameObject().name() != head) continue;
    Transform* t = slash == std::string_view::npos ? r : r->Find(name.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (GameObject* go : Tagged(tag))
    if (ActiveAllTheWay(*go)) return go;
  return nullptr;
}

// Returns a copy, so the caller may create or destroy objects while going through it.
std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : Tagged(tag))
    if (ActiveAllTheWay(*go)) out.push_back(go);
  return out;
}

// ---------------------------------------------------------------- tag lists

World::TagList& World::ListOf(std::string_view tag) const {
  // Adds an empty list for a new tag. That can move the other lists, so a returned reference holds
  // only until the next call.
  for (TagList& list : tags_)
    if (list.tag == tag) return list;
  tags_.push_back({std::string(tag), {}});
  return tags_.back();
}

void World::List(GameObject& go) {
  TagList& list = ListOf(go.tag_);
  go.tagListed_ = true;
  go.tagSlot_ = list.objects.size();
  list.objects.push_back(&go);
  // Marks the order as unknown, so the next Tagged call sorts again.
  list.orderedAt = ~uint64_t{0};
}

// The tag is passed in because on a tag change `go` already carries the new one.
void World::Unlist(GameObject& go, std::string_view tag) {
  if (!go.tagListed_) return;
  TagList& list = ListOf(tag);
  assert(go.tagSlot_ < list.objects.size() && list.objects[go.tagSlot_] == &go);
  // The last entry takes the freed slot: removing a from [a, b, c] gives [c, b], with c now at
  // slot 0. The order is restored by the next Tagged call.
  GameObject* last = list.objects.back();
  list.objects[go.tagSlot_] = last;
  last->tagSlot_ = go.tagSlot_;
  list.objects.pop_back();
  list.orderedAt = ~uint64_t{0};
  go.tagListed_ = false;
}

void World::OnTagChanged(GameObject& go, std::string_view from) {
  // Templates and dying objects are not listed, and a new tag must not bring them in.
  if (!go.tagListed_) return;
  Unlist(go, from);
  List(go);
}

namespace {
/// The positions among siblings from the root down to `t`: paths compare as scene order.
std::vector<size_t> PathOf(const Transform& t, const std::vector<Transform*>& roots) {
  // The second child of the third root gives [2, 1]. Vectors compare element by element and a
  // shorter prefix comes first, so the root itself, [2], sorts before it.
  std::vector<size_t> path;
  for (const Transform* at = &t; at; at = at->parent()) {
    const std::vector<Transform*>& siblings = at->parent() ? at->parent()->children() : roots;
    path.push_back(size_t(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

void World::PutInSceneOrder(TagList& list) const {
  // Any hierarchy change makes the stored version old, even one that touches no object of this
  // tag.
  if (list.orderedAt == hierarchyVersion_) return;
  list.orderedAt = hierarchyVersion_;
  std::vector<GameObject*>& objects = list.objects;
  if (objects.size() < 2) return;
  // A few objects are placed by their paths; many, by one walk of the scene.
  constexpr size_t kFew = 16;
  if (objects.size() <= kFew) {
    std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
    for (GameObject* go : objects) keyed.emplace_back(PathOf(go->transform(), roots_), go);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
  } else {
    const size_t count = objects.size();
    objects.clear();
    auto walk = [&](auto& self, const std::vector<Transform*>& level) -> void {
      for (Transform* t : level) {
        GameObject& go = t->gameObject();
        // Skips its children as well; they were marked and unlisted together with it.
        if (go.dying_) continue;  // a retired root is swept from the roots later
        if (go.CompareTag(list.tag)) objects.push_back(&go);
        self(self, t->children());
      }
    };
    walk(walk, roots_);
    assert(objects.size() == count && "every listed object lies below the roots");
    (void)count;
  }
  // Unlist finds objects by slot, so the slots must follow the new order.
  for (size_t i = 0; i < objects.size(); ++i) objects[i]->tagSlot_ = i;
}

// Returns the live list: creating, destroying or retagging objects changes it under the caller. An
// unknown tag gets the shared empty list, and no entry is made for it.
const std::vector<GameObject*>& World::Tagged(std::string_view tag) const {
  static const std::vector<GameObject*> kNone;
  for (TagList& list : tags_)
    if (list.tag == tag) {
      PutInSceneOrder(list);
      return list.objects;
    }
  return kNone;
}

// ---------------------------------------------------------------- the frame

void World::RunFixedSteps() {
  // Time short of a full step carries over: with a step of 0.02, a frame of 0.05 runs two steps
  // and leaves 0.01. The step > 0 test keeps a zero step from looping forever.
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // A small tolerance keeps float frame times that sum to a step from losing it.
  while (step > 0 && fixedAccumulator_ >= step - 1e-7) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    {
      FramePhases::Scope game(FramePhases::Phase::GameComponents);
      frameLoop_.RunFixedUpdate();
    }
    for (auto& s : systems_) s.system->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.fixedTime += step;
  }
  // The tolerance lets a step start up to 1e-7 early, which can leave a tiny negative rest.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::Tick(float realDt) {
  assert(!ticking_ && "World::Tick is not re-entrant");
  MakeCurrent();
  ticking_ = true;
  if (realDt < 0) realDt = 0;
  graveyard_->Collect();

  input_.Latch(inputFrame_);

  time_.frameCount++;
  time_.unscaledDeltaTime = realDt;
  // The cap comes before the scale: with a maximum of 0.1 and a scale of 0.5, a real 0.4 gives
  // 0.05. The unscaled times keep the full 0.4.
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDt;

  using FramePhases::Phase;
  {
    FramePhases::Scope game(Phase::GameComponents);
    frameLoop_.RunStarts();
  }
  for (auto& s : systems_) s.system->BeginFrame();
  RunFixedSteps();
  {
    FramePhases::Scope game(Phase::GameComponents);
    scheduler_.Step();
    frameLoop_.RunUpdate();
  }
  for (auto& s : systems_) s.system->AfterUpdate(time_.deltaTime);
  {
    FramePhases::Scope game(Phase::GameComponents);
    frameLoop_.RunLateUpdate();
    // Receives both scaled and real time.
    tweens_.Advance(time_.deltaTime, realDt);
  }
  for (auto& s : systems_) s.system->Draw();

  DestroyPending();
  for (auto& s : systems_) s.system->EndFrame();
  if (reloadRequest_ >= 0) {
    int index = reloadRequest_;
    // Cleared before the loader runs, so a request made during loading is kept for the next frame.
    reloadRequest_ = -1;
    UnloadScene();
    if (sceneLoader_)
      sceneLoader_(*this, index);
    else
      Log::Error("scene reload requested but no scene loader is set");
  }
  ticking_ = false;
}

}  // namespace engine
