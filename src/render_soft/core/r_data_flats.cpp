/*
 * Builds the table of flats and translates between flat numbers, names and lumps. R_InitFlatTable
 * gives each lump between the markers one record in directory order, so within that range a flat
 * number is the lump minus FirstFlatLump. Lumps from elsewhere are appended on request, which
 * never changes existing numbers. Each change is published to RendererLevelData, and drawing goes
 * through R_FlatLumpForNum.
 */
#include "render_soft/core/r_data_flats.h"

#include <deque>
#include <string>

#include "Base/i_error.h"
#include "render_soft/core/r_data_names.h"
#include "resources/w_wad.h"
#include "world/p_terrain.h"

int32_t FirstFlatLump = 0;
int32_t LastFlatLump = -1;
int32_t FlatCount = 0;
std::vector<flat_t*> FlatTable;

namespace {

// A deque, because appending to it leaves existing records where they are and the pointers in
// FlatTable stay valid.
std::deque<flat_t> flatrecords;

// Must follow every change to FlatTable, since adding an entry can move its storage and leave the
// published pointer stale.
void Publish() {
  RendererLevelData.FlatTable = FlatTable.empty() ? nullptr : FlatTable.data();
  RendererLevelData.FlatCount = FlatCount;
}

// A record for the lump, named as the directory names the flat's own lump.
int32_t AddFlat(const name8_t& name, int32_t lump) {
  flat_t& flat = flatrecords.emplace_back();
  flat.name = name;
  flat.terraintype = static_cast<uint8_t>(P_TerrainTypeForFlatName(char8tostring(name)));
  // A new flat shows itself until its translation is changed.
  flat.translation = FlatCount;
  flat.lump = lump;
  FlatTable.push_back(&flat);
  return FlatCount++;
}

int32_t AppendFlat(int32_t lump) {
  const int32_t flat = AddFlat(W_GetNameForNum(lump), lump);
  Publish();
  return flat;
}

// The last entry holding the lump; -1 for none.
int32_t LastFlatWithLump(int32_t lump) {
  // Searches from the end, so the newest record wins when several share a lump.
  for (int32_t i = FlatCount - 1; i >= 0; i--)
    if (FlatTable[i]->lump == lump) return i;
  return -1;
}

// The flat of a name: the markers' range first, then any lump (appended
// once); a name no lump has gives -1, or the "-NO-FLAT" flat with fallback.
int32_t FlatNumber(std::string_view name, bool fallback) {
  int32_t lump = W_CheckNumForNameRange(name, FirstFlatLump, LastFlatLump);
  // With FirstFlatLump 1000, lump 1005 is flat 5. The record's own lump may still be a newer one
  // of the same name.
  if (lump >= 0) return lump - FirstFlatLump;
  lump = W_CheckNumForName(name);
  if (lump < 0 && !fallback) return -1;
  if (lump < 0) lump = W_CheckNumForName("-NO-FLAT");
  // Reached with no lump only when fallback is set and "-NO-FLAT" is missing too.
  if (lump < 0) I_Error("R_FlatNumForName(): %s not found!", name);
  const int32_t flat = LastFlatWithLump(lump);
  return flat >= 0 ? flat : AppendFlat(lump);
}

}  // namespace

void R_InitFlatTable() {
  // Clears old records first, because numbering has to restart at 0 to match the lump range.
  R_FreeFlats();
  FirstFlatLump = W_GetFirstNumForName("F_START") + 1;
  const int32_t ffstart = W_CheckFirstNumForName("FF_START");
  // Takes the wider of the two marker pairs: with F_START at 600 and FF_START at 500 the range
  // begins at 501.
  if (ffstart >= 0 && ffstart + 1 < FirstFlatLump) FirstFlatLump = ffstart + 1;
  LastFlatLump = W_GetNumForName("F_END") - 1;
  const int32_t ffend = W_CheckNumForName("FF_END");
  if (ffend - 1 > LastFlatLump) LastFlatLump = ffend - 1;
  for (int32_t lump = FirstFlatLump; lump <= LastFlatLump; lump++) {
    const name8_t name = W_GetNameForNum(lump);
    // The flat is drawn from the newest lump of its name anywhere.
    const int32_t newest = W_CheckNumForName(char8tostring(name));
    // Repeated names still get a record each, since leaving one out would shift all later flat
    // numbers.
    AddFlat(name, newest >= 0 ? newest : lump);
  }
  Publish();
}

int32_t R_CheckFlatNumForName(std::string_view name) { return FlatNumber(name, false); }

int32_t R_FlatLumpForNum(int32_t flat) {
  if (flat < 0 || flat >= FlatCount) I_Error("R_FlatLumpForNum(): Invalid flat %d", flat);
  // The translation is followed for one step only, and both numbers are checked because it can be
  // changed from outside.
  const int32_t shown = FlatTable[flat]->translation;
  if (shown < 0 || shown >= FlatCount) I_Error("R_FlatLumpForNum(): Invalid flat %d", shown);
  return FlatTable[shown]->lump;
}

void R_FreeFlats() {
  FlatTable = {};
  flatrecords = {};
  FlatCount = 0;
  FirstFlatLump = 0;
  // Last below first makes the range empty.
  LastFlatLump = -1;
  Publish();
}

int32_t TRendererTextureNames::FlatNumForName(std::string_view name) { return FlatNumber(name, true); }

std::string TRendererTextureNames::FlatNameForNum(int32_t num) {
  return num >= 0 && num < FlatCount ? char8tostring(FlatTable[num]->name) : std::string();
}

int32_t TRendererTextureNames::FlatNumForLump(int32_t lump) {
  if (lump < 0 || lump >= W_NumLumps()) I_Error("R_FlatNumForLump(): Invalid lump = %d", lump);
  // Inside the range the number follows from the position alone, without searching the records.
  if (lump >= FirstFlatLump && lump <= LastFlatLump) return lump - FirstFlatLump;
  return AppendFlat(lump);
}
