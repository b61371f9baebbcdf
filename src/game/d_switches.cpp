// The command-line switches of the game flow, read during start-up.
#include <algorithm>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_keypresets.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "game/d_files.h"
#include "game/d_main.h"
#include "game/d_ticks.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_hashlog.h"
#include "resources/v_video.h"

namespace {

// Inclusive limits. Unlike V_ClampDisplayMode's rule, nothing here holds the height to the width.
constexpr int32_t MINWIDTH = 320, MAXWIDTH = 4096;
constexpr int32_t MINHEIGHT = 200, MAXHEIGHT = 3072;
constexpr int32_t MINLIGHTBOOST = 16, MAXLIGHTBOOST = 1024;

// The index of the switch's value, 0 when the switch is absent or last.
int ValueOf(std::string_view name) {
  const int i = M_FindParam(name);
  return M_HasParamValue(i) ? i + 1 : 0;
}

bool Has(std::string_view name) { return M_FindParam(name) > 0; }

// The first switch present sets true, else the second false.
void OnOff(std::string_view on, std::string_view off, bool& value) {
  // With neither switch given the value stays as it was, so a saved setting survives; with both
  // given, on wins whatever their order.
  if (Has(on)) value = true;
  else if (Has(off)) value = false;
}

struct TNamedSize {
  const char* name;
  int32_t width, height;
};
// Row order matters: when lastsizeswitchwins is false, a later row overrides an earlier one if
// both switches are given.
constexpr TNamedSize NAMEDSIZES[] = {{"-fullhd", 1920, 1080}, {"-vga", 640, 480},
                                     {"-svga", 800, 600},     {"-cga", 320, 200},
                                     {"-cgaX2", 640, 400},    {"-cgaX3", 960, 600}};

// Into the build's size settings; not made even here.
void ReadScreenSize(int32_t& width, int32_t& height) {
  // Only the upper limit applies here, because -1 must get through to the desktop-size step at the
  // end. A width of 100 stays 100 for now and becomes 320 there.
  if (int v = ValueOf("-screenwidth")) width = std::min(TextToInt(ArgList[v]), MAXWIDTH);
  if (int v = ValueOf("-screenheight")) height = std::min(TextToInt(ArgList[v]), MAXHEIGHT);
  // Overrides the two switches above. "800x600" splits into 800 and 600; both are clamped at once,
  // so -1 cannot ask for the desktop size here.
  if (int v = ValueOf("-geom")) {
    std::string left, right;
    SplitAtCharSet(ArgList[v], left, right, TCharSet("xX"));
    width = std::clamp(TextToInt(left), MINWIDTH, MAXWIDTH);
    height = std::clamp(TextToInt(right), MINHEIGHT, MAXHEIGHT);
  }
  int latest = 0;
  // A named size overrides all the numeric switches. For "-svga -fullhd" with lastsizeswitchwins
  // set, -fullhd is taken first with the higher index, and -svga is then skipped because its index
  // is lower.
  for (const TNamedSize& size : NAMEDSIZES) {
    const int at = M_FindParam(size.name);
    if (at == 0 || (D_Build().lastsizeswitchwins && at < latest)) continue;
    latest = at;
    width = size.width;
    height = size.height;
  }
  // -1 stands for the desktop's size and has to be replaced before the clamp, which would turn it
  // into the minimum.
  if (height == -1) height = I_DesktopHeight();
  height = std::clamp(height, MINHEIGHT, MAXHEIGHT);
  if (width == -1) width = I_DesktopWidth();
  width = std::clamp(width, MINWIDTH, MAXWIDTH);
}

}  // namespace

void D_ReadGameSwitches() {
  // Assigned outright, so an absent switch clears the flag. deathmatch differs: it keeps its value
  // when neither of its switches is given.
  nomonsters = Has("-nomonsters");
  respawnparm = Has("-respawn");
  fastparm = Has("-fast");
  devparm = Has("-devparm");
  debugmode = Has("-debugmode");
  if (Has("-altdeath")) deathmatch = 2;
  else if (Has("-deathmatch")) deathmatch = 1;
}

void D_ReadTurboSwitch() {
  const int i = M_FindParam("-turbo");
  if (i == 0) return;
  // 200 serves both for a missing value and for one that is not a number; a number is held to
  // 10..200 percent.
  int32_t scale = 200;
  if (M_HasParamValue(i)) scale = std::clamp(TextToIntDef(ArgList[i + 1], 200), 10, 200);
  ConsolePrintf(" turbo scale: %d\r\n", scale);
  // Scales the tables in place, so a second call would scale them again. Multiplying before
  // dividing keeps the precision: 25 at 150 percent is 3750 / 100 = 37.
  for (int s = 0; s < 2; s++) {
    forwardmove[s] = forwardmove[s] * scale / 100;
    sidemove[s] = sidemove[s] * scale / 100;
  }
}

void D_ReadWartSwitch() {
  const int i = M_FindParam("-wart");
  if (i == 0) return;
  // Renamed in both argument lists so that D_ReadWarpSwitch can take up the same episode and map;
  // this function therefore has to run before that one.
  ArgList[i] = "-WARP";
  ArgOriginal[i] = "-warp";
  if (i + 2 >= ArgCount) return;
  const std::string episode = ArgOriginal[i + 1], map = ArgOriginal[i + 2];
  if (episode.empty() || map.empty()) return;
  // Only the first character of each value goes into the name: "1 3" gives ~devmaps\E1M3.wad.
  const std::string file = FormatText("~devmaps\\E%sM%s.wad", episode.substr(0, 1), map.substr(0, 1));
  ConsolePrintf("Warping to Episode %s, Map %s.\r\n", episode, map);
  D_AddFile(file);
}

void D_ReadDemoSwitches() {
  // Read first: a playback's hashes are compared whether a demo is named here
  // or later at the console.
  if (const int log = ValueOf("-worldhashes")) G_OpenWorldHashLog(ArgOriginal[log]);
  // -playdemo is preferred; -timedemo counts only when -playdemo is absent or has no value.
  int v = ValueOf("-playdemo");
  if (v == 0) v = ValueOf("-timedemo");
  if (v == 0) return;
  std::string name = ArgOriginal[v];
  // A name without a dot gets the extension: "demo1" becomes "demo1.lmp".
  if (name.find('.') == std::string::npos) name += ".lmp";
  // A longer name can be no lump: that demo plays from its file.
  if (G_DemoFileBase(name).size() <= 8) D_AddFile(name);
  ConsolePrintf("Playing demo %s.\r\n", name);
}

void D_ReadStartSwitches() {
  // These resets would wipe out what D_ReadWarpSwitch stores, so that function has to run after
  // this one.
  startskill = 1;
  startepisode = 1;
  startmap = 1;
  autostart = false;
  if (int v = ValueOf("-skill"); v && !ArgList[v].empty()) {
    // The skill counts from 0 and only the first character is read: "4" gives 3. The default of 1
    // is what "-skill 2" gives.
    startskill = static_cast<uint8_t>(ArgList[v][0] - '1');
    autostart = true;
  }
  if (int v = ValueOf("-episode")) {
    startepisode = TextToInt(ArgList[v]);
    startmap = 1;
    autostart = true;
  }
  // Relies on D_ReadGameSwitches having set deathmatch already.
  if (deathmatch) {
    if (int v = ValueOf("-timer")) {
      const int32_t minutes = TextToInt(ArgList[v]);
      ConsolePrintf("Levels will end after %d minute%s\r\n", minutes, minutes > 1 ? "s" : "");
    }
    if (Has("-avg")) ConsolePrint("Austin Virtual Gaming: Levels will end after 20 minutes\r\n");
  }
}

void D_ReadDisplaySwitches() {
  const TDBuild& build = D_Build();
  // Called without a null test, so every build table must supply this entry.
  build.readfullscreen();
  OnOff("-zaxisshift", "-nozaxisshift", zaxisshift);
  if (build.softwareswitches) OnOff("-fake3d", "-nofake3d", usefake3d);
  if (Has("-normalres")) detaillevel = 1;
  else if (Has("-mediumres")) detaillevel = 0;
  OnOff("-interpolate", "-nointerpolate", interpolate);
  if (Has("-forcecompatibilitymode")) forcecompatibilitymode = true;
  OnOff("-compatibilitymode", "-nocompatibilitymode", compatibilitymode);
  // Copied after the switches are applied, so the saved value includes the command line's choice.
  savedcompatibilitymode = compatibilitymode;
  if (int v = ValueOf("-spawnmask")) spawnmask = TextToInt(ArgList[v]);
  OnOff("-spawnrandommonsters", "-nospawnrandommonsters", spawnrandommonsters);
  OnOff("-mouse", "-nomouse", use_mouse);
  OnOff("-invertmouselook", "-noinvertmouselook", invertmouselook);
  OnOff("-invertmouseturn", "-noinvertmouseturn", invertmouseturn);
  // Not OnOff, because here the switch that turns the setting off wins when both are given.
  if (Has("-nojoystick")) use_joystick = false;
  else if (Has("-joystick")) use_joystick = true;
  ReadScreenSize(*build.screenwidth, *build.screenheight);

  // From here on, flags assigned with Has fall back to false when their switch is absent, while
  // the OnOff ones keep their setting.
  singletics = Has("-singletics");
  autoscreenshot = Has("-autoscreenshot");
  D_SetProgress(25);
  nodrawers = Has("-nodraw");
  noblit = Has("-noblit");
  norender = Has("-norender");
  blancbeforerender = build.softwareswitches && Has("-blancbeforerender");
  OnOff("-usetransparentsprites", "-dontusetransparentsprites", usetransparentsprites);
  OnOff("-uselightboost", "-dontuselightboost", uselightboost);
  if (int v = ValueOf("-lightboostfactor")) {
    const int32_t factor = TextToInt(ArgList[v]);
    // Both limits are allowed; a value outside them only warns and leaves the former factor in
    // place.
    if (factor >= MINLIGHTBOOST && factor <= MAXLIGHTBOOST) lightboostfactor = factor;
    else
      I_Warning("Invalid lightboostfactor specified from command line %d. Specify a value in range (%d..%d)\r\n",
                factor, MINLIGHTBOOST, MAXLIGHTBOOST);
  }
  OnOff("-chasecamera", "-nochasecamera", chasecamera);
}

int32_t D_ZoneSize() {
  // Whole megabytes for the screens, rounded down, plus 6: 10,000,000 bytes gives 9 + 6 = 15.
  const int32_t minimum = V_ScreensByteSize(-1) / (1 << 20) + 6;
  int32_t size = std::max(zonesize, minimum);
  // Replaces the setting even when it is smaller. With a minimum of 15 and a setting of 64, "-zone
  // 32" gives 32, while "-zone 8" prints the message and gives 15.
  if (int v = ValueOf("-zone")) {
    size = TextToInt(ArgList[v]);
    if (size < minimum) {
      ConsolePrintf("Zone memory allocation needs at least %d MB (%d).\r\n", minimum, size);
      size = minimum;
    }
  }
  zonesize = size;
  return size;
}

void D_ReadWarpSwitch() {
  const int i = M_FindParam("-warp");
  if (i == 0 || i + 2 >= ArgCount) return;
  // A marker for text that is not a number. Both values are checked before anything is stored, so
  // a bad map does not leave a changed episode behind.
  const int32_t none = -2147483647;
  const int32_t episode = TextToIntDef(ArgList[i + 1], none), map = TextToIntDef(ArgList[i + 2], none);
  if (episode == none || map == none) return;
  startepisode = episode;
  startmap = map;
  autostart = true;
}

void D_ReadKeyboardModeSwitch() {
  const int v = ValueOf("-keyboardmode");
  if (v == 0) return;
  // Upper case makes "wasd" and "WASD" equal; an unknown mode changes nothing.
  const std::string mode = UpperCaseAscii(ArgList[v]);
  if (mode == "0" || mode == "ARROWS") M_SetKeyboardMode(0);
  else if (mode == "1" || mode == "WASD") M_SetKeyboardMode(1);
  else if (mode == "2" || mode == "ESDF") M_SetKeyboardMode(2);
}
