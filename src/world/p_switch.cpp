/*
 * Flips wall switch textures and turns reusable ones back after a while. P_InitSwitchList fills a
 * flat list of texture pairs, from a lump if there is one, else from the built-in table.
 * P_ChangeSwitchTexture looks a line's front side up in that list, swaps the matching texture and,
 * for a reusable line, takes a slot in buttonlist. P_UpdateButtons counts the slots down and
 * restores the old textures. The list must be built before lines are used.
 */
#include "world/p_switch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "resources/m_lebytes.h"
#include "resources/w_wad.h"
#include "sound/s_sound.h"
#include "world/p_level.h"
#include "world/p_lumpbytes.h"
#include "world/p_maprecords.h"
#include "world/r_texturenames.h"

// A slot is free while its btimer is 0.
button_t buttonlist[MAXBUTTONS];

namespace {

// Two name fields of 9 bytes and a 16-bit episode: 9 + 9 + 2 = 20.
constexpr int32_t SWITCH_RECORD = 20;
constexpr int32_t NAME_FIELD = 9;
constexpr int32_t SOUND_SWITCHON = 23;
constexpr int32_t SOUND_EXITSWITCH = 24;
constexpr int32_t EXIT_SPECIAL = 11;
constexpr int32_t LAST_EPISODE = 2;

struct switchdef_t {
  std::string off, on;
  int32_t episode;
};

const switchdef_t BUILTIN_SWITCHES[] = {
    {"SW1BRCOM", "SW2BRCOM", 1}, {"SW1BRN1", "SW2BRN1", 1},   {"SW1BRN2", "SW2BRN2", 1},
    {"SW1BRNGN", "SW2BRNGN", 1}, {"SW1BROWN", "SW2BROWN", 1}, {"SW1COMM", "SW2COMM", 1},
    {"SW1COMP", "SW2COMP", 1},   {"SW1DIRT", "SW2DIRT", 1},   {"SW1EXIT", "SW2EXIT", 1},
    {"SW1GRAY", "SW2GRAY", 1},   {"SW1GRAY1", "SW2GRAY1", 1}, {"SW1METAL", "SW2METAL", 1},
    {"SW1PIPE", "SW2PIPE", 1},   {"SW1SLAD", "SW2SLAD", 1},   {"SW1STARG", "SW2STARG", 1},
    {"SW1STON1", "SW2STON1", 1}, {"SW1STON2", "SW2STON2", 1}, {"SW1STONE", "SW2STONE", 1},
    {"SW1STRTN", "SW2STRTN", 1}, {"SW1BLUE", "SW2BLUE", 2},   {"SW1CMT", "SW2CMT", 2},
    {"SW1GARG", "SW2GARG", 2},   {"SW1GSTON", "SW2GSTON", 2}, {"SW1HOT", "SW2HOT", 2},
    {"SW1LION", "SW2LION", 2},   {"SW1SATYR", "SW2SATYR", 2}, {"SW1SKIN", "SW2SKIN", 2},
    {"SW1VINE", "SW2VINE", 2},   {"SW1WOOD", "SW2WOOD", 2},   {"SW1PANEL", "SW2PANEL", 3},
    {"SW1ROCK", "SW2ROCK", 3},   {"SW1MET2", "SW2MET2", 3},   {"SW1WDMET", "SW2WDMET", 3},
    {"SW1BRIK", "SW2BRIK", 3},   {"SW1MOD1", "SW2MOD1", 3},   {"SW1ZIM", "SW2ZIM", 3},
    {"SW1STON6", "SW2STON6", 3}, {"SW1TEK", "SW2TEK", 3},     {"SW1MARB", "SW2MARB", 3},
    {"SW1SKULL", "SW2SKULL", 3},
};

// Off and on textures alternate, off at even places. The partner of place i is therefore i ^ 1: 4
// and 5 lead to each other.
std::vector<int32_t> switchlist;

// The lump's whole records up to the end record; the end comes with the
// lump's last byte too.
std::vector<switchdef_t> LumpSwitches(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, SWITCH_RECORD);
  std::vector<switchdef_t> defs;
  for (int32_t i = 0; i < records.count; i++) {
    const uint8_t* record = records.At(i);
    switchdef_t def{P_RecordName(record), P_RecordName(record + NAME_FIELD),
                    static_cast<int16_t>(GetLE16(record + 2 * NAME_FIELD))};
    if (def.off.empty() || def.on.empty() || def.episode == -1) break;
    defs.push_back(def);
  }
  return defs;
}

// Texture 0 ("-") is no texture: a side without one would match it.
int32_t SwitchTextureNum(const std::string& name) {
  const int32_t num = R_FindTextureNumForName(name);
  // The warning is for developers only; the caller drops the pair in either case.
  if (num <= 0 && devparm) I_Warning("P_InitSwitchList(): Unknown texture \"%s\"\r\n", name);
  return num;
}

int16_t* SideTexture(side_t& side, bwhere_e where) {
  switch (where) {
    case top:
      return &side.TopTexture;
    case middle:
      return &side.MiddleTexture;
    default:
      return &side.BottomTexture;
  }
}

}  // namespace

void P_InitSwitchList() {
  switchlist.clear();
  const int32_t lump = W_CheckNumForName("SWITCHES");
  const std::vector<switchdef_t> defs =
      lump >= 0 ? LumpSwitches(lump) : std::vector<switchdef_t>(std::begin(BUILTIN_SWITCHES), std::end(BUILTIN_SWITCHES));
  for (const switchdef_t& def : defs) {
    // Definitions for a later episode than 2 are left out, which skips the last group of the
    // built-in table.
    if (def.episode > LAST_EPISODE) continue;
    const int32_t off = SwitchTextureNum(def.off);
    const int32_t on = SwitchTextureNum(def.on);
    // Both or neither: a lone entry would shift the later pairs and break the i ^ 1 lookup.
    if (off <= 0 || on <= 0) continue;
    switchlist.push_back(off);
    switchlist.push_back(on);
  }
}

int32_t P_NumSwitchPairs() { return static_cast<int32_t>(switchlist.size() / 2); }

int32_t P_SwitchTexture(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < switchlist.size() ? switchlist[static_cast<size_t>(index)] : -1;
}

void P_ChangeSwitchTexture(line_t* line, bool useAgain) {
  // Chosen before the special is cleared, or an exit line could no longer be told apart.
  const int32_t sound = line->Special == EXIT_SPECIAL ? SOUND_EXITSWITCH : SOUND_SWITCHON;
  // A line for single use loses its special even if no switch texture is found on it.
  if (!useAgain) line->Special = 0;
  if (line->sidenum[0] == -1) return;
  side_t& side = Sides[line->sidenum[0]];
  // The first match ends the search, so one press changes one texture. List order comes before
  // wall position: an earlier entry on the bottom beats a later one on the top.
  for (size_t i = 0; i < switchlist.size(); i++) {
    for (bwhere_e where : {top, middle, bottom}) {
      int16_t* texture = SideTexture(side, where);
      if (*texture != switchlist[i]) continue;
      if (line->FrontSector) S_StartSound(&line->FrontSector->soundorg, sound, false);
      *texture = static_cast<int16_t>(switchlist[i ^ 1]);
      // Hands over the texture from before the flip, which is what the button puts back.
      if (useAgain) P_StartButton(line, where, switchlist[i], BUTTONTIME);
      return;
    }
  }
}

// A line whose button is still running keeps that button with its old texture and time. Otherwise
// the first free slot is taken, and running out of slots is an error.
void P_StartButton(line_t* line, bwhere_e where, int32_t texture, int32_t tics) {
  for (const button_t& b : buttonlist)
    if (b.btimer && b.line == line) return;
  for (button_t& b : buttonlist) {
    if (b.btimer) continue;
    b = {line, where, texture, tics, line->FrontSector ? &line->FrontSector->soundorg : nullptr};
    return;
  }
  I_Error("P_StartButton(): no button slots left!");
}

// Buttons point at lines and sound origins of the current map, so they must not outlive it.
void P_ClearButtons() { std::fill(std::begin(buttonlist), std::end(buttonlist), button_t{}); }

void P_UpdateButtons() {
  for (button_t& b : buttonlist) {
    // Skips free slots and those with time left; the rest runs once, on the tic the count reaches
    // 0. A button started with 3 tics reverts at the third update.
    if (!b.btimer || --b.btimer) continue;
    if (b.line->sidenum[0] != -1)
      *SideTexture(Sides[b.line->sidenum[0]], b.where) = static_cast<int16_t>(b.btexture);
    S_StartSound(b.soundorg, SOUND_SWITCHON, false);
    // Frees the slot for P_StartButton and drops its pointers.
    b = button_t{};
  }
}
