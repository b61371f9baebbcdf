// Aiming along a line: the vertical slope toward the first object a trace
// meets, and the shot state the aim and the instant-hit shots share.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct tracehit_t;

// The object the last aim found; nil when it found none.
extern mobj_t* AimLineTarget;

// The shot being traced: its shooter, z (shooter z + height / 2 + 8 units),
// range, aim slope and the window of slopes still open (16.16 height per
// unit of distance).
extern mobj_t* ShotShooter;
extern fixed_t ShotZ;
extern fixed_t ShotRange;
extern fixed_t AimSlope;
extern fixed_t AimTopSlope;
extern fixed_t AimBottomSlope;

// The window a new aim starts with.
constexpr fixed_t AIMWINDOW = 40960;

// Keeps the movement check's context while a shot measures its gaps with it:
// a shot may be fired from within a move.
class TShotCheckContext {
 public:
  TShotCheckContext();
  ~TShotCheckContext();
  TShotCheckContext(const TShotCheckContext&) = delete;
  TShotCheckContext& operator=(const TShotCheckContext&) = delete;

 private:
  mobj_t* mobj_;
  uint32_t flags_;
  fixed_t x_, y_, box_[4];
};

// The point the whole units along the angle from the object.
void P_PointAhead(const mobj_t* from, angle_t angle, int64_t units, fixed_t& x2, fixed_t& y2);
// Starts a shot of the shooter along the angle: the state above, and the
// trace's end point (the whole units of range along the angle).
void P_StartShot(mobj_t* shooter, angle_t angle, fixed_t range, fixed_t& x2, fixed_t& y2);
// The distance along the shot of a hit.
fixed_t P_ShotDistance(const tracehit_t* hit);

// The slope toward the object found along the angle within the range, 0 when
// none is found; the object is left in AimLineTarget.
fixed_t P_AimAlongLine(mobj_t* shooter, angle_t angle, fixed_t range);
