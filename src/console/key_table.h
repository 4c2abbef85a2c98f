#pragma once
// Short texts of up to 16 bytes as two numbers, and open-addressing tables of them: the
// short-name work looks names and stems up in them without an allocation per entry.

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

// A zeroed array whose large blocks are fresh pages of the system's, zero without being
// written: a table sized for every name of a large folder costs only the pages its keys land on.
template <typename T>
class ZeroedArray {
 public:
  ZeroedArray() = default;
  explicit ZeroedArray(size_t count) : count_(count) {
    void* memory = nullptr;
    if (Bytes() >= kMapped) {
      memory = mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (memory == MAP_FAILED) memory = nullptr;
    } else {
      memory = std::calloc(count ? count : 1, sizeof(T));
    }
    if (!memory) throw std::bad_alloc();
    data_ = static_cast<T*>(memory);
  }
  ~ZeroedArray() {
    if (!data_) return;
    if (Bytes() >= kMapped)
      munmap(data_, Bytes());
    else
      std::free(data_);
  }
  ZeroedArray(const ZeroedArray&) = delete;
  ZeroedArray& operator=(const ZeroedArray&) = delete;
  ZeroedArray(ZeroedArray&& other) noexcept { *this = std::move(other); }
  ZeroedArray& operator=(ZeroedArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(count_, other.count_);
    return *this;
  }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  size_t size() const { return count_; }

 private:
  static constexpr size_t kMapped = size_t{1} << 20;  // bytes from which the pages are mapped
  size_t Bytes() const { return count_ * sizeof(T); }
  T* data_ = nullptr;
  size_t count_ = 0;
};

inline size_t HashKey(const Key& k) {
  uint64_t z = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ULL);  // then the splitmix64 finaliser
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<size_t>(z ^ (z >> 31));
}

inline size_t TableCapacity(size_t expected) {
  size_t capacity = 16;
  while (capacity < expected * 2) capacity *= 2;
  return capacity;
}

// Keys with a number each.
class KeyTable {
 public:
  explicit KeyTable(size_t expected) : slots_(TableCapacity(expected)) {}

  // The number slot of `key`, made with `initial` when new; `inserted` says which.
  int& Slot(const Key& key, int initial, bool& inserted) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    size_t i = HashKey(key) & mask;
    while (!slots_[i].key.empty()) {
      if (slots_[i].key == key) {
        inserted = false;
        return slots_[i].value;
      }
      i = (i + 1) & mask;
    }
    slots_[i] = {key, initial};
    ++used_;
    inserted = true;
    return slots_[i].value;
  }
  bool Contains(const Key& key) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = HashKey(key) & mask; !slots_[i].key.empty(); i = (i + 1) & mask)
      if (slots_[i].key == key) return true;
    return false;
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
  void Grow() {
    ZeroedArray<Entry> old = std::move(slots_);
    slots_ = ZeroedArray<Entry>(old.size() * 2);
    used_ = 0;
    for (size_t i = 0; i < old.size(); ++i) {
      if (old[i].key.empty()) continue;
      bool inserted;
      Slot(old[i].key, old[i].value, inserted);
    }
  }
  ZeroedArray<Entry> slots_;
  size_t used_ = 0;
};

// Indexes into the caller's own array of keyed records, 4 bytes a slot: the key lives once, in
// the record, and `keyOf(index)` gives it.
class IndexTable {
 public:
  static constexpr uint32_t kAbsent = UINT32_MAX;
  explicit IndexTable(size_t expected = 8) : slots_(TableCapacity(expected)) {}

  // The index of `key`, or `index` put in for it when it is new; `added` says which.
  template <typename KeyOf>
  uint32_t FindOrAdd(const Key& key, uint32_t index, const KeyOf& keyOf, bool& added) {
    if ((used_ + 1) * 2 > slots_.size()) Grow(keyOf);
    const size_t mask = slots_.size() - 1;
    size_t i = HashKey(key) & mask;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
      if (keyOf(slots_[i] - 1) == key) {
        added = false;
        return slots_[i] - 1;
      }
    }
    slots_[i] = index + 1;
    ++used_;
    added = true;
    return index;
  }
  template <typename KeyOf>
  uint32_t Find(const Key& key, const KeyOf& keyOf) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = HashKey(key) & mask; slots_[i] != 0; i = (i + 1) & mask)
      if (keyOf(slots_[i] - 1) == key) return slots_[i] - 1;
    return kAbsent;
  }

 private:
  template <typename KeyOf>
  void Grow(const KeyOf& keyOf) {
    ZeroedArray<uint32_t> old = std::move(slots_);
    slots_ = ZeroedArray<uint32_t>(old.size() * 2);
    const size_t mask = slots_.size() - 1;
    for (size_t j = 0; j < old.size(); ++j) {
      if (old[j] == 0) continue;
      size_t i = HashKey(keyOf(old[j] - 1)) & mask;
      while (slots_[i] != 0) i = (i + 1) & mask;
      slots_[i] = old[j];
    }
  }
  ZeroedArray<uint32_t> slots_;
  size_t used_ = 0;
};

}  // namespace tks
