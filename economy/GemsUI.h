#pragma once
// GemsUI: the gems wallet. Holds the amount, stores it under "Gems" on every change, shows it
// in its text and announces every new amount on the class-wide GemsChanged. The stored amount
// is loaded one frame after start, through the ordinary add (see StoredAmount for an add that
// comes earlier).
#include "economy/StoredAmount.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
template <class T>
class Reflection;
class Text;
}  // namespace engine

class GemsUI : public engine::Behaviour {
 public:
  /// Scene fields and methods callable by name.
  static void Reflect(engine::Reflection<GemsUI>& r);

  static inline engine::Ref<GemsUI> Instance;
  /// Raised with the new amount after every change (the load included; an add before the
  /// load is announced with it). Class-wide.
  static engine::Event<int>& GemsChanged();
  static constexpr const char* GemsId = "Gems";

  engine::Ref<engine::Text> gemsText;
  /// The amount; written only by AddGems. 0 until the load one frame after start.
  int Gems = 0;

  void Awake() override { Instance = this; }
  void Start() override;

  /// Adds `gemsIn` (negative pays) and stores the new amount at once; shows and announces it
  /// at once, or with the load when the add comes before it.
  void AddGems(int gemsIn);
  void RemoveGems(int gemsIn) { AddGems(-gemsIn); }

 private:
  engine::Routine Load();
  StoredAmount stored_{GemsId};
};
