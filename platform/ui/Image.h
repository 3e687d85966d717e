#pragma once
// Image: a tinted picture or flat panel; health bars and progress bars fill part of it.
#include <string>

#include "platform/core/Mathf.h"
#include "platform/ui/Graphic.h"

namespace engine {

template <class T>
class Reflection;

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image : public Graphic {
 public:
  /// Scene fields (see Reflection.h).
  static void Reflect(Reflection<Image>& r);
  /// Name of the picture drawn; empty draws a flat panel of `color`.
  std::string sprite;
  ImageType type = ImageType::Simple;

  /// Part of the image shown when Filled, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Kept within 0..1.
  void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

  /// Scene data may hold any number; it is brought into 0..1 when the image wakes.
  void Awake() override { SetFillAmount(fillAmount_); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
