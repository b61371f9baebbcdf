// Picture animations.
#pragma once

// Start-up: the ANIMATED lump's animations. Nothing yet.
void P_InitPicAnims();
// The two picture lists the ANIMDEFS animations are built on; made before
// P_InitAnimDefs, freed at shut-down. Nothing yet.
void P_CreateAnimDefLists();
void P_FreeAnimDefLists();
// Start-up: reads the ANIMDEFS lumps. Nothing yet.
void P_InitAnimDefs();

// Advances the picture animations of the animation definitions, once per tic. Nothing yet.
void P_UpdateAnimDefs();
