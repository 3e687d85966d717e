/*
 * Turns physics callbacks into lines of text, so that a test can compare who heard what, and in
 * which order, with a plain list of strings. Sphere and Box attach a listener only when given a
 * log, and objects given the same log append to that one vector. Drain empties it between the
 * phases of a test. The log is held by pointer, so it must still exist whenever a callback writes
 * to it.
 */
#pragma once
// A component that writes the contacts its object hears about into a shared log, and a few
// builders for small physics worlds, ticked with support::Frames (one physics step a frame).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/WorldTest.h"

namespace phystest {

using Log = std::vector<std::string>;
using support::Frames;
using support::kPhysicsStep;

class ContactLog : public engine::Behaviour {
 public:
  ContactLog() = default;
  explicit ContactLog(Log* log) : log_(log) {}
  void OnTriggerEnter(engine::Collider& other) override { Note("enter", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const engine::Collision& c) override { Note("hit", *c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { Note("part", *c.collider); }

 private:
  void Note(const char* what, engine::Collider& other) {
    // The listener's own object is named first, as in "pad enter ball". A default-constructed
    // listener has no log and writes nothing.
    if (log_) log_->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
  }
  Log* log_ = nullptr;
};

inline Log Drain(Log& log) {
  Log out;
  // Swapping with an empty vector hands over the lines and leaves the shared log empty, at the
  // same address the listeners hold.
  out.swap(log);
  return out;
}

inline engine::GameObject& Sphere(engine::World& w, const std::string& name, engine::Vector3 at,
                                  float radius, bool trigger, Log* log = nullptr) {
  auto& go = w.CreateGameObject(name);
  go.transform().SetPosition(at);
  auto& c = go.AddComponent<engine::SphereCollider>();
  c.radius = radius;
  c.isTrigger = trigger;
  if (log) go.AddComponent<ContactLog>(log);
  return go;
}

inline engine::GameObject& Box(engine::World& w, const std::string& name, engine::Vector3 at,
                               engine::Vector3 size, bool trigger, Log* log = nullptr) {
  auto& go = w.CreateGameObject(name);
  go.transform().SetPosition(at);
  auto& c = go.AddComponent<engine::BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  if (log) go.AddComponent<ContactLog>(log);
  return go;
}

}  // namespace phystest
