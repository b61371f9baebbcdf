/*
 * Finds the frame to draw for a thing and falls back on frame 0 of SPR_TNT1. The two warnings
 * remember thing names in lists that R_InitSpriteSystem creates, and without a list they print
 * nothing.
 */
#include "render_soft/core/r_spritepick.h"

#include <string>

#include "Base/i_error.h"
#include "Base/m_format.h"
#include "Base/m_stringlist.h"
#include "render_soft/core/r_sprites.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjrecord.h"

namespace {

void WarnOnce(TDStringList* names, const std::string& name, const std::string& text) {
  if (!names || names->IndexOf(name) >= 0) return;
  names->Add(name);
  I_WarningText(text);
}

}  // namespace

// The pointer leads into the table that R_InitSprites frees and rebuilds, so it must not be kept
// across that call.
const spritedefinition_t* R_SpriteDefinition(int32_t sprite) {
  if (!SpriteDefinitions || sprite < 0 || sprite >= SpriteDefinitionCount) return nullptr;
  return &SpriteDefinitions[sprite];
}

void R_WarnMissingFrame(int32_t type, int32_t frame) {
  const std::string name = Info_GetMobjName(type);
  WarnOnce(SpriteMissingFrameNames.get(), name,
           FormatText("R_ProjectSprite(): Sprite for \"%s\" is missing frame ", name.c_str()) +
               static_cast<char>('A' + frame) + ".\r\n");
}

void R_WarnFunnyRotations(int32_t type) {
  const std::string name = Info_GetMobjName(type);
  WarnOnce(SpriteFunnyRotationNames.get(), name,
           FormatText("R_ProjectSprite(): Sprite for \"%s\" has funny rotations.\r\n", name.c_str()));
}

const spriteframedef_t* R_PickSpriteFrame(const mobj_t& thing, bool skipwithoutstandin) {
  const spritedefinition_t* def = R_SpriteDefinition(thing.sprite);
  // The bits outside the mask are flags, not part of the frame number.
  int32_t frame = thing.frame & FF_FRAMEMASK;
  if (!def || def->numframes == 0 || frame >= def->numframes) {
    if (def && def->numframes > 0) R_WarnMissingFrame(thing.type, frame);
    def = R_SpriteDefinition(SPR_TNT1);
    frame = 0;
    if (skipwithoutstandin && (!def || def->numframes == 0)) return nullptr;
  }
  // Without skipwithoutstandin an empty TNT1 ends up here, as frame 0 is not below numframes 0.
  if (!def || !def->frames || frame >= def->numframes) {
    I_DevParmError("R_ProjectSprite(): Sprite for \"%s\" is NULL.\r\n", Info_GetMobjName(thing.type).c_str());
    return nullptr;
  }
  return &def->frames[frame];
}
