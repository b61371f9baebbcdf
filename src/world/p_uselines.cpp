/*
 * Runs two path traces from the player's object, first over things and lines, then a shorter one
 * over lines alone. The visitors take the user from a file variable, which must be set before
 * tracing, and return true to let the trace go on or false to end it.
 */
#include "world/p_uselines.h"

#include "Base/m_defaults.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/p_aim.h"
#include "world/p_checkcontext.h"
#include "world/p_level.h"
#include "world/p_linegap.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_pathtrace.h"
#include "world/p_player.h"

void (*PS_EventUseLine)(mobj_t* mo, int32_t linenum, int32_t side) = nullptr;

namespace {

mobj_t* user = nullptr;

bool GapOpen(const line_t* line, bool with3dfloors) {
  P_LineGapSloped(line, with3dfloors);
  return GapRange > 0;
}

bool UseThingVisit(tracehit_t* hit) {
  if (hit->isline) return !hit->line->BackSector || GapOpen(hit->line, true);
  mobj_t* th = hit->mobj;
  if (th->health <= 0 || !(th->flags2_ex & MF2_EX_INTERACTIVE)) return true;
  const int32_t interact = mobjinfo[th->type].InteractState;
  if (interact <= 0) return true;
  // The heights must overlap, touching included: an object at z 0 and 40 high is still reached by
  // a user at z 40. The 64-bit sums cannot overflow.
  if (int64_t{th->z} + th->height < user->z || int64_t{user->z} + user->height < th->z) return true;
  th->target = user;
  P_SetMobjState(th, interact);
  return false;
}

bool UseLineVisit(tracehit_t* hit) {
  line_t* line = hit->line;
  const int32_t side = P_PointOnLineSide(user->x, user->y, *line);
  // The script event comes before the special and also fires on lines that have none.
  if ((line->flags & ML_SCRIPTTRIGGER) && !(user->flags2_ex & MF2_EX_DONTRUNSCRIPTS) && PS_EventUseLine)
    PS_EventUseLine(user, static_cast<int32_t>(line - Lines), side);
  if (line->Special) {
    P_UseSpecialLine(user, line, side);
    // A special ends the trace unless the line passes use on, a flag that compatibility mode
    // ignores.
    return (line->flags & ML_PASSUSE) && !compatibilitymode;
  }
  if (GapOpen(line, false)) return true;
  S_StartSoundName(user, "noway", false);
  return false;
}

// The trace's end the given number of units along the user's angle; the
// check context measures the gaps from the user to there.
void EndPoint(int32_t units, fixed_t& x2, fixed_t& y2) {
  P_PointAhead(user, user->angle, units, x2, y2);
  P_SetCheckContext(user, x2, y2);
}

}  // namespace

void P_UseLinesAhead(player_t* player) {
  user = player->mo;
  if (!user) return;
  const TShotCheckContext kept;
  fixed_t x2, y2;
  EndPoint(USETHINGRANGE, x2, y2);
  P_TracePath(user->x, user->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, UseThingVisit);
  // The interact state may have removed the user, whose position the second trace needs.
  if (P_MobjRemoved(user)) return;
  EndPoint(USELINERANGE, x2, y2);
  P_TracePath(user->x, user->y, x2, y2, PT_ADDLINES, UseLineVisit);
}
