// What both renderers' thing projections share in picking a thing's
// picture: the definition of a sprite number and the two warnings about a
// thing's sprite, each printed once per thing-type name.
#pragma once

#include <cstdint>

struct mobj_t;
struct spritedefinition_t;
struct spriteframedef_t;

// The frame of the thing's sprite to draw, TNT1's first frame standing in
// for a missing one (warned once per type). Nil when there is none: the
// developer error "R_ProjectSprite(): Sprite for \"%s\" is NULL.", or, with
// skipwithoutstandin, silently when TNT1 itself has no frames.
const spriteframedef_t* R_PickSpriteFrame(const mobj_t& thing, bool skipwithoutstandin);
// Nil outside the table (or before it is built).
const spritedefinition_t* R_SpriteDefinition(int32_t sprite);
// "R_ProjectSprite(): Sprite for \"%s\" is missing frame X." (X = 'A' + frame).
void R_WarnMissingFrame(int32_t type, int32_t frame);
// "R_ProjectSprite(): Sprite for \"%s\" has funny rotations."
void R_WarnFunnyRotations(int32_t type);
