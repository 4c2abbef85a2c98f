/*
 * Checks a heap that hands out blocks as byte offsets, in units of 16 bytes, taking the first hole
 * that fits. Callers pass the size again on release, and the free totals show whether holes were
 * rounded and joined correctly.
 */
#include "console/heap.h"

#include <gtest/gtest.h>

namespace tks {
namespace {

TEST(HeapTest, FirstFitInParagraphsAndTheFreeFigures) {
  DosHeap heap(1024);
  BlockRef a = heap.Reserve(1);    // one paragraph
  BlockRef b = heap.Reserve(100);  // seven paragraphs
  BlockRef c = heap.Reserve(16);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 16);
  EXPECT_EQ(c, 128);
  // The requests of 1, 100 and 16 bytes take 16, 112 and 16, which makes 144.
  EXPECT_EQ(heap.FreeMemory(), 1024u - 144u);
  EXPECT_EQ(heap.LargestFreeBlock(), 1024u - 144u);
  heap.Release(a, 1);
  EXPECT_EQ(heap.FreeMemory(), 1024u - 128u);
  EXPECT_EQ(heap.LargestFreeBlock(), 1024u - 144u);  // the hole at 0 is smaller
  EXPECT_EQ(heap.Reserve(10), 0);                    // first fit takes the hole again
}

TEST(HeapTest, FreedNeighboursCoalesceWhicheverOrderTheyAreFreed) {
  for (int order = 0; order < 6; ++order) {
    DosHeap heap(480);
    BlockRef blocks[3] = {heap.Reserve(160), heap.Reserve(160), heap.Reserve(160)};
    EXPECT_EQ(heap.LargestFreeBlock(), 0u);
    int perm[3] = {0, 1, 2};
    // Stepping from the sorted order gives a different one of the 3! = 6 orders each time,
    // including those that free the middle block last and must join holes on both sides.
    for (int i = 0; i < order; ++i) std::next_permutation(perm, perm + 3);
    for (int i : perm) heap.Release(blocks[i], 160);
    EXPECT_EQ(heap.LargestFreeBlock(), 480u) << "order " << order;
    EXPECT_EQ(heap.Reserve(480), 0);
  }
}

TEST(HeapTest, AFailedReservationIsReportedAndChangesNothing) {
  DosHeap heap(256);
  EXPECT_EQ(heap.Reserve(0), kNoBlock);
  EXPECT_EQ(heap.Reserve(257), kNoBlock);
  BlockRef a = heap.Reserve(128);
  ASSERT_NE(a, kNoBlock);
  // This block lies at 128 to 191 and keeps the hole below it apart from the free 64 bytes above.
  heap.Reserve(64);
  heap.Release(a, 128);  // two holes of 128 and 64: no room for 192 in one piece
  EXPECT_EQ(heap.FreeMemory(), 192u);
  EXPECT_EQ(heap.Reserve(192), kNoBlock);
  EXPECT_EQ(heap.FreeMemory(), 192u);
}

TEST(HeapTest, BlocksHoldTheirBytes) {
  DosHeap heap(64);
  // Five bytes round up to 16, so the blocks start 16 apart and writing one leaves the other
  // intact.
  BlockRef a = heap.Reserve(5), b = heap.Reserve(5);
  std::copy_n("hello", 5, heap.Data(a));
  std::copy_n("world", 5, heap.Data(b));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(heap.Data(a)), 5), "hello");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(heap.Data(b)), 5), "world");
}

}  // namespace
}  // namespace tks
