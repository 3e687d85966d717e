#include "economy/StoredAmount.h"

#include "platform/storage/PlayerPrefs.h"

int StoredAmount::Add(int current, int delta) {
  if (!read_) {
    read_ = true;
    current = engine::PlayerPrefs::GetInt(key_, 0);
  }
  int amount = current + delta;
  engine::PlayerPrefs::SetInt(key_, amount);
  return amount;
}
