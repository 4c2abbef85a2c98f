#pragma once
// Short texts of up to 16 bytes as two numbers, and an open-addressing table of them, each
// with a number: the short-name work looks names and stems up in it without an allocation per
// entry.

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tks {

// Up to 16 bytes, zero-padded; short names and stem keys both fit.
struct Key {
  uint64_t lo = 0, hi = 0;
  bool operator==(const Key&) const = default;
  bool empty() const { return lo == 0 && hi == 0; }
};

inline Key MakeKey(const char* bytes, size_t n) {
  char buffer[16] = {};
  std::memcpy(buffer, bytes, std::min<size_t>(n, 16));
  Key k;
  std::memcpy(&k.lo, buffer, 8);
  std::memcpy(&k.hi, buffer + 8, 8);
  return k;
}

// A large table's slots are fresh pages of the system's, zero without being written: a table
// sized for every name of a large folder costs only the pages its keys land on.
class KeyTable {
 public:
  explicit KeyTable(size_t expected) { Allocate(expected * 2); }
  ~KeyTable() { Release(slots_, mask_ + 1); }
  KeyTable(const KeyTable&) = delete;
  KeyTable& operator=(const KeyTable&) = delete;
  KeyTable(KeyTable&& other) noexcept { *this = std::move(other); }
  KeyTable& operator=(KeyTable&& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(mask_, other.mask_);
    std::swap(used_, other.used_);
    return *this;
  }

  // The number slot of `key`, made with `initial` when new; `inserted` says which.
  int& Slot(const Key& key, int initial, bool& inserted) {
    if ((used_ + 1) * 2 > mask_ + 1) Grow();
    size_t i = Hash(key) & mask_;
    while (!slots_[i].key.empty()) {
      if (slots_[i].key == key) {
        inserted = false;
        return slots_[i].value;
      }
      i = (i + 1) & mask_;
    }
    slots_[i] = {key, initial};
    ++used_;
    inserted = true;
    return slots_[i].value;
  }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }
  // The number of `key`, or null when the table lacks it.
  const int* Find(const Key& key) const {
    for (size_t i = Hash(key) & mask_; !slots_[i].key.empty(); i = (i + 1) & mask_)
      if (slots_[i].key == key) return &slots_[i].value;
    return nullptr;
  }
  bool Insert(const Key& key) {
    bool inserted;
    Slot(key, 0, inserted);
    return inserted;
  }

 private:
  struct Entry {
    Key key;
    int value;
  };
  static constexpr size_t kMapped = size_t{1} << 20;  // bytes from which the pages are mapped
  void Allocate(size_t wanted) {
    size_t capacity = 16;
    while (capacity < wanted) capacity *= 2;
    const size_t bytes = capacity * sizeof(Entry);
    void* memory = nullptr;
    if (bytes >= kMapped) {
      memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (memory == MAP_FAILED) memory = nullptr;
    } else {
      memory = std::calloc(capacity, sizeof(Entry));
    }
    if (!memory) throw std::bad_alloc();
    slots_ = static_cast<Entry*>(memory);
    mask_ = capacity - 1;
    used_ = 0;
  }
  static void Release(Entry* slots, size_t capacity) {
    if (!slots) return;
    if (capacity * sizeof(Entry) >= kMapped)
      munmap(slots, capacity * sizeof(Entry));
    else
      std::free(slots);
  }
  static size_t Hash(const Key& k) {
    uint64_t z = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ULL);  // then the splitmix64 finaliser
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<size_t>(z ^ (z >> 31));
  }
  void Grow() {
    Entry* old = slots_;
    const size_t oldCapacity = mask_ + 1;
    Allocate(oldCapacity * 2);
    for (size_t i = 0; i < oldCapacity; ++i) {
      if (old[i].key.empty()) continue;
      bool inserted;
      Slot(old[i].key, old[i].value, inserted);
    }
    Release(old, oldCapacity);
  }
  Entry* slots_ = nullptr;
  size_t mask_ = 0;
  size_t used_ = 0;
};

}  // namespace tks
