/*
 * Keeps the automap's state: opening and closing, keys, movement per tic and the conversions
 * between map and frame. AM_HandleEvent turns keys into settings and speeds in amstate, and
 * AM_Tick applies them by moving or scaling the window, a rectangle in automap units. The scale
 * and its inverse must change together, since AM_ToFrame reads the one and AM_FrameToMap the
 * other, and the window's size follows from the inverse. AM_Open has to set the level's bounds and
 * scale before the window functions give useful results.
 */
#include "game/am_map.h"

#include <algorithm>
#include <string>

#include "Base/c_cmds.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_format.h"
#include "Base/tables.h"
#include "Base/z_zone.h"
#include "game/am_mapstate.h"
#include "game/am_mapbuild.h"
#include "game/d_event.h"
#include "game/g_game.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

std::string am_texts[NUMAMTEXTS] = {"Follow Mode ON", "Follow Mode OFF", "Grid ON",     "Grid OFF",
                                     "Rotate ON",      "Rotate OFF",      "Marked Spot", "All Marks Cleared"};

namespace {

constexpr auto MapCheatBytes = M_StoredCheat<0>("iddt");

constexpr int32_t KEY_TAB = 9, KEY_LEFTARROW = 172, KEY_UPARROW = 173, KEY_RIGHTARROW = 174,
                  KEY_DOWNARROW = 175;
constexpr fixed_t ZOOMIN = 66846;   // 1.02
constexpr fixed_t ZOOMOUT = 64250;  // 1 / 1.02
constexpr int32_t PANPIXELS = 4;

fixed_t CentreX() { return amstate.window.x + amstate.window.w / 2; }
fixed_t CentreY() { return amstate.window.y + amstate.window.h / 2; }

void SetWindowEdges() {
  amstate.windowx2 = amstate.window.x + amstate.window.w;
  amstate.windowy2 = amstate.window.y + amstate.window.h;
}

// The window's size from the frame's, about the centre it had.
void ResizeWindowAboutCentre() {
  // The centre is read before the resize, which changes the width and height but leaves the
  // window's corner where it was.
  const fixed_t cx = CentreX(), cy = CentreY();
  AM_SizeWindowToFrame();
  AM_CentreWindow(cx, cy);
}

void SetScale(fixed_t scale) {
  amstate.scale = scale;
  // The inverse has to be in place before the resize, which gets the window's size through
  // AM_FrameToMap.
  amstate.inverse = FixedDiv(65536, scale);
  ResizeWindowAboutCentre();
}

// Keeps the window's centre over the level.
void ClampWindow() {
  AM_CentreWindow(std::clamp(CentreX(), amstate.minx, amstate.maxx), std::clamp(CentreY(), amstate.miny, amstate.maxy));
}

void SaveBigViewCopies() {
  amstate.oldscale = amstate.scale;
  amstate.oldwindow = amstate.window;
}

void RestoreBigViewCopies() {
  amstate.scale = amstate.oldscale;
  amstate.inverse = FixedDiv(65536, amstate.scale);
  amstate.window = amstate.oldwindow;
  SetWindowEdges();
}

void ClearMarks() {
  for (ammark_t& m : amstate.marks) m = {};
  amstate.nextmark = 0;
}

void LevelSetup(int32_t width, int32_t height) {
  amstate.frameleft = amstate.frametop = 0;
  amstate.framewidth = width;
  amstate.frameheight = height * 159 / 200;
  ClearMarks();
  fixed_t minx = 0x7FFFFFFF, miny = 0x7FFFFFFF, maxx = -0x7FFFFFFF - 1, maxy = -0x7FFFFFFF - 1;
  for (int32_t i = 0; i < NumVertexes; i++) {
    minx = std::min(minx, Vertexes[i].x);
    maxx = std::max(maxx, Vertexes[i].x);
    miny = std::min(miny, Vertexes[i].y);
    maxy = std::max(maxy, Vertexes[i].y);
  }
  if (NumVertexes == 0) minx = miny = maxx = maxy = 0;
  amstate.minx = AM_MapUnits(minx);
  amstate.miny = AM_MapUnits(miny);
  amstate.maxx = AM_MapUnits(maxx);
  amstate.maxy = AM_MapUnits(maxy);
  // A level of one point still gets a finite scale.
  amstate.levelw = std::max(amstate.maxx - amstate.minx, 1);
  amstate.levelh = std::max(amstate.maxy - amstate.miny, 1);
  // The smaller ratio lets the whole level fit both ways. The opening scale is this one divided by
  // 0.7 (45875 / 65536), so 7000 becomes 10000.
  amstate.minscale = std::min(FixedDiv(amstate.framewidth * 65536, amstate.levelw),
                              FixedDiv(amstate.frameheight * 65536, amstate.levelh));
  amstate.maxscale = FixedDiv(amstate.frameheight * 65536, 131072);
  amstate.scale = FixedDiv(amstate.minscale, 45875);
  if (amstate.scale > amstate.maxscale) amstate.scale = amstate.minscale;
  amstate.inverse = FixedDiv(65536, amstate.scale);
}

// Falls back to the first player in the game, then to the console player's slot even if it is not
// in use, so the result is never null.
player_t* MapPlayer() {
  if (playeringame[consoleplayer]) return &players[consoleplayer];
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i]) return &players[i];
  return &players[consoleplayer];
}

void LoadMarkPictures() {
  for (int32_t i = 0; i < AM_NUMMARKS; i++) {
    // The number in the name is the digit's character code, so mark 0 uses DOSSA048 and mark 1
    // uses DOSSA049.
    amstate.marklumps[i] = W_GetNumForName(FormatText("DOSSA0%d", '0' + i));
    W_CacheLumpNum(amstate.marklumps[i], ZONE_STATIC);
  }
}

void Message(std::string_view text) { P_SetPlayerMessage(amstate.player ? amstate.player : MapPlayer(), text); }

// Tab: the next mode; false when the map closes.
void NextMode() {
  automapmode = allowautomapoverlay ? (automapmode + 1) % 3 : 0;
  if (automapmode != 1) {
    amstate.bigview = false;
    viewactive = true;
  }
  if (automapmode == 0) AM_Close();
}

bool Toggle(bool& setting, std::string_view on, std::string_view off) {
  setting = !setting;
  Message(setting ? on : off);
  return true;
}

// KeyDown comes here only with keys it has no fixed use for, so an action bound to Tab, for
// example, is not reached. When two actions share a key, the first match wins.
bool TakeConfigurableKey(int32_t key) {
  if (key == key_am_gobigkey) {
    amstate.bigview = !amstate.bigview;
    if (amstate.bigview) {
      SaveBigViewCopies();
      SetScale(amstate.minscale);
    } else {
      RestoreBigViewCopies();
    }
    return true;
  }
  if (key == key_am_followkey) {
    // Forgets the last followed position, so that FollowPlayer centres again even if the player
    // has not moved since.
    amstate.lastfollowx = 0x7FFFFFFF;
    return Toggle(amstate.follow, am_texts[AMSTR_FOLLOWON], am_texts[AMSTR_FOLLOWOFF]);
  }
  if (key == key_am_gridkey) return Toggle(automapgrid, am_texts[AMSTR_GRIDON], am_texts[AMSTR_GRIDOFF]);
  if (key == key_am_rotatekey) return Toggle(allowautomaprotate, am_texts[AMSTR_ROTATEON], am_texts[AMSTR_ROTATEOFF]);
  if (key == key_am_texturedautomap) return Toggle(texturedautomap, "TEXTURED AUTOMAP ON", "TEXTURED AUTOMAP OFF");
  if (key == key_am_markkey) {
    Message(FormatText("%s %d", am_texts[AMSTR_MARKEDSPOT], amstate.nextmark));
    amstate.marks[amstate.nextmark] = {CentreX(), CentreY()};
    // Wraps round, so with all the marks in use the next one replaces the oldest.
    amstate.nextmark = (amstate.nextmark + 1) % AM_NUMMARKS;
    return true;
  }
  if (key == key_am_clearmarkkey) {
    ClearMarks();
    Message(am_texts[AMSTR_MARKSCLEARED]);
    return true;
  }
  return false;
}

bool Pan(fixed_t& increment, int32_t pixels) {
  if (amstate.follow) return false;
  increment = AM_FrameToMap(pixels);
  return true;
}

bool KeyDown(int32_t key) {
  switch (key) {
    case KEY_RIGHTARROW: return Pan(amstate.panx, PANPIXELS);
    case KEY_LEFTARROW: return Pan(amstate.panx, -PANPIXELS);
    case KEY_UPARROW: return Pan(amstate.pany, PANPIXELS);
    case KEY_DOWNARROW: return Pan(amstate.pany, -PANPIXELS);
    case '+':
    case '=':
      amstate.zoomscale = ZOOMIN;
      amstate.zoominverse = ZOOMOUT;
      return true;
    case '-':
      amstate.zoomscale = ZOOMOUT;
      amstate.zoominverse = ZOOMIN;
      return true;
    case KEY_TAB: NextMode(); return true;
    default: return TakeConfigurableKey(key);
  }
}

void KeyUp(int32_t key) {
  switch (key) {
    case '+':
    case '-':
    case '=': amstate.zoomscale = amstate.zoominverse = 65536; break;
    case KEY_RIGHTARROW:
    case KEY_LEFTARROW:
      if (!amstate.follow) amstate.panx = 0;
      break;
    case KEY_UPARROW:
    case KEY_DOWNARROW:
      if (!amstate.follow) amstate.pany = 0;
      break;
    default: break;
  }
}

void FollowPlayer() {
  const mobj_t* mo = amstate.player ? amstate.player->mo : nullptr;
  if (!mo || (mo->x == amstate.lastfollowx && mo->y == amstate.lastfollowy)) return;
  // Rounding to a frame pixel and back moves the window in whole pixel steps, not fractions of
  // one.
  AM_CentreWindow(AM_FrameToMap(AM_ToFrame(AM_MapUnits(mo->x))), AM_FrameToMap(AM_ToFrame(AM_MapUnits(mo->y))));
  amstate.lastfollowx = mo->x;
  amstate.lastfollowy = mo->y;
}

void Zoom() {
  // At 1.02 per tic, holding the key for 35 tics about doubles the scale.
  const fixed_t scale = FixedMulFloor(amstate.scale, amstate.zoomscale);
  SetScale(std::clamp(scale, amstate.minscale, amstate.maxscale));
}

void CmdAllowAutomapOverlay(const std::string& value, const std::string&) {
  if (value.empty()) return;
  allowautomapoverlay = C_ParseBool(value, allowautomapoverlay);
  if (!allowautomapoverlay && automapmode == 2) automapmode = 0;
}

}  // namespace

int32_t automapmode = 0;
int32_t automapcheatlevel = 0;
cheatseq_t automapcheat;
amstate_t amstate;

void AM_Init() {
  AM_InitTexturedAutomap();
  M_CheatSequenceFromBytes(MapCheatBytes, automapcheat.sequence);
  C_AddCmd("allowautomapoverlay", CmdAllowAutomapOverlay);
}

void AM_ShutDown() { AM_ShutDownTexturedAutomap(); }

void AM_Open() {
  int32_t width = 0, height = 0;
  AM_FrameSize(width, height);
  if (gameepisode != amstate.lastepisode || gamemap != amstate.lastmap || width != amstate.lastwidth ||
      height != amstate.lastheight) {
    amstate.lastepisode = gameepisode;
    amstate.lastmap = gamemap;
    amstate.lastwidth = width;
    amstate.lastheight = height;
    LevelSetup(width, height);
  }
  // Lets go of the mark pictures if the map is still open, as when AM_DrawMap reopens it for a new
  // frame size; LoadMarkPictures below takes them again.
  AM_Close();
  amstate.stopped = false;
  amstate.panx = amstate.pany = 0;
  amstate.zoomscale = amstate.zoominverse = 65536;
  if (gamescreen == GS_LEVEL) amstate.player = MapPlayer();
  AM_CentreWindowOnPlayer();
  ClampWindow();
  // A reopening keeps bigview as it was, so the next big-view key may restore without having saved
  // first. These copies then fit the new frame.
  SaveBigViewCopies();
  LoadMarkPictures();
}

void AM_Close() {
  if (amstate.stopped) return;
  for (int32_t lump : amstate.marklumps)
    if (void* picture = W_CachedLump(lump)) Z_ChangeTag(picture, ZONE_CACHE);
  amstate.stopped = true;
}

bool AM_HandleEvent(const event_t& ev) {
  if (automapmode == 0) {
    if (ev.type != ev_keydown || ev.data1 != KEY_TAB) return false;
    automapmode = allowautomapoverlay ? (automapmode + 1) % 3 : 1;
    AM_Open();
    viewactive = false;
    return true;
  }
  if (ev.type == ev_keydown) return KeyDown(ev.data1);
  if (ev.type == ev_keyup) KeyUp(ev.data1);
  return false;
}

void AM_Tick() {
  if (automapmode == 0) return;
  if (amstate.follow) FollowPlayer();
  if (amstate.zoomscale != 65536) Zoom();
  if (amstate.panx != 0 || amstate.pany != 0) {
    // Panning ends follow mode, which would otherwise pull the window back to the player.
    amstate.follow = false;
    amstate.lastfollowx = 0x7FFFFFFF;
    amstate.window.x += amstate.panx;
    amstate.window.y += amstate.pany;
    ClampWindow();
  }
}

void AM_SizeWindowToFrame() {
  amstate.window.w = AM_FrameToMap(amstate.framewidth);
  amstate.window.h = AM_FrameToMap(amstate.frameheight);
  SetWindowEdges();
}

void AM_CentreWindow(fixed_t cx, fixed_t cy) {
  amstate.window.x = cx - amstate.window.w / 2;
  amstate.window.y = cy - amstate.window.h / 2;
  SetWindowEdges();
}

void AM_CentreWindowOnPlayer() {
  AM_SizeWindowToFrame();
  fixed_t px = 0, py = 0;
  if (AM_PlayerCentre(px, py)) AM_CentreWindow(px, py);
}

// The scale and v have 16 fraction bits each, so the shift by 32 leaves whole pixels, rounded
// down: at scale 65536, 98304 gives 1 and -1 gives -1.
int32_t AM_ToFrame(fixed_t v) { return static_cast<int32_t>((int64_t{amstate.scale} * v) >> 32); }

fixed_t AM_FrameToMap(int32_t pixels) { return FixedMulFloor(pixels * 65536, amstate.inverse); }

// Converting the point and the window edge separately shifts all points by the same number of
// pixels when the window moves, so lines don't wobble against each other.
int32_t AM_MapToScreenX(fixed_t x) { return amstate.frameleft + AM_ToFrame(x) - AM_ToFrame(amstate.window.x); }

int32_t AM_MapToScreenY(fixed_t y) {
  // Frame rows grow downwards and map y upwards. The window's bottom edge lands on row
  // frameheight, just below the last row.
  return amstate.frametop + amstate.frameheight - AM_ToFrame(y) + AM_ToFrame(amstate.window.y);
}

void AM_RotatePoint(fixed_t& x, fixed_t& y, fixed_t cx, fixed_t cy, angle_t angle) {
  const fixed_t s = FineSineTable65536[angle >> 16];
  const fixed_t c = FineCosineTable65536[angle >> 16];
  // Both offsets are taken before x is overwritten. A quarter turn has sine 1 and cosine 0, so a
  // point 10 to the right of the centre ends up 10 above it.
  const fixed_t dx = x - cx, dy = y - cy;
  x = cx + FixedMulFloor(dx, c) - FixedMulFloor(dy, s);
  y = cy + FixedMulFloor(dx, s) + FixedMulFloor(dy, c);
}

bool AM_PlayerCentre(fixed_t& x, fixed_t& y) {
  const mobj_t* mo = amstate.player ? amstate.player->mo : nullptr;
  if (!mo) return false;
  x = AM_MapUnits(mo->x);
  y = AM_MapUnits(mo->y);
  return true;
}

angle_t AM_MapRotation() {
  const mobj_t* mo = amstate.player ? amstate.player->mo : nullptr;
  // Brings the player's facing to straight up: facing north needs no turn, facing east (angle 0) a
  // quarter turn. Past north the unsigned result wraps, which is the same as turning back.
  return ANG90 - (mo ? mo->angle : 0);
}

// Minisegs have no line and are passed over. Without the cheat a single mapped line is enough,
// even beside a never-mapped one; with it a single never-mapped line hides the subsector.
bool AM_SubsectorShown(const seg_t* segs, int32_t count) {
  constexpr int16_t ML_MAPPED = 0x100, ML_NEVERMAPPED = 0x800;
  bool seen = false;
  for (int32_t k = 0; k < count; k++) {
    const line_t* line = segs[k].linedef;
    if (!line) continue;
    if (automapcheatlevel != 0) {
      if (line->flags & ML_NEVERMAPPED) return false;
    } else if ((line->flags & ML_MAPPED) && !(line->flags & ML_NEVERMAPPED)) {
      seen = true;
    }
  }
  return automapcheatlevel != 0 || seen;
}

int32_t AM_FlatSize(int32_t length) {
  // Flats are square with one byte per pixel, so the side is the root of the length: 16384 is 128
  // by 128. Lengths not listed count as 64, 4096 among them.
  switch (length) {
    case 16384: return 128;
    case 65536: return 256;
    case 262144: return 512;
    case 1048576: return 1024;
    case 4194304: return 2048;
    default: return 64;
  }
}

void AM_ResetState() {
  // The cheat's key sequence and the message texts are outside this state and survive the reset.
  amstate = {};
  automapmode = 0;
  automapcheatlevel = 0;
}
