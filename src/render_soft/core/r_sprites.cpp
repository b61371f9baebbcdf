/*
 * Builds the table of sprite frames from the names of the sprite lumps. For each sprite
 * R_InitSprites clears the work frames, ScanLumps passes matching lumps to R_InstallSpriteLump,
 * and FinishSprite checks the result and copies it to the zone. The work frames, maxframe and
 * spritename are shared by these steps and hold one sprite at a time, so that order must stay.
 * Lump numbers are stored relative to FirstSpriteLump.
 */
#include "render_soft/core/r_sprites.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_minusonecolumns.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_spritesort.h"
#include "render_soft/core/r_vissprites.h"
#include "resources/w_wad.h"
#include "world/info.h"

spritedefinition_t* SpriteDefinitions = nullptr;
int32_t SpriteDefinitionCount = 0;
std::unique_ptr<TDStringList> SpriteMissingFrameNames;
std::unique_ptr<TDStringList> SpriteFunnyRotationNames;

namespace {

// One past the highest rotation a letter can give, 'W' = 32, so it cannot be mistaken for a real
// one.
constexpr int32_t kBadRotation = 33;

// The frames of the sprite being built.
spriteframedef_t work[MAXSPRITEFRAMES];
// The highest frame installed for the current sprite, or -1 while it has none.
int32_t maxframe = -1;
std::string spritename;

// The first character sits in the lowest byte: 0x31544E54 reads "TNT1".
std::string NameOf(uint32_t packed) {
  std::string name(4, '\0');
  for (int32_t i = 0; i < 4; i++) name[i] = static_cast<char>(packed >> (8 * i));
  return name;
}

std::string FrameLetter(int32_t frame) { return std::string(1, static_cast<char>('A' + frame)); }

// Digits give 0 to 9 and letters go on from 'A' = 10 to 'W' = 32; lower case is not accepted.
int32_t RotationOf(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'W') return c - 'A' + 10;
  return kBadRotation;
}

std::string RotationLetter(int32_t rotation) {
  return std::string(1, static_cast<char>(rotation < 10 ? '0' + rotation : 'A' + rotation - 10));
}

void ResetWork() {
  for (spriteframedef_t& frame : work) {
    // -1 means that no lump has been seen, which differs from 0, a frame with one picture for all
    // directions.
    frame.rotate = -1;
    std::fill(std::begin(frame.lump), std::end(frame.lump), -1);
    std::fill(std::begin(frame.flip), std::end(frame.flip), uint8_t{0});
  }
  maxframe = -1;
}

// The frame blocks go first, since the pointers to them lie in the table freed after them.
void FreeDefinitions() {
  if (SpriteDefinitions) {
    for (int32_t i = 0; i < SpriteDefinitionCount; i++)
      if (SpriteDefinitions[i].frames) Z_Free(SpriteDefinitions[i].frames);
    Z_Free(SpriteDefinitions);
  }
  SpriteDefinitionCount = 0;
}

bool UseNewestLumps() { return R_RenderHooks.ExternalFilesAdded && R_RenderHooks.ExternalFilesAdded(); }

// Every lump of the sprite, the second frame of a lump's name included.
void ScanLumps(uint32_t packed) {
  const bool newest = UseNewestLumps();
  for (int32_t lump = FirstSpriteLump; lump <= LastSpriteLump; lump++) {
    const size_t index = static_cast<size_t>(lump - FirstSpriteLump);
    // Lumps in the range that are not marked as present are passed over, as are those past the end
    // of the marks.
    if (index >= SpriteLumpPresent.size() || !SpriteLumpPresent[index]) continue;
    const name8_t name = W_GetNameForNum(lump);
    // The four bytes are compared as one number, in the same packing as the sprite names.
    uint32_t first4;
    std::memcpy(&first4, name.c, 4);
    if (first4 != packed) continue;
    // With added files the name is looked up again, so that a newer lump of the same name takes
    // the place of this one.
    const int32_t installed = newest ? W_GetNumForName(char8tostring(name)) : lump;
    R_InstallSpriteLump(installed, name.c[4] - 'A', RotationOf(name.c[5]), false);
    // A name ending in A2A8 serves frame A twice: as rotation 2, and mirrored as rotation 8.
    if (name.c[6]) R_InstallSpriteLump(lump, name.c[6] - 'A', RotationOf(name.c[7]), true);
  }
}

// The slots each rotate kind must fill.
int32_t SlotsNeeded(int32_t rotate) { return rotate == 1 ? 8 : rotate == 2 ? 16 : rotate == 3 ? 32 : 0; }

void FinishSprite(spritedefinition_t& definition) {
  if (maxframe < 0) return;
  for (int32_t f = 0; f <= maxframe; f++) {
    const spriteframedef_t& frame = work[f];
    // A gap between frames only warns and keeps -1 in its slots, while a frame with some of its
    // rotations missing is fatal.
    if (frame.rotate == -1)
      I_Warning("R_InitSprites(): No patches found for %s frame %s\r\n", spritename, FrameLetter(f));
    for (int32_t slot = 0; slot < SlotsNeeded(frame.rotate); slot++)
      if (frame.lump[slot] == -1)
        I_Error("R_InitSprites(): Sprite %s frame %s is missing rotations", spritename, FrameLetter(f));
  }
  definition.numframes = maxframe + 1;
  const int32_t bytes = definition.numframes * static_cast<int32_t>(sizeof(spriteframedef_t));
  definition.frames = static_cast<spriteframedef_t*>(Z_Malloc(bytes, ZONE_STATIC, nullptr));
  std::memcpy(definition.frames, work, static_cast<size_t>(bytes));
}

}  // namespace

void R_InitSpriteSystem() {
  R_FillMinusOneColumns();
  // Fresh lists forget the names already warned about, so after a new set-up each warning can
  // appear once more.
  SpriteMissingFrameNames = std::make_unique<TDStringList>();
  SpriteFunnyRotationNames = std::make_unique<TDStringList>();
  R_InitSprites(sprnames);
  R_FreeVisSpriteSortArrays();
}

// The list of names ends with a 0 entry; a null or empty list leaves no definitions.
void R_InitSprites(const uint32_t* names) {
  FreeDefinitions();
  int32_t count = 0;
  while (names && names[count]) count++;
  if (count == 0) return;
  const int32_t bytes = count * static_cast<int32_t>(sizeof(spritedefinition_t));
  // The table's address arrives through the owner argument, which is why the result is not used.
  Z_Malloc(bytes, ZONE_STATIC, &SpriteDefinitions);
  // Zeroed frame pointers let FreeDefinitions skip the sprites that got no lumps.
  std::memset(SpriteDefinitions, 0, static_cast<size_t>(bytes));
  SpriteDefinitionCount = count;
  for (int32_t i = 0; i < count; i++) {
    ResetWork();
    spritename = NameOf(names[i]);
    ScanLumps(names[i]);
    FinishSprite(SpriteDefinitions[i]);
  }
}

void R_InstallSpriteLump(int32_t lump, int32_t frame, int32_t rotation, bool flipped) {
  // Rotation may equal the maximum because rotations 1 and up are stored one slot lower. A bad
  // name is reported and skipped before it can raise maxframe.
  if (frame < 0 || frame >= MAXSPRITEFRAMES || rotation < 0 || rotation > MAXSPRITEROTATIONS) {
    I_DevParmError("R_InstallSpriteLump(): Bad frame characters in lump %d (frame = %d, rotation = %d)\r\n", lump,
                   frame, rotation);
    return;
  }
  maxframe = std::max(maxframe, frame);
  spriteframedef_t& def = work[frame];
  const int32_t relative = lump - FirstSpriteLump;
  const uint8_t flip = flipped ? 1 : 0;
  if (rotation == 0) {
    if (def.rotate == 0)
      I_DevParmWarning("R_InitSprites(): Sprite %s frame %s has multip rot=0 lump\r\n", spritename,
                       FrameLetter(frame));
    else if (def.rotate >= 1)
      I_DevParmWarning("R_InitSprites(): Sprite %s frame %s has rotations and a rot=0 lump\r\n", spritename,
                       FrameLetter(frame));
    def.rotate = 0;
    // One picture fills the first eight slots, so code that reads those slots directly, as
    // R_PrecacheSpriteLumps does, finds it in each.
    std::fill(def.lump, def.lump + 8, relative);
    std::fill(def.flip, def.flip + 8, flip);
    return;
  }
  if (def.rotate == 0)
    I_DevParmWarning("R_InitSprites(): Sprite %s frame %s has rotations and a rot=0 lump\r\n", spritename,
                     FrameLetter(frame));
  // Rotate only grows: a 16-rotation lump after 8-rotation ones widens the
  // frame, never the other way round.
  const int32_t kind = rotation <= 8 ? 1 : rotation <= 16 ? 2 : 3;
  // The -1 of a fresh frame is below every kind, so its first lump sets the kind; a frame already
  // at 0 stays at 0.
  if (def.rotate != 0 && def.rotate < kind) def.rotate = kind;
  const int32_t slot = rotation - 1;
  // This only warns: the later lump replaces the earlier one in the slot.
  if (def.lump[slot] != -1)
    I_DevParmWarning("R_InitSprites(): Sprite %s : %s : %s has two lumps mapped to it\r\n", spritename,
                     FrameLetter(frame), RotationLetter(rotation));
  def.lump[slot] = relative;
  def.flip[slot] = flip;
}

// Frames handed out by R_PickSpriteFrame are invalid after this.
void R_ShutDownSprites() {
  FreeDefinitions();
  R_FreeVisSprites();
  R_FreeVisSpriteSortArrays();
  SpriteMissingFrameNames.reset();
  SpriteFunnyRotationNames.reset();
}

// Loads the pictures in the first eight slots of each frame and returns the sum of their lump
// lengths, or 0 for a sprite outside the table. The ZONE_CACHE tag leaves them purgeable, so
// loading ahead does not pin memory.
int64_t R_PrecacheSpriteLumps(int32_t sprite) {
  if (!SpriteDefinitions || sprite < 0 || sprite >= SpriteDefinitionCount) return 0;
  const spritedefinition_t& definition = SpriteDefinitions[sprite];
  int64_t bytes = 0;
  for (int32_t f = 0; f < definition.numframes; f++)
    for (int32_t slot = 0; slot < 8; slot++) {
      // A frame without pictures keeps -1 in every slot.
      const int32_t relative = definition.frames[f].lump[slot];
      if (relative < 0) continue;
      W_CacheLumpNum(FirstSpriteLump + relative, ZONE_CACHE);
      bytes += W_LumpLength(FirstSpriteLump + relative);
    }
  return bytes;
}
