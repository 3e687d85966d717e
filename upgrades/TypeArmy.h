#pragma once
// TypeArmy: the army groups. The member names are part of the stored group-level keys and the
// value indexes the price tables (SpawnerUpgradeUI::costs).
#include <array>
#include <cstdint>
#include <string>

enum class TypeArmy : int32_t {
  Pistol = 0,
  Shootgun = 1,
  AK = 2,
  Snimper = 3,
  Bazooka = 4,
  Cars = 5,
  Tanks = 6,
  Airplanes = 7,
  Pushka = 8,
};

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<::TypeArmy> {
  static constexpr std::array names{"Pistol", "Shootgun", "AK",        "Snimper", "Bazooka",
                                    "Cars",   "Tanks",    "Airplanes", "Pushka"};
};
}  // namespace engine

/// The member name of `type` as stored keys spell it ("AK", "Cars"); "" for a value outside
/// the enumeration (bad scene data).
inline std::string TypeArmyName(TypeArmy type) {
  const auto& names = engine::EnumNames<TypeArmy>::names;
  auto i = static_cast<size_t>(type);
  return i < names.size() ? names[i] : "";
}
