#include "console/heap.h"

#include <algorithm>

namespace tks {

DosHeap::DosHeap(size_t bytes)
    : arena_(new uint8_t[bytes / kParagraph * kParagraph]), size_(bytes / kParagraph * kParagraph) {
  if (size_ > 0) free_[0] = size_;
  freeBytes_ = size_;
}

BlockRef DosHeap::Reserve(size_t n) {
  if (n == 0) return kNoBlock;
  const size_t need = RoundUp(n);
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    if (it->second < need) continue;
    const size_t start = it->first;
    const size_t rest = it->second - need;
    freeBytes_ -= need;
    if (rest == 0) {
      free_.erase(it);
      return static_cast<BlockRef>(start);
    }
    // The rest keeps its place in the map (nothing lies between the two starts), so its node
    // is used again rather than freed and made anew: a file's lines are thousands of these.
    auto node = free_.extract(it++);
    node.key() = start + need;
    node.mapped() = rest;
    free_.insert(it, std::move(node));
    return static_cast<BlockRef>(start);
  }
  return kNoBlock;
}

void DosHeap::Release(BlockRef block, size_t n) {
  if (block == kNoBlock || n == 0) return;
  const size_t start = static_cast<size_t>(block);
  const size_t length = RoundUp(n);
  freeBytes_ += length;
  auto next = free_.lower_bound(start);
  const bool nextJoins = next != free_.end() && start + length == next->first;
  if (next != free_.begin()) {
    const auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      prev->second += length;
      if (nextJoins) {
        prev->second += next->second;
        free_.erase(next);
      }
      return;
    }
  }
  if (nextJoins) {
    // The run after the block now starts at the block: its node keeps its place in the map.
    auto node = free_.extract(next++);
    node.key() = start;
    node.mapped() += length;
    free_.insert(next, std::move(node));
    return;
  }
  free_.emplace_hint(next, start, length);
}

size_t DosHeap::LargestFreeBlock() const {
  size_t largest = 0;
  for (const auto& [start, length] : free_) largest = std::max(largest, length);
  return largest;
}

}  // namespace tks
