// Sprite definitions: the frames and rotations of each sprite name, built
// once at start-up from the lumps between the sprite markers and looked up by
// the projection of things.
#pragma once

#include <cstdint>
#include <memory>

class TDStringList;

constexpr int32_t MAXSPRITEFRAMES = 29;  // frame letters 'A' to ']'
constexpr int32_t MAXSPRITEROTATIONS = 32;

struct spriteframedef_t {
  // -1 no lump seen, 0 one picture for every angle, 1/2/3 for 8/16/32
  // rotations.
  int32_t rotate;
  // Relative to FirstSpriteLump; -1 none.
  int32_t lump[MAXSPRITEROTATIONS];
  // 1 where the slot's picture is drawn mirrored.
  uint8_t flip[MAXSPRITEROTATIONS];
};

struct spritedefinition_t {
  int32_t numframes;  // 0: the sprite has no frames
  spriteframedef_t* frames;
};

// One record per sprite name in name order: a static zone block (nil once
// the zone freed it), with a static block of frames per sprite.
extern spritedefinition_t* SpriteDefinitions;
extern int32_t SpriteDefinitionCount;

// Thing-type names whose "missing frame" and "funny rotations" warnings were
// printed, so each is printed once; created by R_InitSpriteSystem.
extern std::unique_ptr<TDStringList> SpriteMissingFrameNames;
extern std::unique_ptr<TDStringList> SpriteFunnyRotationNames;

// The start-up step P_Init calls: the -1 columns, the warning lists, the
// definitions of every name of sprnames, and empty sort work arrays.
void R_InitSpriteSystem();
// Builds the definitions for the packed names up to the 0 word.
void R_InitSprites(const uint32_t* names);
// Records one picture of the sprite being built; lump is a lump number.
void R_InstallSpriteLump(int32_t lump, int32_t frame, int32_t rotation, bool flipped);
// Frees the vissprite list, the sort work arrays and the warning lists.
void R_ShutDownSprites();

// Loads the 8 first rotation lumps of every frame of the sprite (purgeable)
// and returns their bytes.
int64_t R_PrecacheSpriteLumps(int32_t sprite);
