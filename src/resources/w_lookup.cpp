/*
 * Finds lumps by name; in the main look-up the highest lump number wins, so later lumps override
 * earlier ones. W_InitLumpHash walks the directory once from the top, works out each lump's
 * namespace bits from the marker lumps and chains lumps of equal name. W_CheckNumForName and the
 * range search then follow these chains; before the build, or after W_ClearLumpHash, they scan the
 * directory instead. Lumps added after the build stay unseen by the chains until W_InitLumpHash
 * runs again.
 */
#include <array>
#include <unordered_map>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "resources/w_wad.h"

// The look-ups here only ask whether this is empty, to tell if the chains exist; the search itself
// goes through topofname.
std::vector<lumphash_t> lumphash;

namespace {

// The per-name index built with the hash: the highest lump of every name and,
// per lump, the next lower lump of the same name with its namespace bits, so a
// lookup (hit or miss) never scans unrelated lumps.
struct TLumpLink {
  int32_t lower;
  int32_t nspace;
};
// Both ends of a name's chain: look-ups start at top, while bottom is where the build hangs the
// next lower lump.
struct TNameEnds {
  int32_t top;
  int32_t bottom;
};
std::unordered_map<name8_t, TNameEnds> topofname;
std::vector<TLumpLink> links;

struct TMarkerPair {
  name8_t start;
  name8_t end;
  int32_t space;
};

std::vector<TMarkerPair> MakeMarkerPairs() {
  std::vector<TMarkerPair> pairs;
  auto add = [&pairs](const std::string& prefix, int32_t space) {
    pairs.push_back({stringtochar8(prefix + "_START"), stringtochar8(prefix + "_END"), space});
  };
  const char* families[3] = {"F", "S", "P"};
  // Each letter gives 12 pairs, for F the prefixes F, F1 to F9, F0 and FF, all counted in the same
  // space (F 1, S 2, P 3).
  for (int32_t f = 0; f < 3; f++) {
    const std::string letter = families[f];
    add(letter, f + 1);
    for (char digit = '1'; digit <= '9'; digit++) add(letter + digit, f + 1);
    add(letter + "0", f + 1);
    add(letter + letter, f + 1);
  }
  add("VX", 4);
  add("HI", 5);
  return pairs;
}

const std::vector<TMarkerPair>& MarkerPairs() {
  static const std::vector<TMarkerPair> pairs = MakeMarkerPairs();
  return pairs;
}

// Applies a marker lump to the namespace counters (walking downward, an end
// marker opens its namespace and a start marker closes it).
void CountMarker(int32_t lump, const name8_t& name, std::array<int32_t, 6>& counters) {
  for (const TMarkerPair& pair : MarkerPairs()) {
    if (pair.start == name) {
      // A start without an end above it drives the counter negative. An end further down then only
      // brings it back to 0, so the lumps below that end get no bit.
      if (--counters[pair.space] < 0)
        I_Warning("W_InitLumpHash(): Lump indicators misplaced, lump #%d (%s)\r\n", lump,
                  char8tostring(pair.start));
      return;
    }
    if (pair.end == name) {
      counters[pair.space]++;
      return;
    }
  }
}

int32_t LinearSearch(const name8_t& name, int32_t top, int32_t bottom, int32_t mask) {
  for (int32_t i = top; i >= bottom; i--)
    if (lumpinfo[i].name == name && (mask == 0 || (lumpinfo[i].nspace & mask) != 0)) return i;
  return -1;
}

bool HashBuilt() { return !lumphash.empty(); }

// The name of a lookup; names longer than 8 characters are cut after a warning.
name8_t CheckedName(std::string_view name) {
  if (name.size() > 8) {
    I_Warning("W_CheckNumForName(): name string has more than 8 characters: %s\r\n", name);
    name = name.substr(0, 8);
  }
  return UpperName8(name);
}

}  // namespace

int32_t W_MarkerNamespace(const name8_t& name, bool& start) {
  for (const TMarkerPair& pair : MarkerPairs()) {
    if (pair.start == name || pair.end == name) {
      start = pair.start == name;
      return pair.space;
    }
  }
  start = false;
  return 0;
}

int32_t W_LumpHashBucket(const name8_t& name) {
  return static_cast<int32_t>(Name8Hash(name) & (LUMPHASHSIZE - 1));
}

void W_ClearLumpHash() {
  // The buckets' block, always the same size, stays for the next directory.
  lumphash.clear();
  topofname.clear();
  links.clear();
  links.shrink_to_fit();
}

void W_InitLumpHash() {
  lumphash.assign(LUMPHASHSIZE, lumphash_t{});
  topofname.clear();
  topofname.reserve(static_cast<size_t>(numlumps));
  links.assign(static_cast<size_t>(numlumps), TLumpLink{-1, 0});
  std::array<int32_t, 6> counters{};
  int32_t indexed = 0;
  for (int32_t i = numlumps - 1; i >= 0; i--) {
    lumpinfo_t& lump = lumpinfo[i];
    CountMarker(i, lump.name, counters);
    lump.nspace = 0;
    // With F_START at 5 and F_END at 8, lumps 8, 7 and 6 get the bit 1 << 1 = 2; at 5 the counter
    // is back to 0, so the start marker gets none.
    for (int32_t k = 0; k < 6; k++)
      if (counters[k] > 0) lump.nspace |= 1 << k;

    lumphash_t& bucket = lumphash[W_LumpHashBucket(lump.name)];
    if (bucket.lump == -1) {
      bucket = {lump.name, i};
      indexed++;
    }
    links[i].nspace = lump.nspace;
    // Walking downward: i becomes the lowest lump of its name so far.
    auto [it, fresh] = topofname.try_emplace(lump.name, TNameEnds{i, i});
    // Lumps 3, 7 and 12 of one name end up chained 12, 7, 3, -1, with top 12 and bottom 3.
    if (!fresh) {
      links[it->second.bottom].lower = i;
      it->second.bottom = i;
    }
  }
  ConsolePrintf("W_InitLumpHash: Hash table indexed %d out of %d lumps.\r\n", indexed, numlumps);
}

int32_t W_CheckNumForName(std::string_view name, int32_t mask) {
  // A name this long can't be in the directory, so it is not cut but goes to the aliases whole.
  if (name.size() > 8) return W_CheckAlias(name);
  const name8_t n = UpperName8(name);
  if (!HashBuilt()) {
    const int32_t lump = LinearSearch(n, numlumps - 1, 0, mask);
    return lump >= 0 ? lump : W_CheckAlias(name);
  }
  auto it = topofname.find(n);
  if (it != topofname.end()) {
    for (int32_t lump = it->second.top; lump != -1; lump = links[lump].lower)
      if (mask == 0 || (links[lump].nspace & mask) != 0) return lump;
  }
  return W_CheckAlias(name);
}

int32_t W_GetNumForName(std::string_view name, int32_t mask) {
  const int32_t lump = W_CheckNumForName(name, mask);
  if (lump < 0) I_Error("W_GetNumForName(): %s not found!\r\n", name);
  return lump;
}

// Scans upward for the lowest match, using neither the chains nor the aliases.
int32_t W_CheckFirstNumForName(std::string_view name) {
  const name8_t n = CheckedName(name);
  for (int32_t i = 0; i < numlumps; i++)
    if (lumpinfo[i].name == n) return i;
  return -1;
}

int32_t W_GetFirstNumForName(std::string_view name) {
  const int32_t lump = W_CheckFirstNumForName(name);
  if (lump < 0) I_Error("W_GetNumForName(): %s not found!\r\n", name);
  return lump;
}

int32_t W_CheckNumForNameRange(std::string_view name, int32_t first, int32_t last) {
  const name8_t n = CheckedName(name);
  if (first < 0) first = 0;
  if (last >= numlumps) last = numlumps - 1;
  if (first > last) return -1;
  if (HashBuilt()) {
    auto it = topofname.find(n);
    if (it == topofname.end()) return -1;
    // first is at least 0 here, so the -1 at the chain's end also stops the loop; lumps above last
    // are stepped over.
    for (int32_t lump = it->second.top; lump >= first; lump = links[lump].lower)
      if (lump <= last) return lump;
    return -1;
  }
  return LinearSearch(n, last, first, 0);
}
