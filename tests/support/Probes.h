/*
 * Provides small types whose Reflect functions tie string names to members, so that reading,
 * writing and calling by name can be tested without game classes. Kinds gathers the field types,
 * taking one field from Base and using Row, Mask, Tint and Target as members. The specialisations
 * at the end give the engine the names of Mode and the codec of Tint. They must be visible before
 * code that makes the engine use those templates for these types.
 */
#pragma once
// Test components with one field of every reflected kind, and a target with methods to call.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/serialization/AssetKind.h"
#include "platform/serialization/Reflection.h"

namespace probe {

// The values run from 0 in the same order as the names in EnumNames below, so Win is 2 and its
// name is third. A new value needs its name at the same position.
enum class Mode { Game, Pause, Win };
// Each value is a separate bit, so perks can be combined: Speed and Luck together are 5. The names
// below follow the same order.
enum class Perk : int { Speed = 1, Armor = 2, Luck = 4 };
ENGINE_FLAG_NAMES(Perk, "Speed", "Armor", "Luck");

/// Shaped like the physics layer mask: an int of layer bits.
struct Mask {
  // Inverting 0 sets every bit, which reads as -1 in a signed int.
  static constexpr int kEverything = ~0;
  int value = kEverything;
};

/// A stand-in asset type: the name and colour of a material record.
struct Tint {
  std::string name;
  engine::Color color;
};

// A plain struct, not a component. As the element type of Kinds::rows, it puts an object reference
// inside a list of records.
struct Row {
  int cost = 0;
  std::string label;
  engine::Ref<engine::GameObject> marker;
  static void Reflect(engine::Reflection<Row>& r) {
    r.Field("cost", &Row::cost);
    r.Field("label", &Row::label);
    r.Field("marker", &Row::marker);
  }
};

// The methods cover a call without an argument and calls with an int, a string and a bool. Each
// leaves its trace in a different member, so a test can tell which one ran and with what.
class Target : public engine::Behaviour {
 public:
  int hits = 0;
  int added = 0;
  std::string said;
  bool flag = false;
  // One value shared by all Targets, and registered as a static rather than a field. The methods
  // below do not change it.
  static inline int total = 0;
  void Hit() { ++hits; }
  void Add(int n) { added += n; }
  void Say(const std::string& s) { said = s; }
  void Set(bool b) { flag = b; }
  static void Reflect(engine::Reflection<Target>& r) {
    // Of the instance members, hits alone is registered as a field; added, said and flag can be
    // checked only from code.
    r.Field("hits", &Target::hits);
    r.Method("Hit", &Target::Hit);
    r.Method("Add", &Target::Add);
    r.Method("Say", &Target::Say);
    r.Method("Set", &Target::Set);
    r.Static("total", &Target::total);
  }
};

class Base : public engine::Behaviour {
 public:
  float speed = 1.5f;
  static void Reflect(engine::Reflection<Base>& r) { r.Field("speed", &Base::speed); }
};

class Kinds : public Base {
 public:
  bool on = false;
  int count = 0;
  float ratio = 0;
  std::string text;
  Mode mode = Mode::Game;
  // The empty braces give 0, which means no perk is set, since the named values start at 1.
  Perk perks{};
  Mask mask;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion turn;
  engine::Color color;
  std::vector<int> ints;
  // Without the braces, the three floats could start with indeterminate values.
  std::array<float, 3> triple{};
  std::vector<std::vector<std::string>> nested;
  std::vector<Row> rows;
  engine::Ref<engine::GameObject> object;
  engine::Ref<engine::Transform> place;
  engine::Ref<Target> target;
  engine::Ref<engine::GameObject> prefab;
  std::vector<engine::Ref<engine::Transform>> places;
  Tint tint;
  engine::Event<> onDone;
  engine::Ref<engine::GameObject> spare;

  static void Reflect(engine::Reflection<Kinds>& r) {
    // This brings in speed, which Kinds does not list itself.
    r.Base<Base>();
    r.Field("on", &Kinds::on);
    r.Field("count", &Kinds::count);
    r.Field("ratio", &Kinds::ratio);
    r.Field("text", &Kinds::text);
    r.Field("mode", &Kinds::mode);
    r.Field("perks", &Kinds::perks);
    r.Field("mask", &Kinds::mask);
    r.Field("v2", &Kinds::v2);
    r.Field("v3", &Kinds::v3);
    r.Field("v4", &Kinds::v4);
    r.Field("turn", &Kinds::turn);
    r.Field("color", &Kinds::color);
    r.Field("ints", &Kinds::ints);
    r.Field("triple", &Kinds::triple);
    r.Field("nested", &Kinds::nested);
    r.Field("rows", &Kinds::rows);
    r.Field("object", &Kinds::object);
    r.Field("place", &Kinds::place);
    r.Field("target", &Kinds::target);
    r.Field("prefab", &Kinds::prefab);
    r.Field("places", &Kinds::places);
    r.Field("tint", &Kinds::tint);
    r.Field("onDone", &Kinds::onDone);
    // This is the one field here marked optional.
    r.Field("spare", &Kinds::spare).Optional();
  }
};

/// Registers the probe classes (idempotent).
void RegisterProbes();

}  // namespace probe

// A specialisation of an engine template cannot be declared inside namespace probe, so these two
// stand after it closes.
template <>
struct engine::EnumNames<probe::Mode> {
  static constexpr std::array names{"Game", "Pause", "Win"};
};

template <>
struct engine::AssetCodec<probe::Tint> {
  static const engine::AssetKind& Kind();
};
