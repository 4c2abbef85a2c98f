/*
 * Hands out arena offsets from a sorted list of free runs. Reserve cuts a block from the front of
 * the first run that fits, and Release puts it back, merging it with adjacent runs. No sizes are
 * stored with blocks, so both round `n` alike and the caller must remember it.
 */
#include "console/heap.h"

#include <algorithm>

namespace tks {

DosHeap::DosHeap(size_t bytes)
    : arena_(new uint8_t[bytes / kParagraph * kParagraph]), size_(bytes / kParagraph * kParagraph) {
  // A size below one paragraph rounds to 0 and leaves no run, so every reservation fails.
  if (size_ > 0) free_.emplace_back(0, size_);
  freeBytes_ = size_;
}

BlockRef DosHeap::Reserve(size_t n) {
  if (n == 0) return kNoBlock;
  const size_t need = RoundUp(n);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const size_t start = it->first;
    freeBytes_ -= need;
    if (it->second == need) {
      free_.erase(it);
    } else {
      // Shrinking in place keeps the list sorted.
      it->first += need;
      it->second -= need;
    }
    return static_cast<BlockRef>(start);
  }
  return kNoBlock;
}

void DosHeap::Release(BlockRef block, size_t n) {
  if (block == kNoBlock || n == 0) return;
  const size_t start = static_cast<size_t>(block);
  const size_t length = RoundUp(n);
  freeBytes_ += length;
  const auto next =
      std::lower_bound(free_.begin(), free_.end(), std::pair<size_t, size_t>(start, 0));
  const bool nextJoins = next != free_.end() && start + length == next->first;
  if (next != free_.begin()) {
    const auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      // Filling the gap between two runs makes them one: (0,16) and (32,16) with 16 freed become
      // (0,48).
      prev->second += length;
      if (nextJoins) {
        prev->second += next->second;
        free_.erase(next);
      }
      return;
    }
  }
  if (nextJoins) {
    next->first = start;
    next->second += length;
    return;
  }
  free_.insert(next, {start, length});
}

size_t DosHeap::LargestFreeBlock() const {
  size_t largest = 0;
  for (const auto& [start, length] : free_) largest = std::max(largest, length);
  return largest;
}

}  // namespace tks
