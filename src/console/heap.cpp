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
    free_.erase(it);
    if (rest > 0) free_[start + need] = rest;
    freeBytes_ -= need;
    return static_cast<BlockRef>(start);
  }
  return kNoBlock;
}

void DosHeap::Release(BlockRef block, size_t n) {
  if (block == kNoBlock || n == 0) return;
  size_t start = static_cast<size_t>(block);
  size_t length = RoundUp(n);
  freeBytes_ += length;
  auto next = free_.lower_bound(start);
  if (next != free_.end() && start + length == next->first) {
    length += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      prev->second += length;
      return;
    }
  }
  free_[start] = length;
}

size_t DosHeap::LargestFreeBlock() const {
  size_t largest = 0;
  for (const auto& [start, length] : free_) largest = std::max(largest, length);
  return largest;
}

}  // namespace tks
