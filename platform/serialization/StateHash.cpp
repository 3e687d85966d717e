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

// One multiply-rotate round per word (the xxHash primes), a final avalanche. Fixed-size
// blocks (vectors, a class's plain fields) are hashed without their length.
class Mix {
 public:
  void Word(uint64_t w) { h_ = Round(h_, w); }
  void Block(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = h_;
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      h = Round(h, w);
    }
    if (n) h = Round(h, Tail(p, n));
    h_ = h;
  }
  void Bytes(const void* data, size_t n) {
    Word(n);
    Block(data, n);
  }
  void Text(const std::string& s) { Bytes(s.data(), s.size()); }
  void Float(float f) { Word(std::bit_cast<uint32_t>(f)); }
  void Floats(const float* f, size_t n) { Block(f, n * sizeof(float)); }
  uint64_t Final() const {
    uint64_t h = h_;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
  }

 private:
  static uint64_t Round(uint64_t h, uint64_t w) { return std::rotl((h ^ w) * kP1, 29) + kP2; }
  /// The last 1 to 7 bytes as a word, read in fixed-size pieces (a byte loop, or a short
  /// memcpy into the word, costs more than the round itself).
  static uint64_t Tail(const unsigned char* p, size_t n) {
    uint64_t w = 0;
    size_t at = 0;
    if (n & 4) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      w = v;
      at = 4;
    }
    if (n & 2) {
      uint16_t v;
      std::memcpy(&v, p + at, 2);
      w |= static_cast<uint64_t>(v) << (8 * at);
      at += 2;
    }
    if (n & 1) w |= static_cast<uint64_t>(p[at]) << (8 * at);
    return w;
  }
  uint64_t h_ = kP3;
};

// The field's kind tells what a reference holds; no dynamic_cast on the hot path.
const GameObject* Target(FieldKind kind, const Object* o) {
  if (!o) return nullptr;
  if (kind == FieldKind::ObjectRef) return static_cast<const GameObject*>(o);
  return &static_cast<const Component*>(o)->gameObject();
}

size_t SlotOf(const void* p, size_t mask) {
  return (std::bit_cast<uintptr_t>(p) >> 4) * kP1 >> 17 & mask;
}

static_assert(sizeof(Vector3) == 12 && sizeof(Quaternion) == 16 && sizeof(Color) == 16);

/// The bytes of a value hashed as they are (numbers, vectors), or 0 for a walked value.
uint32_t RawSize(const TypeDesc& t) {
  switch (t.kind) {
    case FieldKind::Bool:
      return 1;
    case FieldKind::Int:
      // The C++ width, told by the range the type holds.
      if (t.intMax <= 0xFF && t.intMin >= -0x80) return 1;
      if (t.intMax <= 0xFFFF && t.intMin >= -0x8000) return 2;
      if (t.intMax <= 0xFFFFFFFFLL && t.intMin >= -0x80000000LL) return 4;
      return 8;
    case FieldKind::Float:
      return t.name == "float" ? 4 : t.name == "double" ? 8 : 0;
    case FieldKind::Vector2:
      return 8;
    case FieldKind::Vector3:
      return 12;
    case FieldKind::Vector4:
    case FieldKind::Quaternion:
    case FieldKind::Color:
      return 16;
    default:
      return 0;
  }
}
}  // namespace

/// Fields in order as steps: runs of plain values next to each other become one block of
/// bytes (never padding: only fields that touch are joined); the rest are walked.
struct StateHash::Plan {
  struct Step {
    ptrdiff_t offset = 0;
    uint32_t size = 0;  // > 0: hash these bytes; 0: walk `type`
    const TypeDesc* type = nullptr;
  };
  std::vector<Step> steps;
  // Component classes: the name's hash, the reflected fields (null when not reflected).
  uint64_t nameHash = 0;
  const ReflectedClass* cls = nullptr;
};

/// One hash computation: the mixer and the reflected-field walk.
class StateWalk {
 public:
  explicit StateWalk(StateHash& owner) : owner_(owner) {}
  Mix mix;

  void Ref(FieldKind kind, const Object* o) { mix.Word(owner_.IndexOf(Target(kind, o))); }

  void Fields(const RecordDesc& record, void* owner) {
    for (const StateHash::Plan::Step& step : owner_.FieldsPlan(record, owner).steps) {
      char* at = static_cast<char*>(owner) + step.offset;
      if (step.size)
        mix.Block(at, step.size);
      else
        Value(*step.type, at);
    }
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
        return mix.Word(owner_.AssetName(type, v));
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
      const StateHash::Plan& plan = owner_.ClassPlan(*c);
      mix.Word(plan.nameHash);
      mix.Word(c->enabled());
      if (plan.cls) Fields(plan.cls->record, plan.cls->self(*c));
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

StateHash::StateHash() = default;
StateHash::~StateHash() = default;

const StateHash::Plan* StateHash::Cached(const void* key) const {
  const CacheSlot& slot = cache_[SlotOf(key, cache_.size() - 1)];
  return slot.key == key ? slot.plan : nullptr;
}

const StateHash::Plan& StateHash::Keep(const void* key, std::unique_ptr<Plan> plan) {
  auto& kept = plans_[key];
  if (plan) kept = std::move(plan);
  cache_[SlotOf(key, cache_.size() - 1)] = {key, kept.get()};
  return *kept;
}

uint64_t StateHash::AssetName(const TypeDesc& type, const void* value) {
  auto name = [&] { return OfBytes(type.asset->name ? type.asset->name(value) : std::string()); };
  // Asset fields hold a std::shared_ptr (AssetCodec); its first word is the asset's address,
  // which stands for one asset while this hash runs. Names are made once per asset, not per
  // field (they are "material:Name" texts, built on every call).
  static_assert(sizeof(std::shared_ptr<int>) == 2 * sizeof(void*));
  if (type.name.rfind("std::shared_ptr<", 0) != 0) return name();
  const void* asset = nullptr;
  std::memcpy(&asset, value, sizeof asset);
  if (!asset) return name();
  const size_t mask = assets_.size() - 1;
  size_t s = SlotOf(asset, mask);
  for (; assets_[s].asset; s = (s + 1) & mask)
    if (assets_[s].asset == asset) return assets_[s].nameHash;
  uint64_t h = name();
  // Kept at most half full; a full table only stops caching.
  if (++assetCount_ * 2 < assets_.size()) assets_[s] = {asset, h};
  return h;
}

const StateHash::Plan& StateHash::FieldsPlan(const RecordDesc& record, void* owner) {
  if (const Plan* plan = Cached(&record)) return *plan;
  if (auto it = plans_.find(&record); it != plans_.end()) return Keep(&record, nullptr);
  auto plan = std::make_unique<Plan>();
  for (const FieldDesc& f : record.fields) {
    // FieldDesc::at is a member access after a static cast to the member's class
    // (Reflection::Field): the same offset in every instance of the record's class.
    ptrdiff_t offset = static_cast<char*>(f.at(owner)) - static_cast<char*>(owner);
    uint32_t size = RawSize(*f.type);
    auto& steps = plan->steps;
    if (size && !steps.empty() && steps.back().size &&
        steps.back().offset + steps.back().size == offset)
      steps.back().size += size;
    else
      steps.push_back({offset, size, f.type});
  }
  return Keep(&record, std::move(plan));
}

const StateHash::Plan& StateHash::ClassPlan(Component& c) {
  const ComponentType* type = &c.type();
  if (const Plan* plan = Cached(type)) return *plan;
  if (auto it = plans_.find(type); it != plans_.end()) return Keep(type, nullptr);
  auto plan = std::make_unique<Plan>();
  plan->nameHash = OfBytes(type->name);
  plan->cls = ReflectedClasses::Find(*type);
  return Keep(type, std::move(plan));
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
  assets_.assign(1024, AssetSlot{});
  assetCount_ = 0;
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
