// The sample's object pictures, named as the game's sprite table looks them
// up: pickups, enemies and their debris, projectiles, explosions, smoke and
// splashes, the exit door and the player's ship.
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/tz_datwriter.h"
#include "resources/tz_spritetable.h"
#include "sample_parts.h"
#include "sample_shapes.h"

namespace {

using TBitmaps = std::vector<TarnoDatWriter::TTableBitmap>;

std::string Numbered(const std::string& name, int32_t n) { return name + std::to_string(n); }

// Appends one picture under its lookup name, its pixels encoded by ObjectBitmap from column order.
// Duplicate names are not checked for.
void Add(TBitmaps& out, const std::string& name, const TCanvas& c) {
  out.push_back({name, c.w, c.h, TarnoDatWriter::ObjectBitmap(c.w, c.h, c.ColumnMajor())});
}

// Pickups, 24 x 24 on the floor: systems a disc with a letter, ammunition a
// crate with its count; a glint runs round the rim from frame to frame.
TCanvas Pickup(uint8_t ramp, const std::string& label, bool crate, int32_t frame) {
  // Disc and Ring take coordinates and radii in sixteenths of a pixel, Rect, Frame and Text in
  // whole pixels: 192 is 12, the middle of the 24-pixel side.
  TCanvas c(24, 24, kClear);
  if (crate) {
    c.Rect(2, 5, 22, 22, static_cast<uint8_t>(ramp + 6));
    c.Frame(2, 5, 22, 22, static_cast<uint8_t>(ramp + 13), static_cast<uint8_t>(ramp + 2));
  } else {
    Disc(c, 192, 192, 176, static_cast<uint8_t>(ramp + 5));
    Ring(c, 192, 192, 140, 176, static_cast<uint8_t>(ramp + 11 + 2 * frame));
  }
  // Sixteen steps make a turn and Cos16 and Sin16 are scaled by 1024, so the glint sits 128 / 16 =
  // 8 pixels from the middle and moves on five steps a frame. The label is drawn after it and
  // stays on top.
  Disc(c, 192 + Cos16(10 + 5 * frame) * 128 / 1024, 192 + Sin16(10 + 5 * frame) * 128 / 1024, 40, 63);
  // A single letter is doubled, a count keeps scale 1. With glyphs 7 high the top row comes to (26
  // - 14) / 2 = 6 for a letter and (26 - 7) / 2 = 9 for a count.
  const int32_t scale = label.size() == 1 ? 2 : 1;
  Text(c, (24 - TextWidth(label, scale)) / 2, (26 - 7 * scale) / 2, label, scale, 63, static_cast<uint8_t>(ramp + 1));
  return c;
}

// Body parts of the fighters: what a view shows of a nose, a tube of a body
// with a canopy and an engine at its end, and mirrored pairs.
void Mirrored(std::vector<TCraftFace>& faces, const TCraftFace& f) {
  // Pass one side only: the second face is the same with `left` negated, two shades darker so that
  // the sides differ. The colour must be at least 2, or the cast wraps it round to 254 or 255.
  faces.push_back(f);
  faces.push_back({{f.a.forward, -f.a.left, f.a.up},
                   {f.b.forward, -f.b.left, f.b.up},
                   {f.p.forward, -f.p.left, f.p.up},
                   static_cast<uint8_t>(f.colour - 2)});
}
// The hull is a long spike from the single point of the nose to four tail corners, 3 to the left
// or right and 3 up or 2 down. Corners are given as forward, left, up. Two orange triangles close
// the tail as the engine. The canopy is placed from the nose, 6 to 18 behind it, so it moves along
// if the nose does.
std::vector<TCraftFace> Fuselage(uint8_t hull, int32_t nose, int32_t tail) {
  std::vector<TCraftFace> faces = {
      {{nose, 0, 0}, {tail, 3, 3}, {tail, -3, 3}, static_cast<uint8_t>(hull + 13)},
      {{nose, 0, 0}, {tail, 3, -2}, {tail, -3, -2}, static_cast<uint8_t>(hull + 4)},
      {{tail, 3, 3}, {tail, -3, 3}, {tail, -3, -2}, kOrange + 13},
      {{tail, 3, 3}, {tail, -3, -2}, {tail, 3, -2}, kOrange + 13},
      {{nose - 6, 0, 2}, {nose - 18, 3, 5}, {nose - 18, -3, 5}, kSky + 12},
  };
  Mirrored(faces, {{nose, 0, 0}, {tail, 3, 3}, {tail, 3, -2}, static_cast<uint8_t>(hull + 11)});
  return faces;
}

// LightAssault: a delta-winged fighter with twin fins.
std::vector<TCraftFace> Assault() {
  std::vector<TCraftFace> faces = Fuselage(kGreen, 22, -18);
  Mirrored(faces, {{10, 0, 0}, {-16, 21, -1}, {-18, 0, 0}, kGreen + 10});
  Mirrored(faces, {{-8, 3, 3}, {-18, 7, 13}, {-19, 3, 3}, kGreen + 12});
  return faces;
}

// The player's ship: straight wings, canards and one fin.
std::vector<TCraftFace> Plane() {
  std::vector<TCraftFace> faces = Fuselage(kSteel, 22, -19);
  // A wing with four corners takes two triangles, which share the edge from {2, 2, 0} to {-13, 22,
  // 0}; their equal colour keeps that seam from showing.
  Mirrored(faces, {{2, 2, 0}, {-6, 22, 0}, {-13, 22, 0}, kSteel + 22});
  Mirrored(faces, {{2, 2, 0}, {-13, 22, 0}, {-13, 2, 0}, kSteel + 22});
  Mirrored(faces, {{16, 2, 0}, {10, 9, 0}, {9, 2, 0}, kSteel + 18});
  // The fin lies in the middle plane, `left` 0, so it is added once: Mirrored would lay a second,
  // darker face over it.
  faces.push_back({{-9, 0, 3}, {-19, 0, 13}, {-19, 0, 3}, kSteel + 26});
  return faces;
}

// DroneA: a red saucer, its eye and twin guns at the front.
std::vector<TCraftFace> Drone() {
  std::vector<TCraftFace> faces;
  // Eight wedges of two steps go round a circle of radius 18. A wedge has one triangle below, one
  // above and two for the rim between heights -2 and 2. The last wedge ends at step 16, where the
  // first began, which closes the body. k & 2 makes the upper triangles alternate between two
  // shades.
  for (int32_t k = 0; k < 16; k += 2) {
    const int32_t f0 = Cos16(k) * 18 / 1024, l0 = Sin16(k) * 18 / 1024;
    const int32_t f1 = Cos16(k + 2) * 18 / 1024, l1 = Sin16(k + 2) * 18 / 1024;
    faces.push_back({{0, 0, -8}, {f0, l0, -2}, {f1, l1, -2}, kRed + 5});
    faces.push_back({{0, 0, 8}, {f0, l0, 2}, {f1, l1, 2}, static_cast<uint8_t>(kRed + 9 + (k & 2))});
    faces.push_back({{f0, l0, 2}, {f1, l1, 2}, {f1, l1, -2}, kRed + 7});
    faces.push_back({{f0, l0, 2}, {f1, l1, -2}, {f0, l0, -2}, kRed + 7});
  }
  faces.push_back({{19, 0, 6}, {19, 5, -2}, {19, -5, -2}, kYellow + 15});
  Mirrored(faces, {{23, 9, 0}, {10, 10, 2}, {10, 8, -2}, kSteel + 24});
  return faces;
}

// Draws a model into a new square picture that is clear around it. view16 counts sixteenths of a
// turn, so callers wanting eight views pass 2 * r.
TCanvas View(const std::vector<TCraftFace>& faces, int32_t side, int32_t view16) {
  TCanvas c(side, side, kClear);
  Craft(c, faces, view16);
  return c;
}

// The barrel standing, 20 x 28: an orange drum with dark hoops and a
// yellow hazard band.
TCanvas Barrel() {
  TCanvas c(20, 28, kClear);
  for (int32_t x = 2; x < 18; x++) {
    // Shading by column makes the drum look round: 14 at x 8 and 9, 14 - 13 * 10 / 15 = 6 at the
    // left edge, x 2, and 3 at the right edge, x 17. The light thus falls left of the middle.
    const uint8_t shade = static_cast<uint8_t>(14 - std::abs(2 * x - 17) * 10 / 15);
    c.Rect(x, 3, x + 1, 28, static_cast<uint8_t>(kOrange + shade));
    c.Rect(x, 8, x + 1, 10, static_cast<uint8_t>(kBrick + shade / 2));
    c.Rect(x, 22, x + 1, 24, static_cast<uint8_t>(kBrick + shade / 2));
    // Stripes three pixels wide: x / 3 is odd for x 3 to 5, which gives yellow, and even for 6 to
    // 8, which gives the dark 6.
    c.Rect(x, 13, x + 1, 18, static_cast<uint8_t>((x / 3) % 2 ? kYellow + shade : 6));
  }
  c.Rect(3, 1, 17, 3, kOrange + 15);
  return c;
}
// A barrel that burst without going off: its torn lower half.
TCanvas BarrelBust() {
  TCanvas c = Barrel();
  TRandom r{61};
  for (int32_t x = 0; x < c.w; x++) {
    // Each column is cleared down to a random row from 12 to 18, which makes the torn edge; the
    // fixed seed repeats the same tear on every run.
    const int32_t top = 12 + r.Below(7);
    c.Rect(x, 0, x + 1, top, kClear);
    c.Set(x, top, 6);
  }
  return c;
}

TCanvas Plasma(int32_t frame) {
  TCanvas c(16, 16, kClear);
  Disc(c, 128, 128, (5 + frame) * 16, kSky + 6);
  Disc(c, 128, 128, 56, kSky + 15);
  Disc(c, 128, 128, 24, 63);
  return c;
}

// `inner` and `width` are whole pixels. side * 8 is half the side in sixteenths, which centres the
// ring for any size.
TCanvas Rings(int32_t side, int32_t inner, int32_t width, uint8_t colour) {
  TCanvas c(side, side, kClear);
  Ring(c, side * 8, side * 8, inner * 16, (inner + width) * 16, colour);
  return c;
}

// Smoke: a grey puff, with a glowing core while it still burns.
TCanvas Smoke(int32_t w, int32_t h, int32_t cy, int32_t radius, int32_t shade, int32_t core, uint32_t seed) {
  TCanvas c(w, h, kClear);
  Puff(c, w / 2, cy, radius, 0, shade, seed);
  if (core > 0) Puff(c, w / 2, cy, core, kOrange, 14, seed + 1);
  return c;
}

TCanvas Orb(int32_t frame, uint8_t ramp) {
  TCanvas c(16, 16, kClear);
  Disc(c, 128, 128, 96, static_cast<uint8_t>(ramp + 8));
  Disc(c, 128, 128, 48, 63);
  Disc(c, 128 + Cos16(5 * frame) * 80 / 1024, 128 + Sin16(5 * frame) * 80 / 1024, 32, static_cast<uint8_t>(ramp + 15));
  return c;
}

// Sparks: a flash that dies while eight sparks fly out with their trails.
TCanvas Sparks(int32_t frame) {
  TCanvas c(16, 16, kClear);
  if (frame < 3) Disc(c, 128, 128, (3 - frame) * 16, kYellow + 15);
  for (int32_t k = 1; k < 16; k += 2) {
    // Distances are in sixteenths of a pixel: the head goes from 40, two and a half pixels out, to
    // 120 in frame 4, with the trail one pixel behind. Dividing by 16384 removes both the 1024 of
    // the sine and the sixteenths.
    const int32_t far = 40 + 20 * frame, near = far - 16;
    c.Set(8 + Cos16(k) * far / 16384, 8 + Sin16(k) * far / 16384, static_cast<uint8_t>(kYellow + 15 - 2 * frame));
    c.Set(8 + Cos16(k) * near / 16384, 8 + Sin16(k) * near / 16384, static_cast<uint8_t>(kYellow + 8 - frame));
  }
  return c;
}

// A splash, 24 x 24, `frame` of nine: a crown that sinks and drops thrown
// up and falling back.
TCanvas Splash(uint8_t ramp, int32_t frame) {
  TCanvas c(24, 24, kClear);
  const int32_t t = frame + 1;
  if (frame < 5) Puff(c, 12, 21, 6 - frame, ramp, 12, static_cast<uint32_t>(70 + frame));
  for (int32_t k = 0; k < 8; k++) {
    const int32_t vx = (2 * k - 7) * 3, vy = 36 + (k % 3) * 8;  // sixteenths of a pixel a frame
    // A throw under gravity, its height being vy * t - 4 * t * t. The slowest drops, vy 36, are
    // back at their starting row, y 336, at t 9, the last frame; the fastest, vy 52, rise to 168
    // sixteenths, or 10.5 pixels.
    const int32_t x = 192 + vx * t, y = 21 * 16 - (vy * t - 4 * t * t);
    if (y < 22 * 16) Disc(c, x, y, 20, static_cast<uint8_t>(ramp + 14 - frame));
  }
  return c;
}

TCanvas ExitDoor() {
  TCanvas c(64, 64, kClear);
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++) c.Set(x, y, ((x + y) / 6) % 2 ? kYellow + 12 : 6);
  // The stripes were drawn over the whole door; this plate covers them but for a border of 8
  // pixels at the top and sides and 4 at the bottom.
  c.Rect(8, 8, 56, 60, kSteel + 6);
  c.Frame(0, 0, 64, 64, kSteel + 28, kSteel + 2);
  Text(c, 9, 20, "EXIT", 2, kGreen + 15, kGreen + 2);
  Disc(c, 512, 720, 64, kGreen + 15);
  return c;
}

TCanvas MissileWall() {
  TCanvas c(32, 64, kSteel + 12);
  c.Frame(0, 0, 32, 64, kSteel + 26, kSteel + 2);
  for (int32_t k = 0; k < 3; k++) Ring(c, 256, 512, (3 + 4 * k) * 16, (5 + 4 * k) * 16, kRed + 14);
  return c;
}

void AddPickups(TBitmaps& out) {
  struct TPickup {
    const char* name;
    uint8_t ramp;
    const char* label;
    bool crate;
  };
  static const TPickup kPickups[] = {
      {"FullArmour", kGreen, "A", false},      {"FullShield", kSky, "S", false},
      {"FullEnergy", kYellow, "E", false},     {"ExplosiveCannon", kRed, "C", false},
      {"SeekingMissileSystem", kOrange, "M", false}, {"250ShellPack", kOrange, "250", true},
      {"20Missiles", kSteel, "20", true},
  };
  for (const TPickup& p : kPickups)
    for (int32_t k = 0; k < 3; k++) Add(out, std::string(p.name) + "_" + std::to_string(k + 1), Pickup(p.ramp, p.label, p.crate, k));
}

void AddEnemies(TBitmaps& out) {
  // Each model is built once and serves both the intact views and the wrecks made from them.
  const std::vector<TCraftFace> drone = Drone(), assault = Assault();
  for (int32_t r = 0; r < 8; r++) Add(out, "DroneA_" + std::to_string(r + 1), View(drone, 48, 2 * r));
  for (int32_t k = 1; k <= 8; k++) Add(out, Numbered("DroneA1Chunk", k), Chunk(12, kRed, static_cast<uint32_t>(10 + k)));
  Add(out, "DroneA3Chunk", Chunk(16, kSteel, 19));
  Add(out, "DroneABodyBusted1", Wrecked(View(drone, 48, 0), 20));
  for (int32_t r = 0; r < 8; r++) Add(out, "LightAssault_" + std::to_string(r + 1), View(assault, 48, 2 * r));
  Add(out, "StormBirdChunk5", Chunk(14, kGreen, 21));
  for (int32_t r = 0; r < 8; r++)
    Add(out, "SkyFireBodyBusted_" + std::to_string(r + 1), Wrecked(View(assault, 48, 2 * r), static_cast<uint32_t>(30 + r)));
  for (int32_t k = 0; k < 3; k++) {
    TCanvas mine(24, 24, kClear);
    // Eight spikes: the base corners lie a quarter turn to either side of direction d, one pixel
    // from the middle, and the tip lies 11 pixels out. The body, 7 pixels in radius, is drawn
    // afterwards and hides the bases.
    for (int32_t d = 0; d < 16; d += 2)
      Triangle(mine, 192 + Cos16(d + 4) * 16 / 1024, 192 + Sin16(d + 4) * 16 / 1024, 192 - Cos16(d + 4) * 16 / 1024,
               192 - Sin16(d + 4) * 16 / 1024, 192 + Cos16(d) * 176 / 1024, 192 + Sin16(d) * 176 / 1024, kSteel + 20);
    Disc(mine, 192, 192, 112, kSteel + 8);
    Disc(mine, 168, 168, 40, kSteel + 22);
    Disc(mine, 192, 192, 40, static_cast<uint8_t>(kRed + 6 + 4 * k));
    Add(out, "Airmine_" + std::to_string(k + 1), mine);
  }
  Add(out, "Barrel", Barrel());
  Add(out, "BarrelDUDbust", BarrelBust());
  // Pictures are looked up by name, so the third, fifth and seventh must keep their suffix, as in
  // BarrelRotate3(end).
  for (int32_t k = 1; k <= 8; k++)
    Add(out, Numbered("BarrelRotate", k) + (k == 3 || k == 5 || k == 7 ? "(end)" : ""), Turned(Barrel(), 2 * k));
  for (int32_t k = 1; k <= 4; k++) Add(out, Numbered("MetalChunk", k), Chunk(10, kSteel, static_cast<uint32_t>(40 + k)));
  for (int32_t k = 1; k <= 3; k++)
    Add(out, Numbered("StrongBio-MineDead", k), Wrecked(Chunk(16, kGreen, static_cast<uint32_t>(50 + k)), 55));
}

void AddProjectiles(TBitmaps& out) {
  for (int32_t k = 0; k < 3; k++) Add(out, "Plasma_" + std::to_string(k + 1), Plasma(k));
  Add(out, "NeutronCannonPuff1", Burst(16, 1, 3, kSky, kMenu, 60));
  for (int32_t k = 0; k < 3; k++) Add(out, Numbered("PlasmaPuf", k + 1), Rings(20, 2 + 3 * k, 3, static_cast<uint8_t>(kSky + 14 - 3 * k)));
  // Every projectile that turns: seen from each of its sixteen sides.
  struct TTurning {
    const char* name;
    int32_t side;
    TDart dart;
  };
  static const TTurning kTurning[] = {
      {"Seeker", 24, {18, 40, kRed + 15, kSteel + 20, kOrange + 14}},
      {"Nuke", 24, {20, 40, kGreen + 15, kYellow + 10, kGreen + 12}},
      {"ALDSLaser", 24, {20, 20, kGreen + 15, kGreen + 12, kGreen + 8}},
      {"Laser", 24, {20, 20, 63, kRed + 15, kRed + 10}},
  };
  for (const TTurning& t : kTurning)
    for (int32_t v = 0; v < 16; v++) {
      TCanvas c(t.side, t.side, kClear);
      Dart(c, t.dart, v);
      Add(out, std::string(t.name) + "_" + std::to_string(v + 1), c);
    }
  // The game's table places the missile's views by offsets of their own:
  // each picture is twice their size, so that its middle sits on the missile.
  for (const TZ_SpriteEntry& entry : TZ_BuildSpriteTable()) {
    if (!entry.source.starts_with("Missile_")) continue;
    TCanvas c(2 * entry.leftoffset, 2 * entry.topoffset, kClear);
    // The view comes from the name: "Missile_" has 8 characters, so Missile_12 gives 12 - 1, view
    // 11. std::stoi throws if no number follows.
    Dart(c, {66, 64, kSteel + 30, kSteel + 16, kOrange + 14, 1}, std::stoi(entry.source.substr(8)) - 1);
    Add(out, entry.source, c);
  }
  for (int32_t k = 1; k <= 3; k++) {
    TCanvas bolt(12, 12, kClear);
    Disc(bolt, 96, 96, (4 + k % 2) * 16, kOrange + 10);
    Disc(bolt, 96, 96, 32, kYellow + 15);
    Add(out, Numbered("EnemyLaser", k), bolt);
  }
  for (int32_t k = 1; k <= 3; k++) Add(out, Numbered("PhaseTorpedo", k), Orb(k, kMenu));
  for (int32_t k = 1; k <= 3; k++) {
    TCanvas wave = Rings(24, 8, 2, kGreen + 14);
    // The inner ring widens from 3 to 5 pixels up to 5 to 7 and so stays inside the outer one,
    // which begins at 8.
    Ring(wave, 192, 192, (2 + k) * 16, (4 + k) * 16, kGreen + 10);
    Add(out, Numbered("GravityWave", k), wave);
  }
  // Each ring lies two pixels further out and two shades lower; the fifth, 10 to 12, just reaches
  // the edge of the 24-pixel picture.
  for (int32_t k = 1; k <= 5; k++) Add(out, Numbered("GravityWavePuf", k), Rings(24, 2 * k, 2, static_cast<uint8_t>(kGreen + 15 - 2 * k)));
}

void AddEffects(TBitmaps& out) {
  for (int32_t k = 0; k < 10; k++)
    Add(out, "10FrameExplosion_" + std::to_string(k + 1), Burst(48, k, 10, kYellow, kOrange, static_cast<uint32_t>(100 + k)));
  for (int32_t k = 0; k < 5; k++)
    Add(out, "SmallXplode_" + std::to_string(k + 1), Burst(24, k, 5, kYellow, kOrange, static_cast<uint32_t>(200 + k)));
  for (int32_t k = 0; k < 3; k++) {
    Add(out, Numbered("FireSmoke", k + 1), Smoke(16, 16, 8, 5 + k, 40 - 6 * k, 3 - k, static_cast<uint32_t>(210 + k)));
    Add(out, Numbered("BurnerSmoke", k + 1), Smoke(16, 16, 8, 4 + k, 28 - 4 * k, 0, static_cast<uint32_t>(220 + k)));
    Add(out, Numbered("FireballPuff", k + 1), Burst(16, k, 3, kYellow, kOrange, static_cast<uint32_t>(230 + k)));
    Add(out, "BloodSplat_" + std::to_string(k + 1), Burst(16, k, 3, kRed, kRed, static_cast<uint32_t>(240 + k)));
  }
  // The puff climbs a pixel a frame, its middle going from row 18 to row 9, while its radius grows
  // from 3 to 7.
  for (int32_t k = 0; k < 10; k++)
    Add(out, "RisingSmoke_" + std::to_string(k + 1), Smoke(16, 24, 18 - k, 3 + k / 2, 44 - 2 * k, 0, static_cast<uint32_t>(250 + k)));
  for (int32_t k = 0; k < 5; k++) Add(out, "Sparks_" + std::to_string(k + 1), Sparks(k));
  // The game names frames 7 to 9 of its splashes without the underscore.
  struct TSplash {
    const char* name;
    uint8_t ramp;
  };
  for (const TSplash& s : {TSplash{"WaterSplash", kSky}, TSplash{"MudSplash", kBrick}, TSplash{"LavaSplash", kOrange}})
    for (int32_t k = 1; k <= 9; k++)
      Add(out, std::string(s.name) + (k <= 6 ? "_" : "") + std::to_string(k), Splash(s.ramp, k - 1));
  Add(out, "EndLevelDoor", ExitDoor());
  Add(out, "MissileWallBitmap", MissileWall());
  const std::vector<TCraftFace> plane = Plane();
  for (int32_t r = 0; r < 8; r++) Add(out, "NetTarnoPlane_" + std::to_string(r + 1), View(plane, 48, 2 * r));
}

}  // namespace

void AddSampleObjects(TarnoDatWriter& dat) {
  // The four groups only collect pictures; the file receives them as one table at the end, in the
  // order of these calls.
  TBitmaps sprites;
  AddPickups(sprites);
  AddEnemies(sprites);
  AddProjectiles(sprites);
  AddEffects(sprites);
  dat.AddBitmapTable("ObjectBitmaps", sprites);
}
