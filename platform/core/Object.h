#pragma once
// Base of every engine object (game objects and components): a name, a creation serial and a
// lifeline that Ref<T> watches, so references turn false once the object is destroyed.
#include <cstdint>
#include <string>

namespace engine {

namespace detail {
struct Lifeline;
/// Reference counts a thread other than the ticking one touched while it deleted dead objects
/// (World's graveyard): the counts are not atomic, so that thread only notes its changes here
/// and the ticking thread makes them once it is done (ApplyLifelineChanges).
struct LifelineChanges;
extern thread_local constinit LifelineChanges* g_lifelineChanges;
void NoteAcquire(Lifeline* l);
void NoteRelease(Lifeline* l);

/// Shared between an object and the references to it; outlives the object while referenced.
struct Lifeline {
  uint32_t refs = 1;
  bool alive = true;
  void Acquire() {
    if (g_lifelineChanges) [[unlikely]]
      return NoteAcquire(this);
    ++refs;
  }
  void Release() {
    if (g_lifelineChanges) [[unlikely]]
      return NoteRelease(this);
    if (--refs == 0) delete this;
  }
};
}  // namespace detail

class Object {
  friend class Graveyard;  // marks a batch dead before another thread deletes it

 public:
  Object();
  explicit Object(std::string name);
  /// Copies the name only: a copy is a new object with its own identity.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Creation serial, unique per process and increasing; gives "creation order".
  uint64_t instanceId() const { return instanceId_; }
  /// False once the object has been destroyed (removed at a frame's end).
  bool alive() const { return lifeline_->alive; }
  detail::Lifeline* lifeline() const { return lifeline_; }

 protected:
  /// Marks the object dead for every Ref before its storage goes away.
  void MarkDead() { lifeline_->alive = false; }

  // Component keeps "enabled and in an active hierarchy" here, beside the vtable pointer, so
  // the frame loop reads a single cache line per component it skips or calls.
  bool runnable_ = false;

 private:
  std::string name_;
  uint64_t instanceId_;
  detail::Lifeline* lifeline_;
};

}  // namespace engine
