#pragma once
// StoredAmount: the stored half of a wallet. The first add starts from the stored value, so
// an add that comes before the wallet's own load (key A in the first frame) keeps the stored
// amount instead of writing over it. Every add stores the new amount at once.
//
// Announcing: the wallet's load (one frame after its start) is the first announcement. An
// add before it is stored at once but announced with the load, as one summed amount, so
// every listener that subscribed during its own start hears the amount once, whatever the
// order of the early add and the load.
#include <string>

class StoredAmount {
 public:
  explicit StoredAmount(std::string key) : key_(std::move(key)) {}

  /// The new amount after adding `delta` (negative pays) to `current`, held at the ends of
  /// the int range; stored under the key. The first call takes the stored amount (0 when
  /// absent or negative) as `current`.
  int Add(int current, int delta);
  /// Called by the wallet's load: from now on every add is shown and announced.
  void MarkLoaded() { loaded_ = true; }
  /// True once the load has run; adds before it wait for it to be shown and announced.
  bool loaded() const { return loaded_; }
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  bool read_ = false;  // the stored amount has been read (by the first add)
  bool loaded_ = false;
};
