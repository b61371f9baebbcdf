// The per-tic update of sector and line specials on a busy level (1,024
// scrolling lines, the 22 built-in picture ranges and 16 running buttons)
// against the same level with none of them, in the same run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/p_animdefs.h"
#include "world/p_level.h"
#include "world/p_mapeffects.h"
#include "world/p_switch.h"
#include "world/p_ticker.h"
#include "world/r_texturenames.h"

namespace {

// Also the number of sides, as each line gets one of its own.
constexpr int32_t LINES = 1024;

// The built-in ranges' pictures: textures numbered in a row, flats as lumps,
// translations kept in tables as a renderer would.
class TBenchTextures : public TTextureNameProvider {
 public:
  std::map<std::string, int32_t> numbers;
  // The setters index these tables without a range check. The 13 texture ranges use numbers 1 to
  // 43 and the busy WAD holds 34 flats, so 256 entries are enough; more pictures than that need
  // larger tables.
  std::vector<int32_t> texturetranslation = std::vector<int32_t>(256);
  std::vector<int32_t> flattranslation = std::vector<int32_t>(256);

  int32_t TextureNumForName(std::string_view name) override { return FindTextureNumForName(name); }
  int32_t SafeTextureNumForName(std::string_view name) override { return FindTextureNumForName(name); }
  // The other two texture lookups end here too, so an unknown name gives -1 even from the safe
  // one.
  int32_t FindTextureNumForName(std::string_view name) override {
    auto it = numbers.find(std::string(name));
    return it == numbers.end() ? -1 : it->second;
  }
  std::string TextureNameForNum(int32_t) override { return "-"; }
  // A flat's number is its lump number, which is why FlatNumForLump hands its argument back.
  int32_t FlatNumForName(std::string_view name) override { return W_CheckNumForName(name); }
  int32_t FlatNumForLump(int32_t lump) override { return lump; }
  int32_t CustomColormapNumForName(std::string_view) override { return -1; }
  void SetTextureTranslation(int32_t num, int32_t picture) override {
    texturetranslation[static_cast<size_t>(num)] = picture;
  }
  void SetFlatTranslation(int32_t num, int32_t picture) override {
    flattranslation[static_cast<size_t>(num)] = picture;
  }
};

TBenchTextures textures;
std::vector<sector_t> sectors(1);
std::vector<side_t> sides(LINES);
std::vector<line_t> lines(LINES);

// Gives a range `count` consecutive numbers, with filler names between its two ends. Each call
// adds exactly `count` names, so the map's size plus one is the next free number: BLODGR1 to
// BLODGR4 take 1 to 4 with FILL3 = 2 and FILL4 = 3, and SLADRIP1 then starts at 5. A name used
// twice would break this count.
void AddRange(const char* first, const char* last, int32_t count) {
  const int32_t base = static_cast<int32_t>(textures.numbers.size()) + 1;
  textures.numbers[first] = base;
  textures.numbers[last] = base + count - 1;
  for (int32_t i = 2; i < count; i++) textures.numbers["FILL" + std::to_string(base + i)] = base + i - 1;
}

// The busy level's flats, or for the idle one an ANIMATED lump listing nothing.
void InstallPictures(bool busy) {
  const struct {
    const char *first, *last;
    int32_t count;
  } ranges[] = {{"BLODGR1", "BLODGR4", 4},   {"SLADRIP1", "SLADRIP3", 3}, {"BLODRIP1", "BLODRIP4", 4},
                {"FIREWALA", "FIREWALL", 3}, {"GSTFONT1", "GSTFONT3", 3}, {"FIRELAV3", "FIRELAVA", 2},
                {"FIREMAG1", "FIREMAG3", 3}, {"FIREBLU1", "FIREBLU2", 2}, {"ROCKRED1", "ROCKRED3", 3},
                {"BFALL1", "BFALL4", 4},     {"SFALL1", "SFALL4", 4},     {"WFALL1", "WFALL4", 4},
                {"DBRAIN1", "DBRAIN4", 4}};
  // The numbers outlive a set-up, so they are given out only the first time. The idle level keeps
  // them as well; what empties its range list is the ANIMATED lump below.
  if (textures.numbers.empty())
    for (const auto& r : ranges) AddRange(r.first, r.last, r.count);
  R_SetTextureNameProvider(&textures);

  TWadWriter wad;
  if (!busy) wad.AddData("ANIMATED", std::string(23, '\0').data(), 23);
  // Adds one-byte lumps in number order, padded with zeros to `digits`: RROCK with 5 and 2 becomes
  // RROCK05, while SLIME12 needs no padding. The ranges are found by name, so the contents do not
  // matter.
  auto flats = [&wad](const char* prefix, int32_t first, int32_t last, int32_t digits) {
    for (int32_t i = first; i <= last; i++) {
      std::string number = std::to_string(i);
      while (static_cast<int32_t>(number.size()) < digits) number = "0" + number;
      wad.AddData(prefix + number, "x", 1);
    }
  };
  if (busy) flats("NUKAGE", 1, 3, 1);
  if (busy) flats("FWATER", 1, 4, 1);
  if (busy) flats("SWATER", 1, 4, 1);
  if (busy) flats("LAVA", 1, 4, 1);
  if (busy) flats("BLOOD", 1, 3, 1);
  if (busy) flats("RROCK", 5, 8, 2);
  // These twelve flats hold three ranges of four. With the six flat ranges above and the 13
  // texture ranges they make the 22 that SetUpLevel checks for.
  if (busy) flats("SLIME", 1, 12, 2);
  // The process number keeps two benchmark runs at the same time from writing the same file.
  const std::string path = "/tmp/bench_mapeffects." + std::to_string(getpid()) + ".wad";
  if (!wad.SaveToFile(path)) std::abort();
  TDStringList files;
  files.Add(path);
  PrintHook = [](const std::string&) {};
  W_InitMultipleFiles(files);
  // Only after loading: an unlinked file stays readable through handles already open, but can't be
  // opened by name again.
  unlink(path.c_str());
}

// The level's lines, with or without the specials; the ranges stay loaded
// only for the busy level.
void SetUpLevel(bool busy) {
  // Set-up runs anew for each entry into the benchmark, but the zone is set up only once.
  static bool once = false;
  if (!once) {
    once = true;
    Z_Init();
  }
  InstallPictures(busy);
  for (int32_t i = 0; i < LINES; i++) {
    // Clearing lines and sides takes back what an earlier run changed, such as scrolled offsets,
    // so each run starts from the same level.
    std::memset(&lines[static_cast<size_t>(i)], 0, sizeof(line_t));
    std::memset(&sides[static_cast<size_t>(i)], 0, sizeof(side_t));
    line_t& l = lines[static_cast<size_t>(i)];
    l.sidenum[0] = i;
    l.sidenum[1] = -1;
    l.FrontSector = &sectors[0];
    // Odd lines get 48. Even ones get 273, 275 or 277, since i % 6 is then 0, 2 or 4.
    l.Special = busy ? static_cast<int16_t>(i % 2 ? 48 : 273 + i % 6) : 0;
    l.Tag = -1;
  }
  // The level's globals point into the vectors' storage, so the vectors must not be resized after
  // this.
  Sectors = sectors.data();
  NumSectors = 1;
  Sides = sides.data();
  NumSides = LINES;
  Lines = lines.data();
  NumLines = LINES;
  P_SpawnSpecials();
  P_InitPicAnims();
  // A wrong count means that the pictures or the ANIMATED lump were not taken up, and the timings
  // would compare the wrong levels.
  if (P_NumPicAnims() != (busy ? 22 : 0)) std::abort();
  // Each button sits on a line of its own, with the longest time an int32_t can hold so that none
  // runs out while measuring.
  if (busy)
    for (int32_t i = 0; i < MAXBUTTONS; i++) P_StartButton(&lines[static_cast<size_t>(i)], top, 1, 0x7FFFFFFF);
}

// Argument 1: the busy level, 0: the idle one.
void BM_UpdateSpecials(benchmark::State& state) {
  SetUpLevel(state.range(0) != 0);
  for (auto _ : state) {
    P_UpdateSpecials();
    // Moves the clock on one tic per call, so that whatever depends on leveltime changes as it
    // does in play.
    leveltime++;
  }
}
BENCHMARK(BM_UpdateSpecials)->Arg(1)->Arg(0);

}  // namespace
