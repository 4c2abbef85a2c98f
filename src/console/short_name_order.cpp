#include "console/short_name_order.h"

#include <algorithm>
#include <cstring>

#include "console/dos_names.h"

namespace tks {

namespace {

constexpr uint32_t kFits = UINT32_MAX;  // leafOf_ of a name that keeps its form

uint64_t BigEndian(const char* bytes) {
  uint64_t v;
  std::memcpy(&v, bytes, 8);
  return __builtin_bswap64(v);
}

// The bytes of a name held as two big-endian numbers, zero-terminated in `out`.
void NameBytes(uint64_t hi, uint64_t lo, char (&out)[17]) {
  hi = __builtin_bswap64(hi);
  lo = __builtin_bswap64(lo);
  std::memcpy(out, &hi, 8);
  std::memcpy(out + 8, &lo, 8);
  out[16] = 0;
}

bool Greater(const auto& a, const auto& b) {
  return a.hi != b.hi ? a.hi > b.hi : a.lo > b.lo;
}

// The first `n` of the bytes at `p`, where 8 (or 3) can be read, as a little-endian number:
// the key of every name passes through here, so it is made without a loop or a call.
uint64_t Bytes8(const char* p, size_t n) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return n >= 8 ? v : v & ((uint64_t{1} << (8 * n)) - 1);
}
uint64_t Bytes3(const char* p, size_t n) {
  const auto b = [&](int i) { return static_cast<uint64_t>(static_cast<uint8_t>(p[i])); };
  return (b(0) | b(1) << 8 | b(2) << 16) & ((uint64_t{1} << (8 * n)) - 1);
}

// The key of the group STEM~N.EXT at one width, laid out as MakeKey lays out the bytes of the
// stem, the width and the extension: the width byte, which no name holds, keeps the stem and
// the extension apart. `stem` has 8 bytes to read and `ext` 3, whatever their lengths.
Key GroupKey(const char* stem, size_t stemLength, int width, const char* ext, size_t extLength) {
  using Wide = unsigned __int128;
  const Wide v = Wide{Bytes8(stem, stemLength)} |
                 Wide{static_cast<uint64_t>(width)} << (8 * stemLength) |
                 Wide{Bytes3(ext, extLength)} << (8 * (stemLength + 1));
  return {static_cast<uint64_t>(v), static_cast<uint64_t>(v >> 64)};
}

// A name of the form STEM~N.EXT, N of 1 to 7 digits without a leading zero: the key of the
// group that gives that name, and N.
bool ParseTail(std::string_view name, Key& group, uint32_t& number) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  const size_t tilde = base.rfind('~');
  if (tilde == std::string_view::npos || ext.size() > 3 || base.size() > 8) return false;
  const std::string_view digits = base.substr(tilde + 1);
  if (digits.empty() || digits.size() > 7 || digits[0] == '0') return false;
  number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  char stem[8] = {}, extension[3] = {};
  std::memcpy(stem, base.data(), tilde);
  std::memcpy(extension, ext.data(), ext.size());
  group = GroupKey(stem, tilde, static_cast<int>(digits.size()), extension, ext.size());
  return true;
}

bool KeyLess(const std::pair<Key, uint32_t>& a, const std::pair<Key, uint32_t>& b) {
  if (a.first.lo != b.first.lo) return a.first.lo < b.first.lo;
  if (a.first.hi != b.first.hi) return a.first.hi < b.first.hi;
  return a.second < b.second;
}

}  // namespace

ShortNameOrder::ShortNameOrder(std::vector<char> names, std::vector<uint32_t> ends)
    : names_(std::move(names)), ends_(std::move(ends)) {
  const size_t n = ends_.size();
  leafOf_.assign(n, kFits);
  // Reserved, not touched: the pages are used only as far as the folder fills them.
  nodes_.reserve(n + n / 8 + 16);  // the groups at width 1, and a few above
  nodeIndex_ = IndexTable(n + n / 8 + 16);
  // Names that fit 8.3 keep their form, the first by host name where two have the same one.
  IndexTable exact(n + 16);
  const auto fitKey = [&](uint32_t fit) {
    const Source& s = fits_.names[fit];
    return Key{s.lo, s.hi};
  };
  for (uint32_t i = 0; i < n; ++i) {
    DosForm f;
    SplitHostName(HostName(i), f);
    if (f.exact) {
      char name[16] = {};
      WriteDosName(f, "", 0, f.baseLength, name);
      const Source fit = {BigEndian(name), BigEndian(name + 8), i, kFit};
      bool added;
      const uint32_t at = exact.FindOrAdd(Key{fit.lo, fit.hi},
                                          static_cast<uint32_t>(fits_.names.size()), fitKey, added);
      if (added) {
        // A folder with one name that fits often has many: room for the rest at once.
        if (fits_.names.empty()) fits_.names.reserve(n - i);
        fits_.names.push_back(fit);
        continue;
      }
      uint32_t& holder = fits_.names[at].id;
      if (HostLess(i, holder)) {
        const uint32_t loser = holder;
        holder = i;
        DosForm lost;
        SplitHostName(HostName(loser), lost);
        leafOf_[loser] = LeafFor(lost.base, lost.baseLength, lost.ext, lost.extLength);
        continue;
      }
    }
    leafOf_[i] = LeafFor(f.base, f.baseLength, f.ext, f.extLength);
  }

  // A name that fits and holds a "~" may be the very name a tail would give: its number is
  // skipped in its group.
  for (const Source& fit : fits_.names) {
    char name[17];
    NameBytes(fit.hi, fit.lo, name);
    Key group;
    uint32_t number;
    if (ParseTail(name, group, number)) taken_.push_back({group, number});
  }
  std::sort(taken_.begin(), taken_.end(), KeyLess);

  // Each width-1 group's entries, one group after another.
  for (uint32_t i = 0; i < n; ++i)
    if (leafOf_[i] != kFits) ++nodes_[leafOf_[i]].arrivals;
  std::vector<uint32_t> fill(nodes_.size());
  uint32_t at = 0;
  for (size_t g = 0; g < nodes_.size(); ++g) {
    nodes_[g].begin = fill[g] = at;
    at += nodes_[g].arrivals;
  }
  members_.resize(at);
  for (uint32_t i = 0; i < n; ++i)
    if (leafOf_[i] != kFits) members_[fill[leafOf_[i]]++] = i;

  Settle();

  // The merge takes the least of three kinds of names: the next of the names that fit and the
  // next of the groups' first names, each sorted only as far as they are taken, and the next
  // names of the groups whose first name has been taken.
  named_ += fits_.names.size();
  for (uint32_t g = 0; g < nodes_.size(); ++g)
    if (nodes_[g].stays > 0) heads_.names.push_back(NodeSource(g));
  PushNext(fits_, 0, kFit);
  PushNext(heads_, 0, kFirst);
}

void ShortNameOrder::SortRunTo(Run& run, size_t place) {
  if (place < run.sorted) return;
  size_t count = std::max<size_t>({place + 1, 4 * run.sorted, 256});
  if (count * 4 >= run.names.size()) count = run.names.size();
  const auto begin = run.names.begin();
  const auto less = [](const Source& a, const Source& b) { return Greater(b, a); };
  if (count == run.names.size())
    std::sort(begin + run.sorted, run.names.end(), less);
  else
    std::partial_sort(begin + run.sorted, begin + count, run.names.end(), less);
  run.sorted = count;
}

void ShortNameOrder::PushNext(Run& run, size_t place, Kind kind) {
  if (place >= run.names.size()) return;
  SortRunTo(run, place);
  heap_.push_back({run.names[place].hi, run.names[place].lo, static_cast<uint32_t>(place), kind});
  std::push_heap(heap_.begin(), heap_.end(), Greater<Source, Source>);
}

Key ShortNameOrder::NodeKey(uint32_t node) const {
  const Node& g = nodes_[node];
  return GroupKey(g.stem, g.stemLength, g.width, g.ext, g.extLength);
}

uint32_t ShortNameOrder::NodeFor(const char* stem, size_t stemLength, int width, const char* ext,
                                 size_t extLength) {
  // Names of one folder often share their group with the name before them.
  const Key key = GroupKey(stem, stemLength, width, ext, extLength);
  if (key == lastKey_) return lastNode_;
  bool inserted;
  const uint32_t id = nodeIndex_.FindOrAdd(
      key, static_cast<uint32_t>(nodes_.size()), [&](uint32_t node) { return NodeKey(node); },
      inserted);
  lastKey_ = key;
  lastNode_ = id;
  if (inserted) {
    Node& g = nodes_.emplace_back();
    std::memcpy(g.stem, stem, stemLength);
    g.stemLength = static_cast<uint8_t>(stemLength);
    std::memcpy(g.ext, ext, extLength);
    g.extLength = static_cast<uint8_t>(extLength);
    g.width = static_cast<uint8_t>(width);
  }
  return id;
}

uint32_t ShortNameOrder::LeafFor(const char* base, size_t baseLength, const char* ext,
                                 size_t extLength) {
  return NodeFor(base, std::min<size_t>(baseLength, 6), 1, ext, extLength);
}

// Width by width: each group keeps as many entries as it has free numbers, and passes the
// rest to the group of its stem cut to the next width. Past width 7 an entry has no name.
void ShortNameOrder::Settle() {
  std::vector<uint32_t> level(nodes_.size());
  for (uint32_t g = 0; g < level.size(); ++g) level[g] = g;
  uint32_t low = 1;
  for (int width = 1; width <= 7 && !level.empty(); ++width, low *= 10) {
    std::vector<uint32_t> up;
    for (uint32_t id : level) {
      Node* g = &nodes_[id];
      if (!taken_.empty()) {
        const Key key = GroupKey(g->stem, g->stemLength, width, g->ext, g->extLength);
        auto it = std::lower_bound(taken_.begin(), taken_.end(), std::pair{key, 0u}, KeyLess);
        g->blockedBegin = g->blockedAt = g->blockedEnd = static_cast<uint32_t>(it - taken_.begin());
        while (g->blockedEnd < taken_.size() && taken_[g->blockedEnd].first == key) ++g->blockedEnd;
      }
      const uint32_t free = 9 * low - (g->blockedEnd - g->blockedAt);
      g->stays = std::min(g->arrivals, free);
      named_ += g->stays;
      g->number = low;
      SkipTaken(*g);
      const uint32_t passed = g->arrivals - g->stays;
      if (passed == 0 || width == 7) continue;
      char stem[8], ext[3];  // NodeFor may move the nodes
      std::memcpy(stem, g->stem, sizeof stem);
      std::memcpy(ext, g->ext, sizeof ext);
      const size_t stemLength = std::min<size_t>(g->stemLength, 7 - (width + 1));
      const size_t extLength = g->extLength;
      const size_t before = nodes_.size();
      const uint32_t parent = NodeFor(stem, stemLength, width + 1, ext, extLength);
      if (nodes_.size() != before) {
        up.push_back(parent);
        nodes_[parent].begin = static_cast<uint32_t>(firsts_.size());
        firsts_.emplace_back();
      }
      Node& p = nodes_[parent];
      p.arrivals += passed;
      nodes_[id].nextSibling = p.firstChild;
      nodes_[id].parent = parent;
      p.firstChild = id;
    }
    level = std::move(up);
  }
}

uint32_t ShortNameOrder::Known(uint32_t node, size_t rank) const {
  const Node& g = nodes_[node];
  return g.width == 1 ? members_[g.begin + rank] : firsts_[g.begin][rank];
}

// Works out at least the first `count` arrivals of a group by host name: a partial sort of a
// width-1 group's entries, or the first of what the groups below pass on, merged. Each step
// knows four times what the last one did, and one that would sort a good part of the group
// sorts all of it, so a group is gone through a few times at most. The first step takes 256
// of a width-1 group and 128 of one above, so that a list of 80 asks one step of each.
void ShortNameOrder::Extend(uint32_t node, size_t count) {
  Node& g = nodes_[node];
  if (count <= g.known) return;
  count = std::max<size_t>({count, 4 * size_t{g.known}, g.width == 1 ? size_t{256} : 128});
  if (count * 4 >= g.arrivals) count = g.arrivals;
  const auto less = [&](uint32_t a, uint32_t b) { return HostLess(a, b); };
  if (g.width == 1) {
    const auto begin = members_.begin() + g.begin;
    if (count == g.arrivals)
      std::sort(begin + g.known, begin + count, less);
    else
      std::partial_sort(begin + g.known, begin + count, begin + g.arrivals, less);
    g.known = static_cast<uint32_t>(count);
    return;
  }
  // Each group below passes on a run in host-name order; the runs are merged pairwise.
  std::vector<uint32_t> pool;
  std::vector<size_t> runs = {0};
  for (uint32_t c = g.firstChild; c != kNone; c = nodes_[c].nextSibling) {
    const Node& child = nodes_[c];
    const size_t want = std::min<size_t>(child.arrivals, child.stays + count);
    Extend(c, want);
    for (size_t r = child.stays; r < want; ++r) pool.push_back(Known(c, r));
    runs.push_back(pool.size());
  }
  while (runs.size() > 2) {
    std::vector<size_t> merged = {0};
    for (size_t r = 0; r + 1 < runs.size(); r += 2) {
      const size_t end = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
      std::inplace_merge(pool.begin() + runs[r], pool.begin() + runs[r + 1], pool.begin() + end,
                         less);
      merged.push_back(end);
    }
    runs = std::move(merged);
  }
  pool.resize(count);
  firsts_[g.begin] = std::move(pool);
  g.known = static_cast<uint32_t>(count);
}

uint32_t ShortNameOrder::Arrival(uint32_t node, size_t rank) {
  Extend(node, rank + 1);
  return Known(node, rank);
}

void ShortNameOrder::SkipTaken(Node& g) const {
  while (g.blockedAt < g.blockedEnd && taken_[g.blockedAt].second == g.number) {
    ++g.number;
    ++g.blockedAt;
  }
}

size_t ShortNameOrder::GroupName(const Node& g, uint32_t number, char* out) {
  std::memcpy(out, g.stem, g.stemLength);
  size_t n = g.stemLength;
  out[n++] = '~';
  for (uint32_t v = number, d = g.width; d >= 1; --d, v /= 10)
    out[n + d - 1] = static_cast<char>('0' + v % 10);
  n += g.width;
  if (g.extLength) {
    out[n++] = '.';
    std::memcpy(out + n, g.ext, g.extLength);
    n += g.extLength;
  }
  return n;
}

ShortNameOrder::Source ShortNameOrder::NodeSource(uint32_t node) const {
  char name[16] = {};
  GroupName(nodes_[node], nodes_[node].number, name);
  return {BigEndian(name), BigEndian(name + 8), node, kFirst};
}

void ShortNameOrder::Produce() {
  std::pop_heap(heap_.begin(), heap_.end(), Greater<Source, Source>);
  const Source s = heap_.back();
  heap_.pop_back();
  switch (s.kind) {
    case kFit: {
      char name[17];
      NameBytes(s.hi, s.lo, name);
      items_.push_back({fits_.names[s.id].id, name});
      PushNext(fits_, s.id + 1, kFit);
      break;
    }
    case kFirst:
      GiveGroupName(heads_.names[s.id].id, s);
      PushNext(heads_, s.id + 1, kFirst);
      break;
    case kGroup:
      GiveGroupName(s.id, s);
      break;
  }
}

// The group's next name goes to its next arrival by host name, and the name after it waits.
void ShortNameOrder::GiveGroupName(uint32_t node, const Source& s) {
  char name[17];
  NameBytes(s.hi, s.lo, name);
  items_.push_back({Arrival(node, nodes_[node].given), name});
  Node& g = nodes_[node];
  ++g.given;
  ++g.number;
  SkipTaken(g);
  if (g.given < g.stays) {
    Source next = NodeSource(node);
    next.kind = kGroup;
    heap_.push_back(next);
    std::push_heap(heap_.begin(), heap_.end(), Greater<Source, Source>);
  }
}

// Past the first thousand entries the whole order is wanted as a rule (a search to the end):
// every group's arrivals are then sorted whole, each group once, before the merge takes them.
void ShortNameOrder::PrepareAll() {
  if (prepared_) return;
  prepared_ = true;
  for (uint32_t g = 0; g < nodes_.size(); ++g) Extend(g, nodes_[g].arrivals);
  if (!fits_.names.empty()) SortRunTo(fits_, fits_.names.size() - 1);
  if (!heads_.names.empty()) SortRunTo(heads_, heads_.names.size() - 1);
}

const ShortNameOrder::Item& ShortNameOrder::operator[](size_t position) {
  if (position >= 1024) PrepareAll();
  while (items_.size() <= position) Produce();
  return items_[position];
}

// A look-up needs no more of the order than the one group the name can come from.
uint32_t ShortNameOrder::HostOfShortName(std::string_view shortName) {
  for (const Item& item : items_)
    if (item.shortName == shortName) return item.host;
  // No short name is empty, longer than 12 or holds a zero byte (which the padding would hide).
  if (shortName.empty() || shortName.size() > 12 || shortName.find('\0') != shortName.npos)
    return kNone;
  char bytes[16] = {};
  std::memcpy(bytes, shortName.data(), shortName.size());
  const uint64_t hi = BigEndian(bytes), lo = BigEndian(bytes + 8);
  for (const Source& fit : fits_.names)
    if (fit.hi == hi && fit.lo == lo) return fit.id;
  // STEM~N.EXT: the N-th free number of the group of STEM at the width of N.
  Key group;
  uint32_t number;
  if (!ParseTail(shortName, group, number)) return kNone;
  const uint32_t node = nodeIndex_.Find(group, [&](uint32_t id) { return NodeKey(id); });
  if (node == IndexTable::kAbsent) return kNone;
  const Node& g = nodes_[node];
  char name[12];
  if (std::string_view(name, GroupName(g, number, name)) != shortName) return kNone;  // "A~1."
  uint32_t rank = number - Low(g.width);
  for (uint32_t b = g.blockedBegin; b < g.blockedEnd && taken_[b].second < number; ++b) --rank;
  if (rank >= g.stays) return kNone;
  return Arrival(node, rank);
}

// How many of a group's arrivals come before `host` by host name: those of a width-1 group
// counted, and above, what each group below passes on of its own.
uint32_t ShortNameOrder::ArrivalsBefore(uint32_t node, uint32_t host) const {
  const Node& g = nodes_[node];
  uint32_t before = 0;
  if (g.width == 1) {
    for (uint32_t m = g.begin; m < g.begin + g.arrivals; ++m) before += HostLess(members_[m], host);
    return before;
  }
  for (uint32_t c = g.firstChild; c != kNone; c = nodes_[c].nextSibling) {
    const uint32_t below = ArrivalsBefore(c, host);
    before += below > nodes_[c].stays ? below - nodes_[c].stays : 0;
  }
  return before;
}

std::string ShortNameOrder::ShortNameOf(std::string_view hostName) {
  uint32_t host = 0;
  while (host < ends_.size() && HostName(host) != hostName) ++host;
  if (host == ends_.size()) return {};
  if (leafOf_[host] == kFits) {
    for (const Source& fit : fits_.names) {
      if (fit.id != host) continue;
      char name[17];
      NameBytes(fit.hi, fit.lo, name);
      return name;
    }
  }
  // Up the groups the entry passes through, to the one where its rank gets a number.
  for (uint32_t node = leafOf_[host]; node != kNone; node = nodes_[node].parent) {
    const Node& g = nodes_[node];
    const uint32_t rank = ArrivalsBefore(node, host);
    if (rank >= g.stays) continue;
    uint32_t number = Low(g.width) + rank;
    for (uint32_t b = g.blockedBegin; b < g.blockedEnd && taken_[b].second <= number; ++b) ++number;
    char name[12];
    return std::string(name, GroupName(g, number, name));
  }
  return {};
}

bool ShortNameOrder::HasHostName(std::string_view hostName) {
  if (named_ < ends_.size()) return !ShortNameOf(hostName).empty();
  for (uint32_t i = 0; i < ends_.size(); ++i)
    if (HostName(i) == hostName) return true;
  return false;
}

}  // namespace tks
