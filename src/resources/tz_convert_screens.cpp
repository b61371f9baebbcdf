// The converter's screen steps: full-screen pictures, menu and HUD pictures,
// and the cockpit overlay.
#include <string>
#include <vector>

#include "Base/m_numtext.h"
#include "resources/m_lebytes.h"
#include "resources/tz_bitmap.h"
#include "resources/tz_converter.h"
#include "resources/tz_patchwriter.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The help pages end at the first missing number, so this is only an upper bound; it also keeps
// the page number within the two digits of HELP01 to HELP99.
constexpr int32_t kMaxHelpPages = 99;
constexpr uint8_t kOpaque254 = 252;

// Own-palette menu pictures, fully opaque, in the order they are numbered.
constexpr const char* kMenuPictures[] = {
    "SelectSkill",   "SkillButton1",     "SkillButton2",       "SkillButton3",    "SkillButton4",
    "PlayerNameBox", "SelectEpisode",    "EpisodeButton1",     "EpisodeButton2",  "EpisodeButton3",
    "SkillPicture1", "SkillPicture2",    "SkillPicture3",      "SkillPicture4",   "TopTenScreen",
    "NetworkMenu",   "NetworkMenuOverlay", "StatsScreen",      "DebriefScreen1",  "DebriefScreen2",
    "DebriefScreen3", "NetDebriefScreen", "NetFlag",           "StartLogo",       "MainMenu",
    "MainMenuButton1", "MainMenuButton2", "MainMenuButton3",   "MainMenuButton4", "MainMenuButton5",
    "MainMenuButton6", "MainMenuButton7", "MainMenuButton8",   "OptionMenu",      "Option1",
    "Option2",       "Option3",          "VosticLogo"};

// Row-major HUD pictures in the order they are numbered; `zero` marks those
// whose index 0 is transparent, the others show their stored 254 as holes.
struct THudPicture {
  const char* name;
  // Handed to ConvertRawPicture as colour 0 when set and as -1 when not.
  bool zero;
};
// The order decides the lump numbers: the counter moves on only for pictures that were converted,
// so an entry inserted here shifts the numbers of the pictures after it.
constexpr THudPicture kHudPictures[] = {
    {"ArmourBar", false},
    {"BackViewOn", true},
    {"CockpitNumOn", true},
    {"CockpitNumUse", true},
    {"CockPitRadar", false},
    {"CrossHair", true},
    {"CrossLock1", true},
    {"CrossLock2", true},
    {"CrossLock3", true},
    {"CrossLock4", true},
    {"CrossLock5", true},
    {"CrossLock6", true},
    {"EnergyBar", false},
    {"EnhancedEPCWeaponPicture", false},
    {"HelpScreen", false},
    {"HelpScreen2", false},
    {"LeftArrow", true},
    {"MissionBack", false},
    {"MissionBegin", false},
    {"MissionForward", false},
    {"MissionLoad", false},
    {"MissionPause", false},
    {"MissionQuit", false},
    {"MissionReverse", false},
    {"MissionSave", false},
    {"MissionScreen", false},
    {"MissionStats", false},
    {"NetworkChatScreen", false},
    {"PlasmaIcon", true},
    {"PowerUpIcon[1]", true},
    {"PowerUpIcon[2]", true},
    {"PowerUpIcon[3]", true},
    {"PowerUpIcon[4]", true},
    {"PowerUpIcon[5]", true},
    {"RadarOverlay", false},
    {"RightArrow", true},
    {"SaveLoadScreen", false},
    {"ShieldBar", false},
    {"SmallCrossHair", true},
    {"SmallCrossLock", true},
    {"StatAmmo1", false},
    {"StatAmmo2", false},
    {"StatAmmo3", false},
    {"StatAmmo4", false},
    {"StatAmmo5", false},
    {"StatAmmo6", false},
    {"StatAmmo7", false},
    {"StatAmmo8", false},
    {"StatusBarFlag", false},
    {"StatusBarImage", false},
    {"StatusBarKill", false},
    {"SuperEPCWeaponPicture", false},
    {"ThreatOffMap", false},
    {"ThreatOnMap", false},
    {"TileBitmap", false},
    {"Weapon1Image", false},
    {"Weapon2Image", false},
    {"Weapon3Image", false},
    {"Weapon4Image", false},
    {"Weapon5Image", false},
    {"Weapon6Image", false},
    {"Weapon7Image", false},
    {"WeaponNumOff", false},
    {"WeaponNumOn", false},
    {"WeaponNumUse", false},
};

// The weapon digit strips: seven 8 x 9 digits side by side.
constexpr const char* kDigitStrips[] = {"WeaponNumOn", "WeaponNumOff", "WeaponNumUse"};
constexpr int32_t kDigits = 7;
constexpr int32_t kDigitWidth = 8;
constexpr int32_t kDigitHeight = 9;
constexpr int32_t kStripWidth = kDigits * kDigitWidth;
constexpr int32_t kStripSize = 4 + kStripWidth * kDigitHeight;  // 508

// The cockpit overlay: four planes of run-length records over a 320 x 200
// picture, plane k holding the columns 4x + k.
constexpr int32_t kCockpitWidth = 320;
constexpr int32_t kCockpitHeight = 200;
constexpr int32_t kCockpitPlanes = 4;
constexpr int32_t kPlanePixels = kCockpitWidth * kCockpitHeight / kCockpitPlanes;  // 16000
constexpr int32_t kCockpitPixels = kCockpitWidth * kCockpitHeight;
constexpr int32_t kPlaneRowBytes = kCockpitWidth / kCockpitPlanes;  // 80
// The first 8 bytes hold one 16-bit count for each plane; the records start after all 12.
constexpr int32_t kCockpitHeader = 12;
constexpr uint8_t kPlaneEnd = 255;
// The byte after it says how many pixels stay transparent. As 0 and 255 are control values,
// neither can be drawn as a colour.
constexpr uint8_t kPlaneSkip = 0;

// Counted(7) gives TARNO007. That is eight characters, the most a WAD lump name holds, so the
// counter has to stay below 1000.
std::string Counted(int32_t counter) { return "TARNO" + IntToTextZeroPad(3, counter); }

std::string MissionName(std::string_view family, int32_t episode, int32_t mission) {
  return std::string(family) + "[" + IntToText(episode) + "][" + IntToText(mission) + "]";
}

}  // namespace

// Returns true when at least one picture was converted. The "any |=" form still runs each
// conversion after an earlier one has succeeded, which a short-circuiting "||" would not do.
bool TTarnoToWADConverter::ConvertScreens() {
  bool any = false;
  for (int32_t n = 1; n <= kMaxHelpPages; n++) {
    const std::string resource = "OrderInfo[" + IntToText(n) + "]";
    const std::string lump = "HELP" + IntToTextZeroPad(2, n);
    // A gap in the numbering ends the search: with pages 1, 2 and 4 present, page 4 is not
    // converted.
    if (!ConvertRawPicture(resource, lump, -1, true)) break;
    AddAlias(lump, resource);
    any = true;
  }
  if (ConvertPalettedPicture("MainTitle", "TITLEPIC", true)) {
    // The title in its own colours, for the own-palette picture reader.
    AddResourceFileEntry("MainTitle", "TITLEPIC.TARNO32");
    any = true;
  }
  any |= ConvertPalettedPictureMasked("DemoDecal", "M_TARNO", 0);
  any |= ConvertPalettedPictureMasked("BriefScreen", "M_BRIEF", 0);
  // Always: the alias lump is written even without these pictures.
  AddAlias("TITLEPIC", "MainTitle");
  AddAlias("M_TARNO", "DemoDecal");
  AddAlias("M_BRIEF", "BriefScreen");
  return any;
}

// One counter runs through all the groups below. With all 38 menu pictures present the first HUD
// picture becomes TARNO039; with one of them missing it becomes TARNO038. Later code that refers
// to a picture should therefore go by its alias rather than by a fixed number.
bool TTarnoToWADConverter::ConvertMenuPictures() {
  int32_t counter = 1;
  // Called after the lump is written. Both the lump name and the conversion are evaluated as
  // arguments, before the counter moves, so the picture and its alias get the same number.
  const auto written = [&](bool converted, std::string_view lump, std::string_view alias) {
    if (!converted) return;
    AddAlias(lump, alias);
    counter++;
  };
  for (const char* name : kMenuPictures) written(ConvertPalettedPicture(name, Counted(counter), true), Counted(counter), name);
  for (const THudPicture& hud : kHudPictures)
    written(ConvertRawPicture(hud.name, Counted(counter), hud.zero ? 0 : -1, false), Counted(counter), hud.name);
  for (int32_t episode = 1; episode <= 3; episode++)
    for (int32_t mission = 1; mission <= 9; mission++) {
      const std::string digits = IntToText(episode) + IntToText(mission);
      for (const auto& [family, suffix] : {std::pair{"MissionPrimary", "PRI"}, std::pair{"MissionSecondary", "SEC"}}) {
        const std::string resource = MissionName(family, episode, mission);
        const std::string lump = "OBJ" + digits + suffix;
        // These lumps are named by episode and mission, as in OBJ25PRI, yet each one also moves
        // the counter on. The digit lumps that follow skip as many numbers as there were objective
        // pictures.
        written(ConvertRawPicture(resource, lump, -1, false), lump, resource);
      }
    }

  TBytes strip;
  for (const char* name : kDigitStrips) {
    // Only the exact size is accepted, because the steps below take 4 header bytes and 56 x 9
    // pixels for granted. A strip of another size is passed over without an error.
    if (!ReadResource(name, strip) || strip.size() != kStripSize) continue;
    TBytes columns(strip.begin() + 4, strip.end());
    TZ_ReplaceColor(columns.data(), kStripWidth, kDigitHeight, kOpaque254, TZ_TRANSPARENT);
    // Once the strip is stored column by column, each digit is one unbroken run of 8 x 9 = 72
    // bytes, so the digit at index 2 starts at byte 144. In row order the digits would be
    // interleaved.
    TZ_TransposeBitmap(columns.data(), kStripWidth, kDigitHeight);
    for (int32_t digit = 0; digit < kDigits; digit++) {
      const TBytes patch = TZ_WritePatch(columns.data() + digit * kDigitWidth * kDigitHeight, kDigitWidth,
                                         kDigitHeight, 0, 0, false);
      writer_->AddData(Counted(counter), patch.data(), static_cast<int32_t>(patch.size()));
      // The alias counts from 1, so the strip's first digit is listed as WeaponNumOn1.
      written(true, Counted(counter), name + IntToText(digit + 1));
    }
  }
  // The counter starts at 1 and moves only on success, so a higher value means that something was
  // written.
  return counter > 1;
}

// Decodes the four planes into one picture that starts out transparent, so pixels that are skipped
// or never reached stay holes. A missing overlay returns false, while one shorter than its header
// is a fatal error.
bool TTarnoToWADConverter::ConvertCockpit() {
  TBytes overlay;
  if (!ReadResourceAtLeast("CockPitOverlay", kCockpitHeader, overlay)) return false;
  TTarnoBitmap cockpit(kCockpitWidth, kCockpitHeight);
  cockpit.Fill(TZ_TRANSPARENT);
  const int64_t end = static_cast<int64_t>(overlay.size());
  int64_t start = kCockpitHeader;
  for (int32_t plane = 0; plane < kCockpitPlanes; plane++) {
    // The count is signed: a negative one runs no records for this plane and moves the next
    // plane's start backwards, which is why the loop also tests that the position is not below 0.
    const int32_t records = static_cast<int16_t>(GetLE16(overlay.data() + 2 * plane));
    int64_t at = start;
    // A position over all planes, 16000 to each. In plane 1, p = 16085 gives x = 4 * (16085 % 80)
    // + 1 = 21 and y = 85 / 80 = 1.
    int32_t p = kPlanePixels * plane;
    // The sizes and counts are the file's: the reads stop at its end.
    for (int32_t r = 0; r < records && at >= 0 && at < end; r++) {
      const uint8_t v = overlay[at++];
      if (v == kPlaneEnd) break;
      if (v == kPlaneSkip) {
        // A skip marker as the very last byte has no count to read.
        if (at >= end) break;
        p += overlay[at++];
        continue;
      }
      // Skips can carry p beyond the last plane, where the formula would give a column offset of 4
      // or more instead of 0 to 3.
      if (p < kCockpitPixels)
        cockpit.SetPixel(kCockpitPlanes * (p % kPlaneRowBytes) + p / kPlanePixels, (p % kPlanePixels) / kPlaneRowBytes,
                         v);
      p++;
    }
    // The next plane's start follows from the header's count alone, not from how far the loop got,
    // so an early end marker does not shift the planes after it.
    start += records;
  }
  WritePicture("ConvertCockpit", "CockPitOverlay", "COCKPIT",
               TZ_WritePatch(cockpit.Pixels(), kCockpitWidth, kCockpitHeight, 0, 0, false));
  return true;
}
