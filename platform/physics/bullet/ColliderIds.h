#pragma once
// ColliderIds: the colliders in the world by pair id, found with two reads. Ids are handed out
// in increasing order and never reused (a contact's key orders by them), so they are kept in
// pages of consecutive ids; a page is dropped once every id in it has been handed out and has
// left, so the memory follows the colliders alive, not every collider ever made.
#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

struct ColliderProxy;

class ColliderIds {
 public:
  /// Hands out the next id (1, 2, ...) to `p`.
  uint32_t Add(ColliderProxy* p) {
    const uint32_t id = next_++;
    assert(next_ != 0 && "collider ids ran out");
    const size_t page = id >> kBits;
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) pages_[page] = std::make_unique<Page>();
    pages_[page]->at[id & kMask] = p;
    ++pages_[page]->live;
    // The page before may have emptied before it was complete.
    if ((id & kMask) == 0 && page > 0) DropIfDone(page - 1);
    return id;
  }
  void Remove(uint32_t id) {
    const size_t page = id >> kBits;
    assert(page < pages_.size() && pages_[page] && pages_[page]->at[id & kMask]);
    pages_[page]->at[id & kMask] = nullptr;
    --pages_[page]->live;
    ++removals_;
    DropIfDone(page);
  }
  /// Removals so far: while it stays the same, every Find answers as it did.
  uint64_t removals() const { return removals_; }
  /// The collider with this id, or nullptr once it left (or for an id never handed out).
  ColliderProxy* Find(uint32_t id) const {
    const size_t page = id >> kBits;
    return page < pages_.size() && pages_[page] ? pages_[page]->at[id & kMask] : nullptr;
  }

 private:
  static constexpr int kBits = 6;  // 64 ids a page: a page kept by one collider costs 512 bytes
  static constexpr uint32_t kMask = (1u << kBits) - 1;
  struct Page {
    std::array<ColliderProxy*, size_t{1} << kBits> at{};
    uint32_t live = 0;
  };
  void DropIfDone(size_t page) {
    const bool complete = (next_ >> kBits) > page;  // every id in it handed out
    if (pages_[page] && pages_[page]->live == 0 && complete) pages_[page].reset();
  }

  std::vector<std::unique_ptr<Page>> pages_;
  uint32_t next_ = 1;
  uint64_t removals_ = 0;
};

}  // namespace engine::detail
