#pragma once
// TypeBonus: the bonuses a group can take, as single-bit flags combined with bitwise or.
#include <array>
#include <cstdint>

enum class TypeBonus : int32_t {
  SpeedUp = 1,
  HealthUp = 2,
  DoubleBullet = 4,
  DamageUp = 8,
  FireRateUp = 16,
};

constexpr TypeBonus operator|(TypeBonus a, TypeBonus b) {
  return static_cast<TypeBonus>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr TypeBonus& operator|=(TypeBonus& a, TypeBonus b) { return a = a | b; }
/// True when every flag of `flag` is set in `set`.
constexpr bool HasFlag(TypeBonus set, TypeBonus flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

namespace engine {
template <class E>
struct EnumNames;
template <>
struct EnumNames<::TypeBonus> {
  static constexpr std::array names{"SpeedUp", "HealthUp", "DoubleBullet", "DamageUp",
                                    "FireRateUp"};
  static constexpr bool flags = true;
};
}  // namespace engine
