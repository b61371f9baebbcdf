// What both renderers' thing projections share in picking a thing's
// picture: the definition of a sprite number and the two warnings about a
// thing's sprite, each printed once per thing-type name.
#pragma once

#include <cstdint>

struct spritedefinition_t;

// Nil outside the table (or before it is built).
const spritedefinition_t* R_SpriteDefinition(int32_t sprite);
// "R_ProjectSprite(): Sprite for \"%s\" is missing frame X." (X = 'A' + frame).
void R_WarnMissingFrame(int32_t type, int32_t frame);
// "R_ProjectSprite(): Sprite for \"%s\" has funny rotations."
void R_WarnFunnyRotations(int32_t type);
