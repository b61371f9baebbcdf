/*
 * Carries out one tic of a ship's movement from the player's command. P_FlyPlayer either hands the
 * tic to a running scripted flight, or turns the ship, adds thrust, applies drag and then settles
 * look, climb and roll. The order matters: the climb is worked out from the horizontal momentum
 * left after thrust and drag, and from the look just updated. Only momentum and angles are written
 * here, never the position. Products go through 64 bits and are cut back to 32, so large momenta
 * wrap instead of overflowing.
 */
#include <cstdlib>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/info.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/r_geometry.h"

namespace {

// Sectors whose special carries this bit apply their friction to thrust.
constexpr int32_t SPECIAL_FRICTION = 0x100;
// The manoeuvre jets thrust harder: factor x 160000 / 65536.
constexpr int64_t JETS_FACTOR = 160000;
constexpr int32_t LOOKCENTERSTEP = 128;
constexpr int32_t LOOKCENTERWORD = -2048;
constexpr int32_t ROLLCENTERINPUT = -8;
constexpr int32_t ROLLCENTERSTEP = 6;
constexpr fixed_t FLYKEYSPEED = 8 * FRACUNIT;


// value / 16 rounded to nearest, ties to even.
int32_t DivideBy16Even(int32_t value) {
  // 40 gives q 2 and r 8, a tie that stays at the even 2; -40 gives q -3 and r 8, and the odd q
  // moves up to -2. Both signs therefore round alike.
  const int32_t q = value >> 4;  // floor
  const int32_t r = value & 15;
  if (r > 8 || (r == 8 && (q & 1))) return q + 1;
  return q;
}

// Start + (end - start) x done / total, angles the short way through 0 only
// between the first and the last quarter turn.
angle_t FlightAngle(angle_t start, angle_t end, int64_t done, int64_t total) {
  int64_t diff = int64_t{end} - int64_t{start};
  // From 350 to 10 degrees the plain difference is -340; adding a full turn makes it 20, so
  // halfway lands on 0. The cast back to angle_t wraps whatever passes a full turn.
  if (start < ANG90 && end >= ANG270) diff -= int64_t{1} << 32;
  else if (start >= ANG270 && end < ANG90) diff += int64_t{1} << 32;
  return static_cast<angle_t>(int64_t{start} + diff * done / total);
}

fixed_t FlightPoint(fixed_t start, fixed_t end, int64_t done, int64_t total) {
  return M_Low32(int64_t{start} + (int64_t{end} - start) * done / total);
}

void RunScriptedFlight(player_t* player) {
  mobj_t* mo = player->mo;
  playerflight_t& f = player->flight;
  // The counter drops before it is used, so with totaltics and tics both 4 the first call aims a
  // quarter of the way along. The last call takes the branch below, which stops the ship and sets
  // the exact end angle.
  f.tics--;
  if (f.tics <= 0 || f.totaltics <= 0) {
    f.tics = 0;
    mo->momx = mo->momy = mo->momz = 0;
    mo->angle = f.endangle;
    return;
  }
  const int64_t total = f.totaltics;
  const int64_t done = total - f.tics;
  // Momentum is the gap between the path point and the present position, so a ship knocked off the
  // path is steered back to it on the next tic.
  mo->momx = M_Low32(int64_t{FlightPoint(f.startx, f.endx, done, total)} - mo->x);
  mo->momy = M_Low32(int64_t{FlightPoint(f.starty, f.endy, done, total)} - mo->y);
  mo->momz = M_Low32(int64_t{FlightPoint(f.startz, f.endz, done, total)} - mo->z);
  mo->angle = FlightAngle(f.startangle, f.endangle, done, total);
}

void UpdateLook(player_t* player) {
  int32_t input = player->cmd.look & 0xFFF;
  // Twelve bits unfold to -2303 through 1792: 0x700 stays positive, while 0x800 becomes -2048, the
  // centring word.
  if (input > 0x700) input -= 0x1000;
  if (player->facetotics > 0) player->lookcentering = 1;
  if (input == LOOKCENTERWORD) {
    player->lookcentering = 1;
  } else if (input != 0) {
    player->look += DivideBy16Even(input * 5);
    if (player->look < MINLOOK) player->look = MINLOOK;
    if (player->look > MAXLOOK) player->look = MAXLOOK;
  }
  if (!player->lookcentering) return;
  // Centring runs over several tics: a look of 300 goes to 172, then 44, then 0. Stopping inside
  // one step keeps it from swinging past the middle.
  if (std::abs(player->look) <= LOOKCENTERSTEP) {
    player->look = 0;
    player->lookcentering = 0;
  } else {
    player->look += player->look > 0 ? -LOOKCENTERSTEP : LOOKCENTERSTEP;
  }
}

// The look pitches the ship: moving forward it climbs (or dives) by the look.
void UpdateClimb(player_t* player) {
  mobj_t* mo = player->mo;
  // Last tic's climb is taken out before the drag, so drag wears down only the other vertical
  // momentum and the look's share is not added up tic after tic.
  mo->momz = M_Low32(int64_t{mo->momz} - player->lookclimb);
  player->lookclimb = 0;
  mo->momz = M_Low32(int64_t{mo->momz} * 15 / 16);
  if (player->look == 0) return;
  const fixed_t speed = FixedSqrt(M_AddWrap(FixedMul(mo->momx, mo->momx), FixedMul(mo->momy, mo->momy)));
  const angle_t heading = R_PointToAngle2(0, 0, mo->momx, mo->momy) - mo->angle;
  // Cosine of the angle between course and nose leaves the speed along the nose; it is negative
  // when the ship drifts backward, which turns the climb around.
  const fixed_t forward = FixedMul(speed, FineCosineTable65536[heading >> 16]);
  if (forward == 0) return;
  // A look of 256 climbs at a sixteenth of the forward speed; at MAXLOOK it is about 0.35 of it.
  player->lookclimb = M_Low32(int64_t{forward / 16} * player->look / 256);
  mo->momz = M_AddWrap(mo->momz, player->lookclimb);
}

void UpdateRoll(player_t* player) {
  mobj_t* mo = player->mo;
  // 4-bit signed
  const int32_t input = static_cast<int8_t>(static_cast<uint8_t>(player->cmd.lookleftright << 4)) >> 4;
  if (player->facetotics > 0 || input == ROLLCENTERINPUT) {
    player->rollcentering = 1;
  } else if (input != 0) {
    int32_t roll = player->roll + 2 * input;
    if (roll < -64) roll = -64;
    if (roll > 63) roll = 63;
    player->roll = static_cast<int8_t>(roll);
  } else if (player->oldrollinput != 0) {
    // Letting go of the roll input starts the centring, which then stays on until the roll reaches
    // 0, even if new input arrives meanwhile.
    player->rollcentering = 1;
  }
  if (player->rollcentering) {
    // A roll of 20 goes to 14, then 8, then 2, and the test on the raw byte snaps -8 through 7 to
    // 0.
    if (player->roll >= 3) player->roll = static_cast<int8_t>(player->roll - ROLLCENTERSTEP);
    else if (player->roll <= -5) player->roll = static_cast<int8_t>(player->roll + ROLLCENTERSTEP);
    const uint8_t raw = static_cast<uint8_t>(player->roll);
    if (raw < 8 || raw > 247) {
      player->roll = 0;
      player->rollcentering = 0;
    }
  }
  // The signed byte becomes the top byte of the angle, so -64 is a quarter turn one way.
  mo->roll = static_cast<angle_t>(static_cast<uint8_t>(player->roll)) << 24;
  player->oldrollinput = input;
}

}  // namespace

void P_ThrustPlayer(player_t* player, angle_t angle, fixed_t move) {
  if (move == 0) return;
  mobj_t* mo = player->mo;
  mo->momx = M_AddWrap(mo->momx, FixedMul(move, FineCosineTable65536[angle >> 16]));
  mo->momy = M_AddWrap(mo->momy, FixedMul(move, FineSineTable65536[angle >> 16]));
}

int32_t P_MobjMoveFactor(mobj_t* mo) {
  int32_t factor = ORIG_FRICTION_FACTOR;
  const bool free = (mo->flags & (MF_NOGRAVITY | MF_NOCLIP)) || (mo->flags_ex & MF_EX_LOWGRAVITY);
  if (!free && mo->friction != ORIG_FRICTION) {
    factor = mo->movefactor;
    if (mo->friction < ORIG_FRICTION) {
      const fixed_t speed = P_AproxDistance(mo->momx, mo->momy);
      if (speed > 60000) factor *= 8;
      else if (speed > 30000) factor *= 4;
      else if (speed > 15000) factor *= 2;
    }
  }
  // The move factor is good for one call: it is read above and put back to normal here, so it must
  // be set again before the next tic to have an effect.
  mo->movefactor = ORIG_FRICTION_FACTOR;
  return factor;
}

void P_FlyPlayer(player_t* player) {
  mobj_t* mo = player->mo;
  const ticcmd_t& cmd = player->cmd;
  if (player->flight.tics > 0) {
    RunScriptedFlight(player);
    return;
  }
  mo->angle += static_cast<angle_t>(static_cast<uint16_t>(cmd.angleturn)) << 16;

  int64_t factor = ORIG_FRICTION_FACTOR;
  if (mo->subsector && (mo->subsector->Sector->Special & SPECIAL_FRICTION)) factor = P_MobjMoveFactor(mo);
  const bool jets = player->upgrades[up_maneuverjets] > 0;
  // 2048 becomes 5000. With drag 7/8 instead of 15/16 the speed levels off near 7 times that
  // thrust, against 15 times the plain one: much quicker response, but a top speed only about 14
  // percent higher.
  if (jets) factor = factor * JETS_FACTOR / FRACUNIT;
  P_ThrustPlayer(player, mo->angle, M_Low32(factor * cmd.forwardmove));
  P_ThrustPlayer(player, mo->angle - ANG90, M_Low32(factor * cmd.sidemove));
  const int64_t dragnum = jets ? 7 : 15;
  const int64_t dragden = jets ? 8 : 16;
  mo->momx = M_Low32(mo->momx * dragnum / dragden);
  mo->momy = M_Low32(mo->momy * dragnum / dragden);

  // A false result ends the tic before mo is touched again.
  if ((cmd.forwardmove || cmd.sidemove) && mo->state == S_PLAY && !P_SetMobjState(mo, S_PLAY_RUN1)) return;

  UpdateLook(player);
  UpdateClimb(player);
  // Compatibility mode leaves before the fly keys as well, so there the look is what makes the
  // ship climb.
  if (compatibilitymode) {
    player->roll = 0;
    mo->roll = 0;
    return;
  }
  UpdateRoll(player);
  if (cmd.flydown < cmd.flyup) mo->momz = FLYKEYSPEED;
  else if (cmd.flyup < cmd.flydown) mo->momz = -FLYKEYSPEED;
}
