#pragma once
// A DOS-style heap of fixed size: first-fit blocks in one arena, freed blocks coalesce with their
// neighbours. It makes the free-memory figures that the screens show real, and lets tests run the
// low-memory paths with a small heap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tks {

// Where a reserved block starts in the arena; kNoBlock when a reservation failed.
using BlockRef = int32_t;
inline constexpr BlockRef kNoBlock = -1;

class DosHeap {
 public:
  // Blocks are handed out in paragraphs of 16 bytes, like the DOS allocator.
  static constexpr size_t kParagraph = 16;

  explicit DosHeap(size_t bytes);

  // Reserves n bytes (n > 0); kNoBlock when no free block is large enough.
  BlockRef Reserve(size_t n);
  // Gives back a block of n bytes that Reserve(n) returned.
  void Release(BlockRef block, size_t n);

  uint8_t* Data(BlockRef block) { return arena_.get() + block; }
  const uint8_t* Data(BlockRef block) const { return arena_.get() + block; }

  size_t FreeMemory() const { return freeBytes_; }
  size_t LargestFreeBlock() const;
  size_t Size() const { return size_; }

 private:
  static size_t RoundUp(size_t n) { return (n + kParagraph - 1) / kParagraph * kParagraph; }
  // Reserved, not filled: a block's bytes are written by whoever reserves it, so the memory
  // of the arena is touched only as far as it is used (a fresh run touches a few pages).
  std::unique_ptr<uint8_t[]> arena_;
  size_t size_ = 0;
  // The free runs, (start, length) in the order of their starts, no two adjacent. A vector:
  // there are few runs, and a file's lines are thousands of reservations from one of them.
  std::vector<std::pair<size_t, size_t>> free_;
  size_t freeBytes_ = 0;
};

}  // namespace tks
