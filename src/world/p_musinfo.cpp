/*
 * Keeps a table of music tracks by map and id, filled from the MUSINFO text, and runs the music
 * changers that use it. Each changer's action watches whether the console player is in its sector,
 * counts down while the player stays, and then looks its id up in the table and switches the
 * music. The table has to be filled before a lookup can succeed. The countdowns live apart from
 * it, so clearing one leaves the other.
 */
#include "world/p_musinfo.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/info_actions.h"
#include "world/p_customparams.h"
#include "world/p_levelinfo.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/p_thinglists.h"

namespace {

std::vector<musinfo_t> musinfos;

// What each music changer saw of the console player, by the changer's key.
// It only picks this node's music, so it stays out of the world: the console
// player differs from node to node.
struct changerwatch_t {
  bool onsector = false;
  int32_t countdown = -1;
};
// A changer's first look-up creates its entry with the defaults, off the sector and not counting.
std::map<uint32_t, changerwatch_t> watches;

// Longer text is cut to 8 characters; the zero fill supplies the terminator.
void CopyName(char (&dest)[MUSINFO_NAME_SIZE], std::string_view text) {
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, text.data(), std::min<size_t>(text.size(), MUSINFO_NAME_SIZE - 1));
}

// The name as an entry holds it: upper case, at most 8 characters, up to a zero.
std::string EntryName(std::string_view text) {
  // Applied on both adding and finding, so "map01" and "MAP01" meet.
  std::string name = UpperCaseAscii(text.substr(0, MUSINFO_NAME_SIZE - 1));
  name.resize(std::strlen(name.c_str()));
  return name;
}

// E?M? or MAP?? with digits in the places of the question marks.
bool IsMapName(std::string_view token) {
  const std::string t = UpperCaseAscii(token);
  if (t.size() == 4) return t[0] == 'E' && IsDigitChar(t[1]) && t[2] == 'M' && IsDigitChar(t[3]);
  if (t.size() == 5) return TextStartsWith("MAP", t) && IsDigitChar(t[3]) && IsDigitChar(t[4]);
  return false;
}

}  // namespace

void P_ClearMusInfo() { musinfos.clear(); }

int32_t P_MusInfoCount() { return static_cast<int32_t>(musinfos.size()); }

// An index outside the table throws std::out_of_range.
const musinfo_t& P_MusInfoEntry(int32_t index) { return musinfos.at(static_cast<size_t>(index)); }

void P_AddMusInfo(std::string_view map, int32_t id, std::string_view music) {
  const std::string mapname = EntryName(map);
  musinfo_t* entry = nullptr;
  for (musinfo_t& info : musinfos)
    if (info.id == id && mapname == info.mapname) entry = &info;
  if (!entry) {
    // The limit stops new entries only; a full table still takes replacements.
    if (P_MusInfoCount() >= MAXMUSINFO) {
      I_Warning("P_AddMusInfo(): %d music entries already, \"%s\" of map %s dropped\r\n", P_MusInfoCount(), music,
                mapname);
      return;
    }
    musinfos.push_back(musinfo_t{});
    // Taken after the push, which may move the whole table; references from P_MusInfoEntry do not
    // outlive it either.
    entry = &musinfos.back();
    CopyName(entry->mapname, mapname);
    entry->id = id;
  }
  CopyName(entry->musicname, music);
  // Resolved from the stored name, so after the cut to 8 characters.
  entry->musicnum = S_GetMusicNumForName(entry->musicname);
}

int32_t P_FindMusInfo(int32_t id, std::string_view map) {
  const std::string mapname = EntryName(map);
  for (const musinfo_t& info : musinfos)
    if (info.id == id && mapname == info.mapname) return info.musicnum;
  return -1;
}

// A map name holds for the id and name pairs after it, until the next map name.
void P_ParseMusInfo(std::string_view text) {
  TScriptEngine sc(text);
  std::string map;
  while (sc.GetString()) {
    const std::string token(sc.RawToken());
    if (IsMapName(token)) {
      map = token;
      continue;
    }
    if (map.empty()) {
      I_Warning("P_InitMusInfo(): Map name expected but token \"%s\" found\r\n", token);
      // Without a map no pair can be placed, so the rest of the text is given up.
      return;
    }
    const int32_t id = TextToIntDef(token, -1);
    // The name is read before the id is judged, so that a bad id takes its name along; otherwise
    // the name would be read as the next id.
    const bool named = sc.GetString();
    if (id < 0 || id > MAXMUSINFOID) {
      I_Warning("P_InitMusInfo(): Invalid music id \"%s\" found, expected number in range [%d, %d]\r\n", token, 0,
                MAXMUSINFOID);
      continue;  // its name goes with it
    }
    if (!named || sc.RawToken().empty()) return;
    P_AddMusInfo(map, id, sc.RawToken());
  }
}

void P_InitMusInfo() {
  const int32_t lump = W_CheckNumForName("MUSINFO");
  if (lump < 0) return;
  P_ParseMusInfo(W_TextLumpNum(lump));
}

void P_ClearMusicChangers() { watches.clear(); }

void A_MusicChanger(mobj_t* actor, player_t*, pspdef_t*) {
  // Null without a ship, which counts as being off the sector.
  const mobj_t* watched = players[consoleplayer].mo;
  const bool onsector = watched && actor->subsector &&
                        P_VisitSectorThings(actor->subsector->Sector, [watched](mobj_t* mo) { return mo == watched; });
  changerwatch_t& watch = watches[actor->key];
  const bool wason = watch.onsector;
  watch.onsector = onsector;
  if (!onsector) {
    watch.countdown = -1;
    return;
  }
  // The old value is kept before arming. On entry it is -1, so that call only sets 30; the next 30
  // calls count down to 0 and the one after switches the music.
  const int32_t countdown = watch.countdown;
  if (!wason) watch.countdown = MUSICCHANGER_WAIT;
  if (countdown > 0) {
    watch.countdown = countdown - 1;
    return;
  }
  if (countdown != 0) return;
  // Back to -1, so a stay switches once; the player must leave and return to arm it again.
  watch.countdown = -1;
  const int32_t id = P_GetMobjCustomParamValue(actor, "MUSINFOPARAM", 0);
  const std::string map = P_GetMapName(gameepisode, gamemap);
  // Id 0 means the level's own music and needs no table entry. A missing entry gives -1 and ends
  // the action below.
  const int32_t n = id == 0 ? S_LevelMusicNumber(gameepisode, gamemap) : P_FindMusInfo(id, map);
  // A level number past the table would be a fatal music change.
  if (n <= 0 || n >= S_MusicCount()) return;
  S_ChangeMusic(n, true);
  // The level's info takes the new track's name, so it agrees with what is playing.
  P_SetLevelInfoName(P_GetLevelInfo(map)->musicname, S_GetMusicName(n));
}
