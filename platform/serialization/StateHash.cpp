#include "platform/serialization/StateHash.h"

#include <bit>
#include <cstring>
#include <string>
#include <variant>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"
#include "platform/core/World.h"
#include "platform/serialization/AssetKind.h"
#include "platform/serialization/ReflectedClasses.h"
#include "platform/serialization/StaticValues.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"

namespace engine {

namespace {
// The 64-bit primes of xxHash: one multiply-rotate round per word, a final avalanche.
constexpr uint64_t kP1 = 0x9E3779B185EBCA87ULL, kP2 = 0xC2B2AE3D27D4EB4FULL,
                   kP3 = 0x165667B19E3779F9ULL;
constexpr uint32_t kNoObject = UINT32_MAX;

// Four lanes take the words in turn, so the multiply chains of neighbouring words overlap.
class Mix {
 public:
  void Word(uint64_t w) {
    uint64_t& lane = lanes_[n_++ & 3];
    lane = std::rotl(lane + w * kP2, 31) * kP1;
  }
  void Bytes(const void* data, size_t n) {
    Word(n);
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    if (n) {
      uint64_t w = 0;
      std::memcpy(&w, p, n);
      Word(w);
    }
  }
  void Text(const std::string& s) { Bytes(s.data(), s.size()); }
  void Float(float f) { Word(std::bit_cast<uint32_t>(f)); }
  void Floats(const float* f, size_t n) { Bytes(f, n * sizeof(float)); }
  uint64_t Final() const {
    uint64_t h = n_ * kP3;
    for (uint64_t lane : lanes_) h = std::rotl(h ^ lane * kP2, 27) * kP1 + kP3;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
  }

 private:
  uint64_t lanes_[4] = {kP1, kP2, kP3, kP1 ^ kP2};
  uint64_t n_ = 0;
};

// The field's kind tells what a reference holds; no dynamic_cast on the hot path.
const GameObject* Target(FieldKind kind, const Object* o) {
  if (!o) return nullptr;
  if (kind == FieldKind::ObjectRef) return static_cast<const GameObject*>(o);
  return &static_cast<const Component*>(o)->gameObject();
}

size_t SlotOf(const GameObject* go, size_t mask) {
  return (std::bit_cast<uintptr_t>(go) >> 4) * kP1 >> 17 & mask;
}
}  // namespace

/// One hash computation: the mixer and the reflected-field walk.
class StateWalk {
 public:
  explicit StateWalk(StateHash& owner) : owner_(owner) {}
  Mix mix;

  void Ref(FieldKind kind, const Object* o) { mix.Word(owner_.IndexOf(Target(kind, o))); }

  void Fields(const RecordDesc& record, void* owner) {
    const std::vector<ptrdiff_t>& at = owner_.Offsets(record, owner);
    for (size_t i = 0; i < at.size(); ++i)
      Value(*record.fields[i].type, static_cast<char*>(owner) + at[i]);
  }

  void Value(const TypeDesc& type, void* v) {
    switch (type.kind) {
      case FieldKind::Bool:
        return mix.Word(*static_cast<const bool*>(v));
      case FieldKind::Int:
      case FieldKind::Enum:
      case FieldKind::Flags:
      case FieldKind::LayerMask:
        return mix.Word(static_cast<uint64_t>(type.getInt(v)));
      case FieldKind::Float:
        return mix.Word(std::bit_cast<uint64_t>(type.getFloat(v)));
      case FieldKind::String:
        return mix.Text(*static_cast<const std::string*>(v));
      case FieldKind::Vector2:
        return mix.Floats(&static_cast<const Vector2*>(v)->x, 2);
      case FieldKind::Vector3:
        return mix.Floats(&static_cast<const Vector3*>(v)->x, 3);
      case FieldKind::Vector4:
        return mix.Floats(&static_cast<const Vector4*>(v)->x, 4);
      case FieldKind::Quaternion:
        return mix.Floats(&static_cast<const Quaternion*>(v)->x, 4);
      case FieldKind::Color:
        return mix.Floats(&static_cast<const Color*>(v)->r, 4);
      case FieldKind::List: {
        size_t n = type.size(v);
        mix.Word(n);
        for (size_t i = 0; i < n; ++i) Value(*type.element, type.at(v, i));
        return;
      }
      case FieldKind::Record:
        return Fields(*type.record, v);
      case FieldKind::ObjectRef:
      case FieldKind::TransformRef:
      case FieldKind::ComponentRef:
        return Ref(type.kind, type.ref(v)->object());
      case FieldKind::Asset:
        return mix.Text(type.asset->name ? type.asset->name(v) : std::string());
      case FieldKind::Event:
        return Calls(*type.persistent(v));
    }
  }

  void Object(const GameObject& go) {
    const Transform& t = go.transform();
    mix.Text(go.name());
    mix.Word(go.activeSelf() | static_cast<uint64_t>(go.layer()) << 1);
    mix.Text(go.tag());
    Vector3 p = t.localPosition(), s = t.localScale();
    Quaternion q = t.localRotation();
    mix.Floats(&p.x, 3);
    mix.Floats(&q.x, 4);
    mix.Floats(&s.x, 3);
    mix.Word(static_cast<uint64_t>(t.childCount()));
    for (const auto& c : go.components()) {
      if (c.get() == &t) continue;
      mix.Text(c->type().name);
      mix.Word(c->enabled());
      if (const ReflectedClass* cls = ReflectedClasses::Find(c->type()))
        Fields(cls->record, cls->self(*c));
    }
  }

 private:
  void Calls(const std::vector<PersistentCall>& calls) {
    mix.Word(calls.size());
    for (const PersistentCall& c : calls) {
      Ref(FieldKind::ComponentRef, c.target.object());
      mix.Text(c.method);
      mix.Word(c.arg.index());
      if (const auto* b = std::get_if<bool>(&c.arg)) mix.Word(*b);
      if (const auto* i = std::get_if<int>(&c.arg)) mix.Word(static_cast<uint64_t>(*i));
      if (const auto* f = std::get_if<float>(&c.arg)) mix.Float(*f);
      if (const auto* s = std::get_if<std::string>(&c.arg)) mix.Text(*s);
    }
  }

  StateHash& owner_;
};

const std::vector<ptrdiff_t>& StateHash::Offsets(const RecordDesc& record, void* owner) {
  auto [it, added] = offsets_.try_emplace(&record);
  if (added) {
    // FieldDesc::at is a member access after a static cast to the member's class
    // (Reflection::Field): the same offset in every instance of the record's class.
    for (const FieldDesc& f : record.fields)
      it->second.push_back(static_cast<char*>(f.at(owner)) - static_cast<char*>(owner));
  }
  return it->second;
}

void StateHash::Index(World& world) {
  order_.clear();
  size_t templates = 0;
  auto walk = [&](auto& self, const Transform& t, std::vector<const GameObject*>& out) -> void {
    out.push_back(&t.gameObject());
    for (const Transform* c : t.children()) self(self, *c, out);
  };
  for (const Transform* root : world.roots()) walk(walk, *root, order_);
  size_t sceneObjects = order_.size();
  for (const Transform* root : world.templateRoots()) walk(walk, *root, order_);
  templates = order_.size() - sceneObjects;
  // A table at most half full keeps probes short.
  size_t capacity = 16;
  while (capacity < 2 * order_.size()) capacity *= 2;
  table_.assign(capacity, Slot{});
  for (uint32_t i = 0; i < order_.size(); ++i) {
    size_t s = SlotOf(order_[i], capacity - 1);
    while (table_[s].object) s = (s + 1) & (capacity - 1);
    table_[s] = {order_[i], i};
  }
  order_.resize(order_.size() - templates);  // only scene objects are hashed field by field
}

uint32_t StateHash::IndexOf(const GameObject* go) const {
  if (!go) return kNoObject;
  size_t mask = table_.size() - 1;
  for (size_t s = SlotOf(go, mask);; s = (s + 1) & mask) {
    if (table_[s].object == go) return table_[s].index;
    if (!table_[s].object) return kNoObject;
  }
}

uint64_t StateHash::Of(World& world) {
  Index(world);
  StateWalk walk(*this);
  Mix& mix = walk.mix;
  const detail::TimeState& t = world.timeState();
  mix.Word(t.frameCount);
  mix.Word(std::bit_cast<uint64_t>(t.time));
  mix.Float(t.timeScale);
  mix.Word(order_.size());
  for (const GameObject* go : order_) walk.Object(*go);
  for (const auto& [name, entry] : StaticValues::All()) {
    mix.Text(name);
    walk.Value(*entry.type, entry.value);
  }
  for (const auto& [key, value] : PlayerPrefs::store().values()) {
    mix.Text(key);
    mix.Word(value.index());
    if (const int* i = std::get_if<int>(&value))
      mix.Word(static_cast<uint64_t>(*i));
    else
      mix.Text(std::get<std::string>(value));
  }
  mix.Word(Random::StateFingerprint());
  return mix.Final();
}

uint64_t StateHash::OfBytes(std::string_view bytes) {
  Mix mix;
  mix.Bytes(bytes.data(), bytes.size());
  return mix.Final();
}

}  // namespace engine
