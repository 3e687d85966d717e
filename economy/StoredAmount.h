#pragma once
// StoredAmount: the stored half of a wallet. The amount in memory counts as loaded from the
// first add on; that add starts from the stored value, so an add that comes before the
// wallet's own load (key A in the first frame) keeps the stored amount instead of writing
// over it. Every add stores the new amount at once.
#include <string>

class StoredAmount {
 public:
  explicit StoredAmount(std::string key) : key_(std::move(key)) {}

  /// The new amount after adding `delta` (negative pays) to `current`; stored under the key.
  /// The first call takes the stored amount (0 when absent) as `current`.
  int Add(int current, int delta);
  /// True once an add (the load included) has run.
  bool loaded() const { return loaded_; }
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  bool loaded_ = false;
};
