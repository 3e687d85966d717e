#pragma once
// Text: a line or block of interface text (money counters, prices, level numbers).
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

template <class T>
class Reflection;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Text>& r);
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }
  Text(const Text&) = default;

  std::string text;
  /// Letter height in interface units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
