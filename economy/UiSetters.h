#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Null-safe setters for the upgrade windows, whose scene links may be left empty.
namespace economy_ui {

inline void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

inline void SetText(const engine::Ref<engine::Text>& t, int value) {
  if (t) t->text = std::to_string(value);
}

}  // namespace economy_ui
