#pragma once
// SkinGrid: the steps the hat grid and the material grid share, for their button type But
// (SkinBut or MatBut): refresh on enabling, let go on disabling, and a press.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"

namespace skingrid {

/// What a grid shows, from its scene fields and the catalogue.
template <class But>
struct View {
  std::vector<engine::Ref<But>>& buttons;
  const std::vector<int>& unlocked;
  const engine::MaterialPtr& blocked;
  const engine::Ref<engine::GameObject>& unlockRandom;
  bool hasLocked;
  int worn;
  engine::Color back, active;
  engine::Ref<But>& last;
};

/// From the last button down: subscribe `click`, dress each button unlocked or blocked,
/// unlocked ones moved first (so they end in ascending id order), the worn one highlighted.
template <class But>
void Refresh(const engine::Object* owner, View<But> v, std::function<void(int)> click) {
  for (int i = static_cast<int>(v.buttons.size()) - 1; i >= 0; --i) {
    But* b = v.buttons[static_cast<size_t>(i)].get();
    if (!b) continue;
    b->OnClick.Subscribe(owner, "Click", click);
    const bool open = std::find(v.unlocked.begin(), v.unlocked.end(), i) != v.unlocked.end();
    b->SetData(v.blocked, open);
    b->gameObject().SetActive(true);
    if (open) b->transform().SetAsFirstSibling();
    if (v.unlockRandom) v.unlockRandom->SetActive(v.hasLocked);
    b->ChangeColor(i == v.worn ? v.active : v.back);
    if (i == v.worn) v.last = b;
  }
}

template <class But>
void LetGo(const engine::Object* owner, std::vector<engine::Ref<But>>& buttons) {
  for (auto& b : buttons)
    if (b) b->OnClick.Unsubscribe(owner, "Click");
}

/// Moves the highlight to button `id`; the caller then puts the item on.
template <class But>
void Highlight(std::vector<engine::Ref<But>>& buttons, engine::Ref<But>& last, int id,
               engine::Color back, engine::Color active) {
  if (last) last->ChangeColor(back);
  if (id < 0 || id >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(id)]) return;
  last = buttons[static_cast<size_t>(id)];
  last->ChangeColor(active);
}

}  // namespace skingrid
