// The automap's drawing, back to front: the floors, the grid, the walls, the
// marks, the player arrows, the objects and the centre mark, through the
// program's own drawing calls.
#include <cmath>

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "game/am_map.h"
#include "game/am_mapbuild.h"
#include "game/am_mapline.h"
#include "game/am_mapshapes.h"
#include "game/am_mapstate.h"
#include "game/g_demo.h"
#include "render_soft/core/r_colormaps.h"
#include "world/g_flowstate.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_player.h"
#include "world/p_thinglists.h"

namespace {

// A cell is 128 map units wide, like a blockmap block, at 4096 automap units to the map unit.
constexpr fixed_t GRIDCELL = 128 * 4096;
constexpr int16_t ML_SECRET = 0x20, ML_DONTDRAW = 0x80, ML_MAPPED = 0x100, ML_NEVERMAPPED = 0x800;
constexpr int32_t GRIDCOLOUR = 40, CENTRECOLOUR = 32;

void DrawTurnedLine(amline_t line, int32_t colour) {
  AM_TurnPoint(line.x1, line.y1);
  AM_TurnPoint(line.x2, line.y2);
  AM_DrawMapLine(line, colour);
}

// The first multiple of the cell from the origin at or above v.
fixed_t FirstGridLine(fixed_t v, fixed_t origin) {
  // The remainder takes the sign of the difference, hence the two cases below. With v 100000 past
  // the origin the result lies 424288 further on; with v 100000 short of it, the result is the
  // origin itself. The difference is taken in 64 bits so that it can't overflow.
  const int64_t offset = (int64_t{v} - origin) % GRIDCELL;
  return offset == 0 ? v : static_cast<fixed_t>(v + (offset > 0 ? GRIDCELL - offset : -offset));
}

void DrawGrid() {
  const double w = amstate.window.w, h = amstate.window.h;
  // The side is the window's diagonal times the root of 2: a window of 3 by 4 has a diagonal of 5
  // and gives 7.07. Turned to any angle about the window's centre, the square still covers the
  // window.
  const auto side = static_cast<fixed_t>(std::sqrt(2 * w * w + 2 * h * h));
  const fixed_t cx = amstate.window.x + amstate.window.w / 2, cy = amstate.window.y + amstate.window.h / 2;
  const fixed_t left = cx - side / 2, bottom = cy - side / 2;
  const fixed_t right = left + side, top = bottom + side;
  for (fixed_t x = FirstGridLine(left, AM_MapUnits(BlockMapOrgX)); x <= right; x += GRIDCELL)
    DrawTurnedLine({x, bottom, x, top}, GRIDCOLOUR);
  for (fixed_t y = FirstGridLine(bottom, AM_MapUnits(BlockMapOrgY)); y <= top; y += GRIDCELL)
    DrawTurnedLine({left, y, right, y}, GRIDCOLOUR);
}

// The wall's colour, or -1 when it is not drawn.
int32_t WallColour(const line_t& line) {
  // The order decides for lines that fit several cases. The hiding flags come first, the null test
  // must stand before the height comparisons that read both sectors, and a floor step wins over a
  // ceiling step.
  if (automapcheatlevel != 0 || (line.flags & ML_MAPPED)) {
    if ((line.flags & ML_DONTDRAW) && automapcheatlevel == 0) return -1;
    if (line.flags & ML_NEVERMAPPED) return -1;
    if (!line.BackSector || !line.FrontSector) return 232;
    if (line.Special == 39) return 236;
    // The same colour as a one-sided wall, so a secret line does not stand out from the solid
    // ones.
    if (line.flags & ML_SECRET) return 232;
    if (line.BackSector->FloorHeight != line.FrontSector->FloorHeight) return 80;
    if (line.BackSector->CeilingHeight != line.FrontSector->CeilingHeight) return 132;
    return automapcheatlevel > 0 ? 32 : -1;
  }
  // Lines not mapped yet get one colour of their own while the player has the allmap power, and
  // are left out without it.
  const bool computermap = amstate.player && amstate.player->powers[pw_allmap];
  return computermap && !(line.flags & (ML_DONTDRAW | ML_NEVERMAPPED)) ? 35 : -1;
}

void DrawWalls() {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t& line = Lines[i];
    const int32_t colour = WallColour(line);
    if (colour < 0) continue;
    DrawTurnedLine({AM_MapUnits(line.Vertex1->x), AM_MapUnits(line.Vertex1->y), AM_MapUnits(line.Vertex2->x),
                    AM_MapUnits(line.Vertex2->y)},
                   colour);
  }
}

void DrawArrowAt(const mobj_t& mo, std::span<const amline_t> shape, int32_t colour) {
  fixed_t x = AM_MapUnits(mo.x), y = AM_MapUnits(mo.y);
  // Only the position is turned here, as AM_DrawShape adds the map's rotation to the angle itself.
  AM_TurnPoint(x, y);
  AM_DrawShape(shape, 0, mo.angle, x, y, colour);
}

void DrawPlayerArrows() {
  if (!config_netgame) {
    if (amstate.player && amstate.player->mo)
      DrawArrowAt(*amstate.player->mo, automapcheatlevel != 0 ? AM_CheatPlayerArrow : AM_PlayerArrow, 255);
    return;
  }
  constexpr int32_t colours[MAXPLAYERS] = {112, 32, 80, 232};
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    const player_t& p = players[i];
    if (!playeringame[i] || !p.mo) continue;
    if (deathmatch && !singledemo && &p != amstate.player) continue;
    DrawArrowAt(*p.mo, AM_PlayerArrow, p.powers[pw_invisibility] ? 26 : colours[i]);
  }
}

// The first row an object matches gives its look; players and friends
// come first, then living monsters.
struct TObjectLook {
  uint32_t mobj_t::*word;
  uint32_t mask;
  const uint8_t* colour;
  const std::span<const amline_t>* shape;
};
// An object with both MF_SPECIAL and MF2_EX_DONTDRAW matches the first row and comes out white,
// not grey, so the order matters. Colours and shapes are held by address and read at drawing time,
// so the table does not depend on when they get their values.
const TObjectLook ObjectLooks[] = {
    {&mobj_t::flags, MF_SPECIAL, &WhiteColorIndex, &AM_ObjectTriangle},
    {&mobj_t::flags3_ex, MF3_EX_CUSTOMPICKUP, &WhiteColorIndex, &AM_ObjectTriangle},
    {&mobj_t::flags, MF_MISSILE, &LightRedColorIndex, &AM_MissileTriangle},
    {&mobj_t::flags3_ex, MF3_EX_AMFORCEFIELD, &BlueColorIndex, &AM_Cross},
    {&mobj_t::flags3_ex, MF3_EX_AMTELEPORTFOG, &YellowColorIndex, &AM_Cross},
    {&mobj_t::flags2_ex, MF2_EX_DONTDRAW, &GreyColorIndex, &AM_ObjectTriangle}};

void DrawObject(const mobj_t& mo) {
  std::span<const amline_t> shape = AM_ObjectTriangle;
  uint8_t colour = GreenColorIndex;
  if ((mo.flags2_ex & MF2_EX_FRIEND) || mo.player) {
    colour = BlueColorIndex;
  } else if ((mo.flags & MF_COUNTKILL) && mo.health > 0) {
    colour = YellowColorIndex;
  } else {
    // A monster with no health left comes here too, and stays a green triangle if no row matches.
    for (const TObjectLook& look : ObjectLooks)
      if (mo.*look.word & look.mask) {
        colour = *look.colour;
        shape = *look.shape;
        break;
      }
  }
  fixed_t x = AM_MapUnits(mo.x), y = AM_MapUnits(mo.y);
  AM_TurnPoint(x, y);
  // Scales the small shapes up 16 times: the triangle's tip, stored at 4096, lands 65536 units
  // from the object's position.
  AM_DrawShape(shape, 16 * 65536, mo.angle, x, y, colour);
}

void DrawObjects() {
  for (int32_t i = 0; i < NumSectors; i++)
    P_VisitSectorThings(&Sectors[i], [](mobj_t* mo) {
      DrawObject(*mo);
      return false;
    });
}

}  // namespace

// Without a player object there is no centre to turn about, and the point stays as it is.
void AM_TurnPoint(fixed_t& x, fixed_t& y) {
  fixed_t cx = 0, cy = 0;
  if (allowautomaprotate && AM_PlayerCentre(cx, cy)) AM_RotatePoint(x, y, cx, cy, AM_MapRotation());
}

bool AM_MarkOnFrame(int32_t mark, int32_t& x, int32_t& y) {
  if (amstate.marks[mark].x == -1) return false;
  fixed_t mx = amstate.marks[mark].x, my = amstate.marks[mark].y;
  AM_TurnPoint(mx, my);
  x = AM_MapToScreenX(mx);
  y = AM_MapToScreenY(my);
  // The margins leave room for the mark's picture: in a frame 320 wide, column 315 is the last one
  // accepted. A placed mark sets x and y even when the answer is false; an empty one leaves them
  // alone.
  return x >= amstate.frameleft && x <= amstate.framewidth - 5 && y >= amstate.frametop &&
         y <= amstate.frameheight - 6;
}

void AM_DrawMap() {
  if (automapmode == 0) return;
  // A frame of another size than the one set up for: set up again before
  // drawing past its end.
  int32_t width = 0, height = 0;
  AM_FrameSize(width, height);
  if (amstate.stopped || amstate.lastwidth != width || amstate.lastheight != height) AM_Open();
  // Centres for each frame and not just each tic, on the same position that AM_TurnPoint turns
  // about, so the player stays in the middle while the map rotates.
  if (amstate.follow) AM_CentreWindowOnPlayer();
  if (automapmode == 1) {
    AM_ClearFrameArea();
    if (texturedautomap) {
      AM_PrepareTexturedAutomap();
      AM_DrawTexturedAutomap();
    }
  }
  if (automapgrid) DrawGrid();
  DrawWalls();
  AM_DrawMarks();
  DrawPlayerArrows();
  if (automapcheatlevel == 2) DrawObjects();
  AM_DrawCrosshair(CENTRECOLOUR);
  AM_FinishMap();
}
