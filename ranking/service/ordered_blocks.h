// A sorted sequence that answers "how many come before this one" and "which one is k-th" without
// counting: entries sit in blocks of at most kBlockMax, in order, with a Fenwick tree over the
// blocks' sizes. Finding a block is a binary search and a prefix sum (O(log n)); inserting or
// erasing moves at most one block's entries (a bounded memmove).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

namespace ranking {

template <class Entry, class Less>
class OrderedBlocks {
 public:
  explicit OrderedBlocks(Less less = Less{}) : less_(less) {}

  std::size_t size() const { return size_; }

  /// Inserts `entry` (entries must be distinct under Less).
  void insert(const Entry& entry) {
    if (blocks_.empty()) {
      blocks_.push_back({entry});
      size_ = 1;
      rebuildSizes();
      return;
    }
    const std::size_t block = blockFor(entry);
    auto& entries = blocks_[block];
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry, less_), entry);
    ++size_;
    if (entries.size() > kBlockMax) {
      // Split in halves; the new block's place shifts every later one, so the tree is rebuilt
      // (once per kBlockMax / 2 insertions at most).
      std::vector<Entry> upper(entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2),
                               entries.end());
      entries.resize(entries.size() / 2);
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
      rebuildSizes();
    } else {
      add(block, 1);
    }
  }

  /// Erases the entry equal to `entry`; false when there is none.
  bool erase(const Entry& entry) {
    const auto found = locate(entry);
    if (!found) {
      return false;
    }
    auto& entries = blocks_[found->block];
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(found->offset));
    --size_;
    if (entries.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(found->block));
      rebuildSizes();
    } else {
      add(found->block, -1);
    }
    return true;
  }

  /// The place (from 0) of the entry equal to `entry`, or nothing when absent.
  std::optional<std::size_t> position(const Entry& entry) const {
    const auto found = locate(entry);
    if (!found) {
      return std::nullopt;
    }
    return prefix(found->block) + found->offset;
  }

  /// How many entries come first that satisfy `before` (true for a prefix of the order, then
  /// false: a partition of the sequence, as std::partition_point takes).
  template <class Predicate>
  std::size_t countWhile(Predicate before) const {
    // The first block whose last entry no longer satisfies it holds the boundary.
    const auto block = std::partition_point(
        blocks_.begin(), blocks_.end(),
        [&](const std::vector<Entry>& entries) { return before(entries.back()); });
    if (block == blocks_.end()) {
      return size_;
    }
    const auto index = static_cast<std::size_t>(block - blocks_.begin());
    const auto inside = std::partition_point(block->begin(), block->end(), before);
    return prefix(index) + static_cast<std::size_t>(inside - block->begin());
  }

  /// Up to `count` entries from place `first` on, in order.
  std::vector<Entry> range(std::size_t first, std::size_t count) const {
    std::vector<Entry> result;
    if (first >= size_) {
      return result;
    }
    count = std::min(count, size_ - first);
    result.reserve(count);
    auto [block, offset] = blockAt(first);
    while (result.size() < count) {
      const auto& entries = blocks_[block];
      const std::size_t take = std::min(count - result.size(), entries.size() - offset);
      result.insert(result.end(), entries.begin() + static_cast<std::ptrdiff_t>(offset),
                    entries.begin() + static_cast<std::ptrdiff_t>(offset + take));
      ++block;
      offset = 0;
    }
    return result;
  }

  /// Replaces the whole sequence with `sorted` (already in order, distinct): the start's rebuild.
  void assign(std::vector<Entry> sorted) {
    blocks_.clear();
    size_ = sorted.size();
    for (std::size_t first = 0; first < sorted.size(); first += kBlockFill) {
      const std::size_t last = std::min(sorted.size(), first + kBlockFill);
      blocks_.emplace_back(
          std::make_move_iterator(sorted.begin() + static_cast<std::ptrdiff_t>(first)),
          std::make_move_iterator(sorted.begin() + static_cast<std::ptrdiff_t>(last)));
    }
    rebuildSizes();
  }

  void clear() { assign({}); }

 private:
  static constexpr std::size_t kBlockMax = 1024;
  static constexpr std::size_t kBlockFill = kBlockMax / 2;

  struct Place {
    std::size_t block;
    std::size_t offset;
  };

  // The block an entry belongs in: the first whose last entry is not before it (else the last).
  std::size_t blockFor(const Entry& entry) const {
    const auto block = std::partition_point(
        blocks_.begin(), blocks_.end(),
        [&](const std::vector<Entry>& entries) { return less_(entries.back(), entry); });
    return block == blocks_.end() ? blocks_.size() - 1
                                  : static_cast<std::size_t>(block - blocks_.begin());
  }

  std::optional<Place> locate(const Entry& entry) const {
    if (blocks_.empty()) {
      return std::nullopt;
    }
    const std::size_t block = blockFor(entry);
    const auto& entries = blocks_[block];
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry, less_);
    if (at == entries.end() || less_(entry, *at)) {
      return std::nullopt;
    }
    return Place{block, static_cast<std::size_t>(at - entries.begin())};
  }

  // The block and offset of place `index` (< size): a descent of the Fenwick tree.
  Place blockAt(std::size_t index) const {
    std::size_t block = 0;
    std::size_t step = 1;
    while (step * 2 <= tree_.size()) {
      step *= 2;
    }
    for (; step > 0; step /= 2) {
      if (block + step <= tree_.size() && tree_[block + step - 1] <= index) {
        block += step;
        index -= tree_[block - 1];
      }
    }
    return {block, index};
  }

  // Entries in the blocks before `block`.
  std::size_t prefix(std::size_t block) const {
    std::size_t sum = 0;
    for (std::size_t at = block; at > 0; at &= at - 1) {
      sum += tree_[at - 1];
    }
    return sum;
  }

  void add(std::size_t block, int delta) {
    for (std::size_t at = block + 1; at <= tree_.size(); at += at & (~at + 1)) {
      tree_[at - 1] = static_cast<std::size_t>(static_cast<long long>(tree_[at - 1]) + delta);
    }
  }

  void rebuildSizes() {
    tree_.assign(blocks_.size(), 0);
    for (std::size_t index = 0; index < blocks_.size(); ++index) {
      tree_[index] += blocks_[index].size();
      const std::size_t parent = index + ((index + 1) & (~(index + 1) + 1));
      if (parent < tree_.size()) {
        tree_[parent] += tree_[index];
      }
    }
  }

  Less less_;
  std::vector<std::vector<Entry>> blocks_;
  std::vector<std::size_t> tree_;
  std::size_t size_ = 0;
};

}  // namespace ranking
