#pragma once
// Short texts of up to 16 bytes as two numbers, and an open-addressing table of them, each
// with a number: the short-name work looks names and stems up in it without an allocation per
// entry.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

class KeyTable {
 public:
  explicit KeyTable(size_t expected) {
    size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    keys_.resize(capacity);
    values_.resize(capacity);
    mask_ = capacity - 1;
  }
  // The number slot of `key`, made with `initial` when new; `inserted` says which.
  int& Slot(const Key& key, int initial, bool& inserted) {
    if ((used_ + 1) * 2 > keys_.size()) Grow();
    size_t i = Hash(key) & mask_;
    while (!keys_[i].empty()) {
      if (keys_[i] == key) {
        inserted = false;
        return values_[i];
      }
      i = (i + 1) & mask_;
    }
    keys_[i] = key;
    values_[i] = initial;
    ++used_;
    inserted = true;
    return values_[i];
  }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }
  // The number of `key`, or null when the table lacks it.
  const int* Find(const Key& key) const {
    for (size_t i = Hash(key) & mask_; !keys_[i].empty(); i = (i + 1) & mask_)
      if (keys_[i] == key) return &values_[i];
    return nullptr;
  }
  bool Insert(const Key& key) {
    bool inserted;
    Slot(key, 0, inserted);
    return inserted;
  }

 private:
  static size_t Hash(const Key& k) {
    uint64_t z = k.lo ^ (k.hi * 0x9E3779B97F4A7C15ULL);  // then the splitmix64 finaliser
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<size_t>(z ^ (z >> 31));
  }
  void Grow() {
    std::vector<Key> keys = std::move(keys_);
    std::vector<int> values = std::move(values_);
    keys_.assign(keys.size() * 2, Key{});
    values_.assign(keys.size() * 2, 0);
    mask_ = keys_.size() - 1;
    used_ = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i].empty()) continue;
      bool inserted;
      Slot(keys[i], values[i], inserted);
    }
  }
  std::vector<Key> keys_;
  std::vector<int> values_;
  size_t mask_ = 0;
  size_t used_ = 0;
};

}  // namespace tks
