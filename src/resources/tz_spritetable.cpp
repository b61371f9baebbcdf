/*
 * Builds the list that pairs bitmap names with sprite lump names and picture offsets.
 * TZ_BuildSpriteTable drives a small builder whose calls pass through the TZ_AddSprite functions
 * to one Add, which checks the size limit before it appends. Entries keep the order of the calls,
 * and nothing here looks for duplicate lump names, so the frame letters given for a sprite must be
 * kept apart by hand. TZ_RepairObjectNames works on a separate list of names and gives repeated
 * ones the numbers that the table asks for.
 */
#include "resources/tz_spritetable.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_numtext.h"

namespace {

// Indexed by view number less one. Odd views take the digits 1 to 8 and even views the characters
// between them: view 3 is '2', view 4 is 'A'.
constexpr char kRotations16[] = "192A3B4C5D6E7F8G";

// These must stay consecutive and in this order, because TZ_SpritePrefix uses the distance from
// kEXPB as an index.
constexpr int32_t kEXPB = 1000, kEXPS = 1001, kSMOB = 1002, kSMOS = 1003, kPUFF = 1004, kPLAY = 1005;

// The one place where entries are appended, so the size check before it covers every table
// function.
void Add(std::vector<TZ_SpriteEntry>& table, std::string source, std::string lump, tzspriteoffsets_t offsets) {
  TZ_CheckSpriteTableSize(table);
  table.push_back({std::move(source), std::move(lump), offsets.left, offsets.top, offsets.standard});
}

std::string Numbered(std::string_view name, int32_t n) { return std::string(name) + "_" + IntToText(n); }

}  // namespace

std::string TZ_SpritePrefix(int32_t sprite) {
  // Same order as kEXPB to kPLAY: sprite 1002 takes index 2, SMOB.
  static const char* const kNamed[] = {"EXPB", "EXPS", "SMOB", "SMOS", "PUFF", "PLAY"};
  if (sprite >= 0 && sprite <= 66) return "ZT" + IntToTextZeroPad(2, sprite);
  if (sprite >= 67 && sprite <= 999) return "X" + IntToTextZeroPad(3, sprite);
  if (sprite >= kEXPB && sprite <= kPLAY) return kNamed[sprite - kEXPB];
  return IntToTextZeroPad(4, sprite);
}

// remove only shifts the kept characters forward, so erase must cut off the tail. "Rui_1" becomes
// "Rui1".
std::string TZ_StripUnderscores(std::string_view name) {
  std::string out(name);
  out.erase(std::remove(out.begin(), out.end(), '_'), out.end());
  return out;
}

void TZ_CheckSpriteTableSize(const std::vector<TZ_SpriteEntry>& table) {
  // Called before an entry is added: a table of 1023 still passes, one of 1024 is fatal.
  if (table.size() >= static_cast<size_t>(TZ_MAXSPRITEENTRIES))
    I_Error("TTarnoToWADConverter.GenerateSprites(): Sprite table overflow, numsprinfo=%d",
            static_cast<int32_t>(table.size()));
}

void TZ_AddSpriteFrames(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite, int32_t count,
                        char frame, tzspriteoffsets_t offsets) {
  const std::string prefix = TZ_SpritePrefix(sprite);
  // Names and frames advance together: Sparks with sprite 90 and count 5 gives Sparks_1 as X090A0
  // up to Sparks_5 as X090E0. A count of 0 adds nothing.
  for (int32_t i = 1; i <= count; i++)
    Add(table, Numbered(name, i), prefix + static_cast<char>(frame + i - 1) + "0", offsets);
}

void TZ_AddSpriteRotations8(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite,
                            int32_t groups, char frame, tzspriteoffsets_t offsets) {
  const std::string prefix = TZ_SpritePrefix(sprite);
  // Bitmaps are numbered straight through the groups while the rotation starts again at 1. For
  // ExoDroid, group 2 and rotation 3 read ExoDroid_11 and give ZT38B3.
  for (int32_t g = 1; g <= groups; g++)
    for (int32_t r = 1; r <= 8; r++)
      Add(table, Numbered(name, r + 8 * (g - 1)), prefix + static_cast<char>(frame + g - 1) + static_cast<char>('0' + r),
          offsets);
}

void TZ_AddSpriteRotations16(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite,
                             int32_t groups, char frame, int32_t only, tzspriteoffsets_t offsets) {
  const std::string prefix = TZ_SpritePrefix(sprite);
  for (int32_t g = 1; g <= groups; g++)
    for (int32_t i = 1; i <= 16; i++) {
      // Skipping instead of shortening the loop keeps the bitmap number and the rotation character
      // of the view: only = 5 still reads name_5 with rotation '3'.
      if (only != 0 && i != only) continue;
      Add(table, Numbered(name, i + 16 * (g - 1)), prefix + static_cast<char>(frame + g - 1) + kRotations16[i - 1],
          offsets);
    }
}

void TZ_AddSpriteEntry(std::vector<TZ_SpriteEntry>& table, std::string_view name, int32_t sprite, char frame,
                       char rotation, char frame2, char rotation2, tzspriteoffsets_t offsets) {
  std::string lump = TZ_SpritePrefix(sprite) + frame + rotation;
  // A plain lump has six characters and a mirrored one eight, such as ZT63A2A8 for Dozer2. The
  // test is for the value 0, not the character '0'.
  if (frame2 != 0) lump = lump + frame2 + rotation2;
  Add(table, std::string(name), std::move(lump), offsets);
}

namespace {

// Table builders without the table argument, for the list below.
class TSpriteTableBuilder {
 public:
  std::vector<TZ_SpriteEntry> table;

  void Frames(std::string_view name, int32_t sprite, int32_t count, char frame = 'A',
              tzspriteoffsets_t offsets = TZ_STANDARDOFFSETS) {
    TZ_AddSpriteFrames(table, name, sprite, count, frame, offsets);
  }
  void Rotations8(std::string_view name, int32_t sprite, int32_t groups, char frame = 'A',
                  tzspriteoffsets_t offsets = TZ_STANDARDOFFSETS) {
    TZ_AddSpriteRotations8(table, name, sprite, groups, frame, offsets);
  }
  // Fixed to one group at frame A; `only` lets the caller add a single view with its own offsets.
  void Rotations16(std::string_view name, int32_t sprite, int32_t only = 0,
                   tzspriteoffsets_t offsets = TZ_STANDARDOFFSETS) {
    TZ_AddSpriteRotations16(table, name, sprite, 1, 'A', only, offsets);
  }
  void One(std::string_view name, int32_t sprite, char frame, char rotation,
           tzspriteoffsets_t offsets = TZ_STANDARDOFFSETS) {
    TZ_AddSpriteEntry(table, name, sprite, frame, rotation, 0, 0, offsets);
  }
  void Mirrored(std::string_view name, int32_t sprite, char frame, char rotation, char frame2, char rotation2) {
    TZ_AddSpriteEntry(table, name, sprite, frame, rotation, frame2, rotation2, TZ_STANDARDOFFSETS);
  }
  // name1, name2 ... as consecutive frames at rotation 0.
  void Series(std::string_view name, int32_t sprite, int32_t first, int32_t last, char frame) {
    // Both ends are included and each number takes the next letter: RotatingLight 2 to 9 fills A
    // to H. The number follows the name directly, without the underscore that Frames puts in.
    for (int32_t n = first; n <= last; n++) One(std::string(name) + IntToText(n), sprite, frame++, '0');
  }
  // BODY1 as frame B rotation 1 and mirrored C1, BODY2 as B2 and C8, ...
  void MirroredRing(std::string_view name, int32_t sprite, char frame, char frame2) {
    // The mirrored rotation runs backwards: 2 pairs with 8, 3 with 7, 8 with 2, while 1 and 5 pair
    // with themselves. Eight pictures thus fill all eight rotations of both frames.
    for (int32_t r = 1; r <= 8; r++)
      Mirrored(std::string(name) + IntToText(r), sprite, frame, static_cast<char>('0' + r), frame2,
               static_cast<char>('0' + (r == 1 ? 1 : 10 - r)));
  }
};

// Left offsets of the 16 views of the missile, by view number.
constexpr int32_t kMissileLeft[16] = {14, 22, 32, 37, 37, 36, 31, 23, 14, 23, 31, 36, 38, 37, 32, 22};

}  // namespace

std::vector<TZ_SpriteEntry> TZ_BuildSpriteTable() {
  static const char* const kPickups[28] = {
      "FullArmour",          "FullShield",           "FullEnergy",          "SuperCharge",
      "RapidShld.Recharger", "RapidEngy.Energizer",  "ManeuveringJets",     "NightVisionSys",
      "PlasmaBomb",          "A.L.D.S",              "GodMode",             "LaserCannons",
      "ExplosiveCannon",     "PlasmaCannon",         "NuclearWeaponSystem", "SeekingMissileSystem",
      "PhaseTorpedoSystem",  "GravityWaveDevice",    "250ShellPack",        "500ShellPack",
      "1000ShellPack",       "5Nukes",               "25Nukes",             "10Torps",
      "50Torps",             "20Missiles",           "50Missiles",          "BoomPack"};
  // Shared by each sprite that shows the DroneB bitmaps, so that they are all placed alike.
  const tzspriteoffsets_t droneb = TZ_SpriteOffsets(63, 67);
  TSpriteTableBuilder b;
  // The size check stops the table at this number, so it never has to reallocate while it grows.
  b.table.reserve(TZ_MAXSPRITEENTRIES);
  // The index in kPickups is also the sprite number, so the order of the names decides which of
  // the prefixes ZT00 to ZT27 each gets.
  for (int32_t i = 0; i < 28; i++) b.Frames(kPickups[i], i, 3);

  b.Frames("WeakBiomine", 28, 3);
  b.One("WeakBio-MineFall", 28, 'D', '0', TZ_SpriteOffsets(31, 37));
  // Start letters follow on from the frames already used: A to C and D above, then E to G here and
  // H to O for the chunks.
  b.Series("WeakBio-MineDead", 28, 1, 3, 'E');
  b.Series("WeakBioChunk", 28, 1, 8, 'H');

  b.Frames("PowerBiomine", 29, 3);
  b.One("BlackBioBottom", 29, 'D', '0');
  b.One("BlackBioChunk", 29, 'E', '0');
  b.One("BlackBioTop", 29, 'F', '0');

  b.Rotations8("AlienFodder", 30, 3);
  // Rotations8 would ask for FodderFire_1, with an underscore, so the eight views are added one by
  // one as rotations of frame D.
  for (int32_t r = 1; r <= 8; r++) b.One("FodderFire" + IntToText(r), 30, 'D', static_cast<char>('0' + r));
  b.Series("FodderBust", 30, 1, 5, 'E');
  b.One("FodderDEAD", 30, 'J', '0');
  b.Series("FodderHead", 30, 1, 8, 'K');
  b.One("FodderShot", 30, 'S', '0');

  b.Rotations8("DroneB", 31, 1, 'A', droneb);
  b.Rotations8("DroneB", 32, 1, 'A', droneb);

  b.Rotations8("DroneA", 33, 1);
  b.Series("DroneA1Chunk", 33, 1, 8, 'B');
  b.One("DroneA3Chunk", 33, 'J', '0');

  b.Rotations8("DroneC", 34, 1);
  b.Series("DroneCLeftChunk", 34, 1, 8, 'B');
  // The eight chunks before it fill B to I, so the body starts at J.
  b.Rotations8("MissileBoatBody", 34, 1, 'J');
  b.Series("DroneCSingleChunk", 34, 1, 2, 'K');

  b.Rotations8("LightAssault", 35, 1);
  b.One("StormBirdChunk5", 35, 'B', '0');
  b.Rotations8("SkyFireBodyBusted", 35, 1, 'C');

  b.Rotations8("HeavyFighter", 36, 1);
  b.One("SkyFireChunk1", 36, 'B', '0');
  b.Rotations8("StormBirdBodyBust", 36, 1, 'C');

  b.Rotations8("Spawner", 37, 1);

  b.Rotations8("ExoDroid", 38, 3, 'A', TZ_SpriteOffsets(113, 188));
  b.MirroredRing("ExoDroidFire", 38, 'D', 'E');
  b.Series("Exo-DroidArm", 38, 1, 8, 'F');
  b.One("Exo-DroidDeadBitmap", 38, 'N', '0');

  b.Frames("SnakeDemonBadassHead", 39, 3);
  // The same bitmap serves two frames, D and E.
  b.One("SnakeDemonBadassBody", 39, 'D', '0');
  b.One("SnakeDemonBadassBody", 39, 'E', '0');

  b.Frames("Airmine", 40, 3);
  b.Rotations8("RadarDish", 41, 1);
  b.Frames("ShieldGen", 43, 3);
  b.Frames("SecondCoolant", 44, 3);

  b.One("BioMech9", 45, 'A', '0');
  b.MirroredRing("BioMechBodyBust", 45, 'B', 'C');
  b.One("BioMechChunk", 45, 'D', '0');
  b.Series("BioXplode", 45, 1, 5, 'E');
  b.Series("BioChunk", 45, 1, 4, 'J');

  b.Frames("EngineCore", 46, 3);
  b.Rotations8("DroneB", 47, 1, 'A', droneb);
  b.Rotations8("DroneA", 48, 1);
  b.Rotations8("DroneC", 49, 1);
  b.Rotations8("LightAssault", 50, 1);
  b.Rotations8("LightAssault", 51, 1);
  b.Rotations8("BioMech", 52, 1);
  b.Rotations8("DroneB", 53, 1, 'A', droneb);

  b.One("Rui_1", 54, 'A', '0');
  b.One("Rui_2", 54, 'B', '0');
  b.One("Rui_3", 54, 'C', '0');
  b.One("RuiBust_1", 54, 'D', '0');
  b.One("RuiBust_2", 54, 'E', '0');
  b.One("RuiBust_3", 54, 'F', '0');
  b.One("RuiFall", 54, 'G', '0');
  b.One("RuiDead", 54, 'H', '0');

  b.Frames("ShldGenerator", 55, 3);
  b.Frames("CoolantGener", 56, 3);
  b.Rotations8("RadarDish", 57, 1);
  b.Rotations8("DroneC", 58, 1);
  b.Rotations8("DroneA", 59, 1);

  b.Series("RotatingLight", 60, 2, 9, 'A');
  b.One("RotatingLightBUST", 60, 'I', '0');

  b.One("Egg", 61, 'A', '0');
  b.One("Eggbust", 61, 'B', '0');

  b.One("Barrel", 62, 'A', '0');
  b.One("BarrelDUDbust", 62, 'B', '0');
  b.One("BarrelRotate1", 62, 'C', '0');
  b.One("BarrelRotate2", 62, 'D', '0');
  b.One("BarrelRotate3(end)", 62, 'E', '0');
  b.One("BarrelRotate4", 62, 'F', '0');
  b.One("BarrelRotate5(end)", 62, 'G', '0');
  b.One("BarrelRotate6", 62, 'H', '0');
  b.One("BarrelRotate7(end)", 62, 'I', '0');
  b.One("BarrelRotate8", 62, 'J', '0');
  b.One("BarrelRotate3(end)", 62, 'K', '0');
  b.One("BarrelRotate5(end)", 62, 'L', '0');
  b.One("BarrelRotate7(end)", 62, 'M', '0');

  // Five pictures cover eight rotations: 1 and 5 stand alone, and the other three are each used
  // mirrored for the opposite side.
  b.One("Dozer1", 63, 'A', '1');
  b.Mirrored("Dozer2", 63, 'A', '2', 'A', '8');
  b.Mirrored("Dozer3", 63, 'A', '3', 'A', '7');
  b.Mirrored("Dozer4", 63, 'A', '4', 'A', '6');
  b.One("Dozer5", 63, 'A', '5');

  b.Rotations8("Lift", 64, 1);
  b.One("SecondCoolant_1", 65, 'A', '0');
  b.One("SecondCoolant_1", 66, 'A', '0');

  b.Frames("Plasma", 67, 3);
  b.One("NeutronCannonPuff1", 67, 'D', '0');
  b.Series("PlasmaPuf", 67, 1, 3, 'E');
  b.Series("FireSmoke", 68, 1, 3, 'A');
  b.Rotations16("Seeker", 69);
  b.Frames("10FrameExplosion", kEXPB, 10);
  b.Frames("SmallXplode", kEXPS, 5);
  b.Frames("RisingSmoke", kSMOB, 10);
  b.Series("BurnerSmoke", kSMOS, 1, 3, 'A');
  b.Series("FireballPuff", kPUFF, 1, 3, 'A');
  b.Rotations16("Nuke", 75);
  b.Series("PhaseTorpedo", 77, 1, 3, 'A');
  b.Series("GravityWave", 78, 1, 3, 'A');
  b.Series("GravityWavePuf", 79, 1, 5, 'A');
  for (int32_t i = 1; i <= 16; i++) {
    // Front and back views are the lowest, side views the highest.
    const int32_t left = kMissileLeft[i - 1];
    // Each view is added by its own call because its offsets differ. View 1 has left 14 and so top
    // 12, view 2 has 22 and 13, view 4 has 37 and 14.
    b.Rotations16("Missile", 81, i, TZ_SpriteOffsets(left, left < 20 ? 12 : left < 35 ? 13 : 14));
  }
  b.Rotations8("DroneBBody", 83, 1);
  b.Series("EnemyLaser", 84, 1, 3, 'A');
  b.One("DroneABodyBusted1", 85, 'A', '0');
  // Two sets of bitmaps share sprite 86: this one takes frames A to C, the metal chunks D to G.
  b.Series("StrongBio-MineDead", 86, 1, 3, 'A');
  b.Series("MetalChunk", 86, 1, 4, 'D');
  b.Rotations16("ALDSLaser", 87);
  b.Rotations16("Laser", 88);
  b.Frames("BloodSplat", 89, 3);
  b.Frames("Sparks", 90, 5);
  int32_t sprite = 91;
  // Sprites 91, 92 and 93 in this order. Pictures 1 to 6 become frames A to F and 7 to 9 become G
  // to I; the sprite number moves on only with the second call.
  for (const char* splash : {"WaterSplash", "MudSplash", "LavaSplash"}) {
    b.Frames(splash, sprite, 6);
    b.Series(splash, sprite++, 7, 9, 'G');
  }
  // 23 frames of eight rotations, 184 entries.
  for (char frame = 'A'; frame <= 'W'; frame++) b.Rotations8("NetTarnoPlane", kPLAY, 1, frame);
  b.One("EndLevelDoor", 9000, 'A', '0');
  b.One("MissileWallBitmap", 9001, 'A', '0');
  // The table is a member of the builder, so a plain return would copy it.
  return std::move(b.table);
}

// Running it again changes nothing, as the renamed entries no longer meet its tests.
void TZ_RepairObjectNames(std::vector<std::string>& names) {
  const auto all = [&](size_t first, std::string_view name) {
    // Checked first, so a list that is too short is left alone instead of being read past its end.
    if (names.size() < first + 3) return false;
    for (size_t i = first; i < first + 3; i++)
      if (names[i] != name) return false;
    return true;
  };
  // Renamed only when all three neighbours hold the same name; the first keeps it.
  if (all(0, "SecondCoolant1")) {
    names[1] = "SecondCoolant2";
    names[2] = "SecondCoolant3";
  }
  if (all(6, "CoolantGener1")) {
    names[7] = "CoolantGener2";
    names[8] = "CoolantGener3";
  }
  for (const char* splash : {"WaterSplash", "MudSplash", "LavaSplash"})
    for (int32_t n = 1; n <= 3; n++) {
      const std::string name = splash + IntToText(n);
      // Exactly two are needed: the earlier one gets the number plus 6, so the first of two
      // WaterSplash1 becomes WaterSplash7, the name the sprite table uses for frame G. A name
      // found once or three times stays.
      if (std::count(names.begin(), names.end(), name) != 2) continue;
      *std::find(names.begin(), names.end(), name) = splash + IntToText(6 + n);
    }
}
