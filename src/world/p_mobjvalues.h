// Small services over map-object values: the render-style parser, the
// gravity accessors and the damage of a missile.
#pragma once

#include <span>
#include <string_view>

#include "Base/d_types.h"
#include "world/p_mobjrecord.h"

// The render-style words, by style number; the patch system will build them.
extern const std::span<const char* const> RenderStyleWords;

// A number 0 to 3 is itself; "ADD"/"ADDITIVE" 2, "SUB"/"SUBTRACT"/"SUBTRACTIVE"
// 3, any case; otherwise the position in RenderStyleWords; anything else 0.
mobjrenderstyle_t ParseRenderStyle(std::string_view text);

// The sector's gravity factor (16.16; 1.0 unless changed).
fixed_t P_GetSectorGravity(const sector_t* sector);
// The gravity under the object times its own factor, rounded toward minus
// infinity.
fixed_t MObj_GetGravity(const mobj_t* mo);
// The type's Damage; its MissileAltDamage instead when the object has
// MF3_EX_USEALTDAMAGE, "g_vanillaplayerweapondamage" is on and no demo is
// played back or recorded. The key is local: network games do not send it.
int32_t MObj_GetDamage(const mobj_t* mo);
