/*
 * Reads picture animations from the ANIMDEFS text and plays them by redirecting a base picture to
 * the current frame. The definitions share one list of frames, each owning an unbroken run of it
 * by first and last index. Parsing also notes the pictures used in a flat list and a texture list,
 * which have their own create and free calls and are not cleared by a new parse. Each update
 * counts every definition down by one and steps those that run out.
 */
#include "world/p_animdefs.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_random.h"
#include "Base/sc_engine.h"
#include "Base/sc_tokens.h"
#include "resources/w_wad.h"
#include "world/r_texturenames.h"

namespace {

std::vector<animdef_t> animdefs;
std::vector<framedef_t> framedefs;
std::vector<int32_t> flatlist;
std::vector<int32_t> texturelist;

// The base picture of a definition, -1 when it does not exist.
int32_t BasePicture(bool istexture, const std::string& name) {
  if (istexture) {
    const int32_t num = R_FindTextureNumForName(name);
    // Texture 0 counts as missing, just as a negative number does.
    return num > 0 ? num : -1;
  }
  return W_CheckNumForName(name) >= 0 ? R_FlatNumForName(name) : -1;
}

void AddPicture(bool istexture, int32_t picture) { (istexture ? texturelist : flatlist).push_back(picture); }

// "tics t" or "rand min max" after a frame's number; false for any other word.
bool ReadDuration(TScriptEngine& sc, framedef_t& frame) {
  if (!sc.MustGetString()) return false;
  if (sc.MatchString("tics")) {
    if (!sc.MustGetInteger()) return false;
    frame.tics = std::max(sc.Number(), 1);
    return true;
  }
  if (sc.MatchString("rand")) {
    if (!sc.MustGetInteger()) return false;
    const int32_t min = sc.Number();
    if (!sc.MustGetInteger()) return false;
    const int32_t max = std::max(sc.Number(), min);
    frame.random = true;
    frame.min = min;
    // The number of possible waits with both ends included: 5 to 8 gives 4, and a remainder of 0
    // to 3 plus 5 covers them. As the maximum was raised to at least the minimum, this is never
    // below 1 and can serve as a divisor.
    frame.range = static_cast<int32_t>(std::min<int64_t>(int64_t{max} - min + 1, INT32_MAX));
    return true;
  }
  sc.ScriptErrorFmt("P_InitFTAnims(): Unknown animation type: %s\r\n", sc.CurrentToken());
  return false;
}

// The frames of one definition; stored only when it is kept.
void ReadFrames(TScriptEngine& sc, bool kept, animdef_t& def) {
  while (sc.GetString()) {
    if (!sc.MatchString("pic")) {
      // The word belongs to the next definition, so it goes back for P_ParseAnimDefs to read.
      sc.UnGet();
      return;
    }
    if (!sc.MustGetInteger()) return;
    // Frames count from 1 relative to the base: with base picture 120, pic 1 is 120 itself and pic
    // 3 is 122.
    const auto picture = static_cast<int32_t>(int64_t{def.basepic} + sc.Number() - 1);
    framedef_t frame{picture, 1, false, 0, 1};
    // The duration is read even for a definition that is dropped, so that the reader moves past
    // it.
    if (!ReadDuration(sc, frame) || !kept) continue;
    if (static_cast<int32_t>(framedefs.size()) == MAXFRAMEDEFS)
      I_Error("P_InitFTAnims(): too many FrameDefs (%d).", MAXFRAMEDEFS + 1);
    framedefs.push_back(frame);
    AddPicture(def.istexture, frame.picture);
  }
}

void ReadDefinition(TScriptEngine& sc, bool istexture) {
  if (!sc.MustGetString()) return;
  animdef_t def{istexture, BasePicture(istexture, sc.CurrentToken()), 1, 0, 0, 0};
  const bool kept = def.basepic >= 0;
  // A missing base picture is no error: its frames are read and thrown away, and the text after
  // them still parses.
  if (kept) {
    if (static_cast<int32_t>(animdefs.size()) == MAXANIMDEFS)
      I_Error("P_InitFTAnims(): too many AnimDefs (%d).", MAXANIMDEFS + 1);
    AddPicture(istexture, def.basepic);
  }
  // The index that the next stored frame will get. It must be taken before ReadFrames, and the
  // last index after it.
  def.firstframe = static_cast<int32_t>(framedefs.size());
  ReadFrames(sc, kept, def);
  if (!kept) return;
  def.lastframe = static_cast<int32_t>(framedefs.size()) - 1;
  if (def.lastframe - def.firstframe + 1 < 2) I_Error("P_InitFTAnims(): AnimDef has framecount < 2.");
  // The first update steps from the last frame onto the first.
  def.currentframe = def.lastframe;
  def.tics = 1;
  animdefs.push_back(def);
}

int32_t At(const std::vector<int32_t>& list, int32_t index) {
  // An index outside the list gives 0 instead of failing.
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

}  // namespace

void P_CreateAnimDefLists() {
  flatlist.clear();
  texturelist.clear();
}

void P_FreeAnimDefLists() {
  flatlist = {};
  texturelist = {};
}

int32_t P_NumAnimDefFlats() { return static_cast<int32_t>(flatlist.size()); }
int32_t P_AnimDefFlat(int32_t index) { return At(flatlist, index); }
int32_t P_NumAnimDefTextures() { return static_cast<int32_t>(texturelist.size()); }
int32_t P_AnimDefTexture(int32_t index) { return At(texturelist, index); }

void P_ParseAnimDefs(std::string_view text) {
  // Old definitions go first, since their frame indexes point into the list cleared next.
  animdefs.clear();
  framedefs.clear();
  TScriptEngine sc(SC_RemoveComments(text));
  while (sc.GetString()) {
    if (sc.MatchString("flat")) ReadDefinition(sc, false);
    else if (sc.MatchString("texture")) ReadDefinition(sc, true);
    else sc.ScriptErrorFmt("P_InitFTAnims(): Unknown animation type: %s\r\n", sc.CurrentToken());
  }
}

void P_InitAnimDefs() {
  const int32_t lump = W_CheckNumForName("ANIMDEFS");
  if (lump < 0) {
    // Without the lump the definitions of an earlier load must not stay active.
    animdefs.clear();
    framedefs.clear();
    return;
  }
  P_ParseAnimDefs(W_TextLumpNum(lump));
}

int32_t P_NumAnimDefs() { return static_cast<int32_t>(animdefs.size()); }
// Unlike the picture lists, a bad index here throws, as at() checks the range.
const animdef_t& P_AnimDef(int32_t index) { return animdefs.at(static_cast<size_t>(index)); }
const framedef_t& P_FrameDef(int32_t index) { return framedefs.at(static_cast<size_t>(index)); }

void P_UpdateAnimDefs() {
  for (animdef_t& def : animdefs) {
    if (--def.tics > 0) continue;
    // Wraps within the definition's own run: frames 4 to 6 play as 4, 5, 6 and 4 again.
    def.currentframe = def.currentframe == def.lastframe ? def.firstframe : def.currentframe + 1;
    const framedef_t& frame = framedefs[static_cast<size_t>(def.currentframe)];
    // A random wait is drawn anew at every step and held to at least 1, as the minimum in the text
    // may be 0 or negative.
    def.tics = frame.random ? std::max(P_Random() % frame.range + frame.min, 1) : frame.tics;
    // The redirect is always set on the base picture, so whatever uses that number shows the new
    // frame without being changed itself.
    if (def.istexture) R_SetTextureTranslation(def.basepic, frame.picture);
    else R_SetFlatTranslation(def.basepic, frame.picture);
  }
}
