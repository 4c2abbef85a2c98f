#pragma once
// The entries of one folder in the order of their short names, each with the short name that
// AssignShortNames gives it when the folder's names are handed to it in host-name order. The
// order is worked out only as far as it is asked for: a selector that shows the first entries
// of a folder of 100,000 needs the exact names of few of them.
//
// How: every name's 8.3 form is made once. A name that fits keeps its form unless a name before
// it by host name has the same one. The others take tails under a stem, and the names under one
// stem and width form a group whose numbers go out in host-name order: the group of STEM~N.EXT
// holds 9 names at width 1 and passes the rest on to the group of the shorter stem one width
// up. Counting alone tells how many names each group gives out and what its first name is; which
// entry gets the N-th of them needs only the first N entries of the group by host name. The
// order then merges the groups (and the names that fit), each taking its next entry by a partial
// sort, as far as the positions asked for. A look-up by short name goes to the one group the
// name tells, and one by host name counts its rank up the groups the entry passes through.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_table.h"

namespace tks {

class ShortNameOrder {
 public:
  ShortNameOrder() = default;
  // The host names of one folder, distinct, in any order, one after another in `names`:
  // name i ends where ends[i] says and begins where name i-1 ends.
  ShortNameOrder(std::vector<char> names, std::vector<uint32_t> ends);

  // Entries that have a short name: all but those of a stem that has used up all its tails.
  size_t size() const { return named_; }

  struct Item {
    uint32_t host;          // index into the host names given
    std::string shortName;  // CP866, upper case, at most 12 characters
  };
  // The entry at `position` (below size()) in short-name order.
  const Item& operator[](size_t position);

  std::string_view HostName(uint32_t host) const {
    const uint32_t begin = host == 0 ? 0 : ends_[host - 1];
    return {names_.data() + begin, ends_[host] - begin};
  }
  static constexpr uint32_t kNone = UINT32_MAX;
  // The host index of the entry named `shortName` (upper case), or kNone.
  uint32_t HostOfShortName(std::string_view shortName);
  // Whether an entry that has a short name has the host name `hostName`.
  bool HasHostName(std::string_view hostName);
  // The short name of the entry `hostName`; empty when there is none.
  std::string ShortNameOf(std::string_view hostName);

 private:
  // The names of one stem at one width: STEM~N.EXT for N from 10^(width-1) on. A group at
  // width 1 holds entries; one further up holds what the groups below it pass on.
  struct Node {
    char stem[8];  // at most 7 used; 8 to read
    uint8_t stemLength;
    char ext[3];
    uint8_t extLength;
    uint8_t width;
    uint32_t arrivals = 0;  // entries that come to this group
    uint32_t stays = 0;     // of them, those that get a name here; the rest go one width up
    // Width 1: where the group's entries start in members_. Above: its list in firsts_ of
    // its first `known` arrivals.
    uint32_t begin = 0;
    uint32_t known = 0;  // how many of the first arrivals by host name are worked out
    // The groups one width down that pass entries on here, and the one this passes to.
    uint32_t firstChild = kNone, nextSibling = kNone, parent = kNone;
    // In taken_: the numbers of the group that names that fit hold, and the next of them.
    uint32_t blockedBegin = 0, blockedAt = 0, blockedEnd = 0;
    uint32_t given = 0;   // names handed out by the order so far
    uint32_t number = 0;  // the number of the next name
  };
  // A name waiting in the merge, big-endian, so that numbers order as the names' bytes do.
  enum Kind : uint8_t {
    kFit,    // the next of the names that fit: `id` is its place among them
    kFirst,  // the next of the groups' first names: `id` is its place among them
    kGroup,  // a group's next name after its first: `id` is the group
  };
  struct Source {
    uint64_t hi, lo;
    uint32_t id;  // for the names that fit and the first names: the host index, the group
    Kind kind;
  };
  // Names sorted only as far as they have been asked for.
  struct Run {
    std::vector<Source> names;
    size_t sorted = 0;
  };
  static void SortRunTo(Run& run, size_t place);
  void PushNext(Run& run, size_t place, Kind kind);
  void GiveGroupName(uint32_t node, const Source& name);
  Key NodeKey(uint32_t node) const;
  uint32_t NodeFor(const char* stem, size_t stemLength, int width, const char* ext,
                   size_t extLength);
  uint32_t LeafFor(const char* base, size_t baseLength, const char* ext, size_t extLength);
  void Settle();
  void Extend(uint32_t node, size_t count);
  uint32_t Known(uint32_t node, size_t rank) const;
  uint32_t Arrival(uint32_t node, size_t rank);
  void SkipTaken(Node& g) const;
  Source NodeSource(uint32_t node) const;
  static size_t GroupName(const Node& g, uint32_t number, char* out);
  static uint32_t Low(int width) {
    uint32_t low = 1;
    while (--width > 0) low *= 10;
    return low;
  }
  uint32_t ArrivalsBefore(uint32_t node, uint32_t host) const;
  void Produce();
  void PrepareAll();
  bool HostLess(uint32_t a, uint32_t b) const { return HostName(a) < HostName(b); }

  std::vector<char> names_;  // the host names in one block, so that 100,000 are one allocation
  std::vector<uint32_t> ends_;
  size_t named_ = 0;
  std::vector<Node> nodes_;  // width by width: every group after the groups that pass to it
  std::vector<std::vector<uint32_t>> firsts_;
  IndexTable nodeIndex_;
  Key lastKey_;
  uint32_t lastNode_ = 0;
  std::vector<uint32_t> leafOf_;   // per host name: its group at width 1, or kFits
  std::vector<uint32_t> members_;  // the entries of each width-1 group, one group after another
  Run fits_;                       // the names that keep their form
  Run heads_;                      // the first name of each group that gives out names
  std::vector<std::pair<Key, uint32_t>> taken_;  // tail numbers such names hold, by group key
  std::vector<Source> heap_;
  std::vector<Item> items_;
  bool prepared_ = false;
};

}  // namespace tks
