/*
 * Builds the default level names at program start and formats level times. HU_LevelName reads the
 * table at the time of the call, so a replaced entry shows from then on.
 */
#include "game/hu_levelnames.h"

#include "Base/i_clock.h"
#include "Base/m_format.h"

const char* const episodenames[HU_NAMEDEPISODES] = {"Frontier", "Nebula", "Homeworld"};

namespace {

constexpr int32_t NAMEDMAPS = 9;
constexpr int32_t LASTNAMEDEPISODE = 5;

std::string DefaultName(int32_t episode, int32_t map) {
  const std::string prefix =
      episode <= HU_NAMEDEPISODES ? episodenames[episode - 1] : FormatText("Episode %d", episode);
  if (map == NAMEDMAPS) return prefix + ": Secret Mission";
  return FormatText("%s: Mission %d", prefix, map);
}

}  // namespace

// Entries run by episode, then map: episode 2, map 3 is entry (2 - 1) * 9 + 3 - 1 = 11, "Nebula:
// Mission 3".
std::array<std::string, HU_PATCHEPISODES * HU_PATCHMAPS> hu_levelnames = [] {
  std::array<std::string, HU_PATCHEPISODES * HU_PATCHMAPS> names;
  for (int32_t e = 1; e <= HU_PATCHEPISODES; e++)
    for (int32_t m = 1; m <= HU_PATCHMAPS; m++) names[static_cast<size_t>((e - 1) * HU_PATCHMAPS + m - 1)] = DefaultName(e, m);
  return names;
}();

std::string HU_LevelName(int32_t episode, int32_t map) {
  if (episode < 1 || episode > LASTNAMEDEPISODE || map < 1 || map > NAMEDMAPS)
    return FormatText("E%dM%d", episode, map);
  // Episode 5 lies beyond the table's four episodes, so it must be answered before the lookup.
  if (episode == LASTNAMEDEPISODE) return "NEWLEVEL";
  return hu_levelnames[static_cast<size_t>((episode - 1) * HU_PATCHMAPS + map - 1)];
}

// 130375 tics are 3725 seconds, shown as 01:02:05; the hours are not wrapped.
std::string HU_ClockText(int32_t tics) {
  const int32_t hours = tics / (TICRATE * 3600);
  const int32_t minutes = tics / (TICRATE * 60) % 60;
  const int32_t seconds = tics / TICRATE % 60;
  return FormatText("%.2d:%.2d:%.2d", hours, minutes, seconds);
}

std::string HU_LevelTimeText(int32_t tics) { return "Time: " + HU_ClockText(tics); }
