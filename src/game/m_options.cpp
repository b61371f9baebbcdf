/*
 * Fills the options pages with items and drawers and holds the routines behind those items. A
 * routine changes a global setting, and the page's drawer reads that setting again at the next
 * draw, so nothing has to be told to redraw. Drawers place values by row number and therefore
 * depend on the item order given in M_FillOptionPages. The chosen video mode is kept in
 * videomodeindex until it is applied; volume and display-mode changes go out through
 * M_OptionCalls.
 */
#include "game/m_options.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/i_displaymodes.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_keypresets.h"
#include "Base/m_numtext.h"
#include "game/d_notify.h"
#include "game/m_draw.h"
#include "game/m_keybindings.h"
#include "game/m_mainpages.h"
#include "game/m_optiontable.h"
#include "game/m_pages.h"
#include "game/mn_text.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_widescreen.h"
#include "resources/m_screenshot.h"
#include "sound/s_sound.h"

// Index into I_DisplayModes(). It can be out of range if the list is shorter than before, so
// M_ChosenVideoMode clamps it before it is used.
int32_t videomodeindex = 0;

namespace {

// The table M_OptionCalls starts with and M_ResetOptionPages puts back.
constexpr TOptionCalls DefaultOptionCalls = {D_NotifyDisplayModeChange, S_SetSfxVolume, S_SetMusicVolume};

// Entry 0 stands for no forced ratio. Entries 1 to 4 serve twice, as the text shown and as the
// text stored in forcedaspect, so they must stay readable by RatioValue.
constexpr const char* RatioTexts[5] = {"AUTO", "4:3", "16:10", "16:9", "1.85:1"};

// Steps a value by one within low..high: choice 0 down, otherwise up.
void Step(int32_t& value, int32_t choice, int32_t low, int32_t high, int32_t by = 1) {
  // A step that would pass the end is dropped, not shortened. A value already outside can still
  // move back: 25 with high 19 goes down to 24, but not up.
  if (choice == 0) {
    if (value - by >= low) value -= by;
  } else if (value + by <= high) {
    value += by;
  }
}

// value kept within 0..last, plus 1, and 0 after last.
void Cycle(int32_t& value, int32_t last) {
  // Clamping first makes a stray value act like the nearest end: with last 3, a 9 counts as 3 and
  // wraps to 0, while 2 becomes 3.
  value = std::clamp(value, 0, last);
  value = value == last ? 0 : value + 1;
}

// Big-font names centred 14 apart, the cursor's item selected.
void BigNames(const std::vector<std::string>& names) {
  // The names must be in the page's item order, blanks included, because i is compared with
  // itemOn. Item 2 is drawn at 65 + 28 = 93.
  for (int32_t i = 0; i < static_cast<int32_t>(names.size()); i++)
    (i == itemOn ? MN_DrawSelectedItemBigText : MN_DrawItemBigText)(65 + 14 * i, names[i], MENUSCREEN);
}

// Returns copies, so a drawer can append a value to a name without changing the page's item.
std::vector<std::string> ItemNames(menupageid_t page) {
  std::vector<std::string> names;
  for (const menuitem_t& item : M_Page(page)->items) names.push_back(item.name);
  return names;
}

// The options pages.

void DrawOptions() {
  M_DrawCenteredTitleBar(15, "Options");
  BigNames(ItemNames(MP_OPTIONS));
}

void DrawGeneral() {
  M_DrawTitles("Options", "General");
  std::vector<std::string> names = ItemNames(MP_GENERAL);
  // Drops the sixth item, the blank at the end of the page. Index 1 below is the Messages item.
  names.resize(5);
  names[1] += show_messages == 1 ? ": ON" : ": OFF";
  BigNames(names);
  // Each slider lies 16 below its name: Screen Size is item 2 at 93, so 109, and Mouse Sensitivity
  // is item 4 at 121, so 137. The fourth argument is the number of values, 11 for 0..10 and 20 for
  // 0..19.
  M_DrawSlider(78, 109, 20, 11, screenSize);
  M_DrawSlider(78, 137, 20, 20, mouse_sensitivity);
}

void DrawDisplay() {
  M_DrawTitles("Options", "Display Options");
  BigNames(ItemNames(MP_DISPLAY));
}

// Shared by the General and the Mouse Sensitivity pages, which show the same variable.
void GlobalSensitivity(int32_t choice) { Step(mouse_sensitivity, choice, 0, 19); }

// Display.

void DrawDetail() {
  M_DrawTitles("Display Options", "Detail");
  M_DrawValueRow(1, "Detail level: ",
           FormatText("%s (%dx%dx%s)", detaillevel == 0 ? "MEDIUM" : "NORMAL", ScreenWidth, ScreenHeight,
                      VideoMode == 1 ? "32bit" : "8bit"));
}

void SetVideoMode(int32_t) { M_OpenVideoModePage(ScreenWidth, ScreenHeight); }

void ToggleDetail(int32_t) { M_ToggleDetail(); }

void DrawVideoMode() {
  static constexpr const char* FullScreenTexts[3] = {"SHARED", "EXCLUSIVE", "OFF"};
  // Brings any value, negative ones too, into 0..2 before it indexes the texts: -1 gives -1 + 3 =
  // 2. The result is written back, so the setting itself is corrected.
  soft_fullscreen = ((soft_fullscreen % 3) + 3) % 3;
  M_DrawVideoModeRows(FullScreenTexts[soft_fullscreen], ScreenWidth, ScreenHeight);
}

// Only asks for the next mode; soft_fullscreen is not changed here.
void ChangeFullScreen(int32_t) { M_Calls.ChangeFullScreen((soft_fullscreen + 1) % 3); }

void DrawAppearance() {
  static constexpr const char* Backgrounds[3] = {"NONE", "SHADOW", "TEXTURE"};
  M_DrawTitles("Display Options", "Appearence");
  // The index is wrapped for this draw only, and the setting keeps its value until MenuBackground
  // steps it.
  M_DrawValueRow(1, "Menu background: ", Backgrounds[((shademenubackground % 3) + 3) % 3]);
}

void MenuBackground(int32_t) { shademenubackground = (((shademenubackground + 1) % 3) + 3) % 3; }

void DrawAutomap() { M_DrawTitles("Display Options", "Automap"); }
void DrawAdvanced() { M_DrawTitles("Display Options", "Advanced"); }
void DrawTrueColour() { M_DrawTitles("Display Options", "True Color Options"); }

void DrawRatio() {
  M_DrawTitles("Display Options", "Aspect Ratio");
  M_DrawValueRow(2, "Force Aspect Ratio: ", RatioTexts[M_ForcedAspectIndex()]);
}

// An on/off item with one addition: after the command has run, the view size is marked as pending.
void WidescreenSupport(int32_t choice) {
  M_BoolCmd(choice);
  viewsizepending = true;
}

void ForceRatio(int32_t) {
  // Goes through the four ratios and then back to AUTO, which is stored as "0". Picking a ratio
  // also turns widescreen support on; going back to AUTO leaves that switch as it is.
  const int32_t index = (M_ForcedAspectIndex() + 1) % 5;
  if (index > 0) {
    widescreensupport = true;
    forcedaspect = RatioTexts[index];
  } else {
    forcedaspect = "0";
  }
  viewsizepending = true;
}

// Keeps the distances within 8..128 and -8..64. The drawer calls it too, so a value set elsewhere
// is corrected before it becomes a slider position.
void KeepCamera() {
  chasecamera_viewxy = std::clamp(chasecamera_viewxy, 8, 128);
  chasecamera_viewz = std::clamp(chasecamera_viewz, -8, 64);
}

void DrawCamera() {
  M_DrawTitles("Display Options", "Camera");
  KeepCamera();
  M_DrawValueRow(2, "Chase Camera XY position: ", std::to_string(chasecamera_viewxy));
  // Steps of 8 from 8 to 128 give positions 0..15, hence 16 values; a distance of 64 is position
  // 7.
  M_DrawSlider(32, 89, 21, 16, (chasecamera_viewxy - 8) / 8);
  M_DrawValueRow(5, "Chase Camera Z position: ", std::to_string(chasecamera_viewz));
  // Steps of 4 from -8 to 64 give positions 0..18, hence 19 values; a height of 0 is position 2.
  M_DrawSlider(32, 113, 21, 19, (chasecamera_viewz + 8) / 4);
}

void CameraXY(int32_t choice) {
  // The step is taken first and clamped afterwards, so an uneven value still reaches the end: 124
  // goes up to 132 and is cut to 128, where Step would have refused it.
  chasecamera_viewxy += choice == 0 ? -8 : 8;
  KeepCamera();
}

void CameraZ(int32_t choice) {
  chasecamera_viewz += choice == 0 ? -4 : 4;
  KeepCamera();
}

// Maps 32..256 in steps of 8 to slider positions 0..28, rounding down: 128 and 135 are both
// position 12.
int32_t IntensityIndex() { return std::clamp((lightmapcolorintensity - 32) / 8, 0, 28); }

void DrawLightmap() {
  static constexpr const char* Fadeouts[5] = {"LINEAR", "CURVED", "PERSIST", "COSINE", "SIGMOID"};
  M_DrawTitles("Display Options", "Lightmap");
  // Corrected in place before it indexes the five texts.
  r_lightmapfadeoutfunc = std::clamp(r_lightmapfadeoutfunc, 0, 4);
  M_DrawValueRow(1, "Fadeout function: ", Fadeouts[r_lightmapfadeoutfunc]);
  // 128 counts as 100%, so the slider's range of 32..256 reads as 25% to 200%.
  M_DrawValueRow(2, "Color intensity: ", std::to_string(lightmapcolorintensity * 100 / 128) + "%");
  M_DrawSlider(32, 89, 21, 29, IntensityIndex());
  // 5 counts as 100%, so each step of the factor is 20%.
  M_DrawValueRow(5, "Distance from source: ", std::to_string(lightwidthfactor * 100 / 5) + "%");
  M_DrawSlider(32, 113, 21, 11, lightwidthfactor);
}

void FadeoutFunction(int32_t) { r_lightmapfadeoutfunc = (std::clamp(r_lightmapfadeoutfunc, 0, 4) + 1) % 5; }

void ColorIntensity(int32_t choice) {
  // Stepping the position instead of the value snaps an uneven setting to the grid: 135 is
  // position 12, so up gives 13 * 8 + 32 = 136 and down gives 120.
  int32_t index = IntensityIndex();
  Step(index, choice, 0, 28);
  lightmapcolorintensity = index * 8 + 32;
}

void LightDistance(int32_t choice) {
  // Only the end being moved towards is checked, which keeps the factor within 0..10 once it is
  // there. A larger value can still be stepped down.
  if (choice == 0 ? lightwidthfactor >= 1 : lightwidthfactor <= 9) lightwidthfactor += choice == 0 ? -1 : 1;
}

// These values are drawn as LINEAR, 100% and 100%.
void ResetLightmap(int32_t) {
  lightmapcolorintensity = 128;
  lightwidthfactor = 5;
  r_lightmapfadeoutfunc = 0;
}

// Sound.

void DrawSound() { M_DrawTitles("Options", "Sound"); }

void DrawVolume() {
  M_DrawTitles("Options", "Volume Control");
  // Slider heights on this page are fixed numbers, not taken from the items, so moving an item
  // means changing them here as well.
  M_DrawSlider(32, 73, 16, -1, sfx_volume);
  M_DrawSlider(32, 97, 16, -1, music_volume);
}

void SfxVolume(int32_t choice) {
  // The setting is stepped before it is passed on. At an end of 0..15 it stays as it was, and the
  // call is still made with the same volume.
  Step(sfx_volume, choice, 0, 15);
  M_OptionCalls.SetSfxVolume(sfx_volume);
}

void MusicVolume(int32_t choice) {
  Step(music_volume, choice, 0, 15);
  M_OptionCalls.SetMusicVolume(music_volume);
}

// Gameplay and compatibility.

void DrawGameplay() {
  M_DrawTitles("Options", "Gameplay");
  // Rows 0, 4 and 5 are the positions of these three items in the MP_GAMEPLAY list. The on/off
  // items between them are not drawn here.
  M_DrawValueRow(0, "Player weapon damage: ", g_vanillaplayerweapondamage ? "Vanilla" : "Challenging");
  M_DrawValueRow(4, "Barrel death explosion: ", g_bigbarrelexplosion ? "Big" : "Small");
  M_DrawValueRow(5, "Drone death explosion: ", g_bigdroneexplosion ? "Big" : "Small");
}

void WeaponDamage(int32_t) { g_vanillaplayerweapondamage = !g_vanillaplayerweapondamage; }
void BarrelExplosion(int32_t) { g_bigbarrelexplosion = !g_bigbarrelexplosion; }
void DroneExplosion(int32_t) { g_bigdroneexplosion = !g_bigdroneexplosion; }

void DrawCompatibility() {
  M_DrawTitles("Options", "Compatibility");
  // Clamped here as well as in HelperDrones, so that a value from elsewhere is shown within 0..3.
  // Row 7 is the last item of the page.
  helperdrones = std::clamp(helperdrones, 0, 3);
  M_DrawValueRow(7, "Helper drones: ", std::to_string(helperdrones));
}

void HelperDrones(int32_t) { Cycle(helperdrones, 3); }

// Controls.

void DrawControls() {
  static constexpr const char* AutoRun[3] = {"OFF", "ON", "USE CAPS LOCK"};
  static constexpr const char* Presets[4] = {"ARROWS", "WASD", "ESDF", "CUSTOM"};
  M_DrawTitles("Options", "Controls");
  // autorunmode indexes three texts, so it is brought into range and written back first.
  autorunmode = std::clamp(autorunmode, 0, 2);
  M_DrawValueRow(5, "Always run: ", AutoRun[autorunmode]);
  // CUSTOM is mode 3, which can be shown but is not among the modes NextKeyboardPreset sets.
  M_DrawValueRow(6, "Keyboard preset: ", Presets[M_GetKeyboardMode()]);
}

void AlwaysRun(int32_t) { Cycle(autorunmode, 2); }

void NextKeyboardPreset(int32_t) {
  const int32_t mode = M_GetKeyboardMode();
  // Goes 0, 1, 2 and back to 0. A custom layout, mode 3, also goes to 0.
  M_SetKeyboardMode(mode == 0 ? 1 : mode == 1 ? 2 : 0);
}

void DrawMouse() {
  M_DrawTitles("Options", "Mouse Sensitivity");
  // The global sensitivity has 20 values, 0..19; the two axes have 11 each, 0..10.
  M_DrawSlider(32, 73, 20, -1, mouse_sensitivity);
  M_DrawSlider(32, 97, 11, -1, mouse_sensitivityx);
  M_DrawSlider(32, 121, 11, -1, mouse_sensitivityy);
}

void SensitivityX(int32_t choice) { Step(mouse_sensitivityx, choice, 0, 10); }
void SensitivityY(int32_t choice) { Step(mouse_sensitivityy, choice, 0, 10); }

// Key bindings: each page's items start capture of its rows.

constexpr int32_t BindingPageRows[4] = {0, 13, 27, NUMBINDINGS};

template <int32_t page>
void CaptureRow(int32_t item) {
  // item counts from 0 within its page, so the page's first row is added: item 2 of page 1
  // captures row 13 + 2 = 15.
  M_StartKeyCapture(BindingPageRows[page] + item);
}

template <int32_t page>
void DrawBindings() {
  // The end row is excluded, as it is the first row of the next page; page 0 draws rows 0 to 12.
  M_DrawKeyBindings(BindingPageRows[page], BindingPageRows[page + 1]);
}

template <int32_t page>
void FillBindings(menupageid_t id) {
  std::vector<TOptionItem> items;
  // One item per row, with an empty name because the drawer writes the whole row. Shortcuts count
  // up in ASCII from '1', which is 49: item 8 gets '9', and later items get the characters after
  // it.
  for (int32_t item = 0; item < BindingPageRows[page + 1] - BindingPageRows[page]; item++)
    items.push_back(Go("", static_cast<char>(49 + item), CaptureRow<page>));
  M_FillPage(id, items, DrawBindings<page>);
}

// System.

void DrawSystem() {
  M_DrawTitles("Options", "System");
  // Run before the format is read, here and in ScreenShotFormat, so both work on the corrected
  // text.
  M_FixScreenShotFormat();
  M_DrawValueRow(4, "Screenshot format: ", screenshotformat);
}

void ScreenShotFormat(int32_t) {
  M_FixScreenShotFormat();
  // Goes PNG, JPG, TGA and back to PNG; any other text also becomes PNG.
  screenshotformat = screenshotformat == "PNG" ? "JPG" : screenshotformat == "JPG" ? "TGA" : "PNG";
}

// The ratio of "4:3", "16/10" or a plain number.
float RatioValue(std::string_view text) {
  // Without a separator the text is the ratio itself. "16:10" gives 16 / 10 = 1.6, and a second
  // part that is zero or unreadable gives 0 instead of a division by zero.
  const size_t split = text.find_first_of("/:");
  const float first = TextToFloatDef(text.substr(0, split), 0.0f);
  if (split == std::string_view::npos) return first;
  const float second = TextToFloatDef(text.substr(split + 1), 0.0f);
  return second == 0.0f ? 0.0f : first / second;
}

}  // namespace

TOptionCalls M_OptionCalls = DefaultOptionCalls;

// Replaces a page's items and drawer. The old items are cleared first, so filling a page twice
// does not double them. The page object stays in place with its position, links, flags and lastOn,
// so pointers to it remain valid, while pointers to its old items do not.
void M_FillPage(menupageid_t page, const std::vector<TOptionItem>& items, void (*drawer)()) {
  menupage_t& target = *M_Page(page);
  target.items.clear();
  for (const TOptionItem& item : items) {
    // Turns the item kind into the status the menus act on: blanks are skipped by the cursor,
    // sliders take the arrows, and the rest run their routine on ENTER.
    const int16_t status = item.kind == IK_BLANK ? -1 : item.kind == IK_SLIDER ? 2 : 1;
    target.items.push_back({status, item.name, item.command, item.routine, item.option, item.shortcut});
  }
  target.drawroutine = drawer;
}

void M_DrawTitles(const char* title, const char* subtitle) {
  M_DrawCenteredTitleBar(15, title);
  M_DrawTitleBar(40, subtitle);
}

// Draws a label and its value on the row of the given item, the value starting where the label's
// text ended. Position and line height come from currentMenu, so the page being drawn must be the
// current one. With a line height of 16, item 2 lies 32 below the page's y.
void M_DrawValueRow(int32_t item, const std::string& label, const std::string& value) {
  const int32_t y = currentMenu->y + item * currentMenu->lineheight;
  const mnpoint_t pen = MN_DrawText(currentMenu->x, y, label, MENUSCREEN);
  MN_DrawMenuText(pen.x, y, value, MENUSCREEN);
}

void M_OpenVideoModePage(int32_t width, int32_t height) {
  // A negative result means no mode was found; the earlier choice is then kept.
  const int32_t nearest = I_NearestDisplayMode(width, height);
  if (nearest >= 0) videomodeindex = nearest;
  // Cleared before the page becomes current, so that no earlier cursor row is left in it.
  M_Page(MP_VIDEOMODE)->lastOn = 0;
  M_SetCurrentMenu(M_Page(MP_VIDEOMODE));
}

// The mode the slider stands on, or null when the list is empty, which callers must test. The
// clamped index is written back, so code that calls this first can use videomodeindex directly.
// The pointer leads into the mode list and holds only as long as that list is unchanged.
const displaymode_t* M_ChosenVideoMode() {
  const std::vector<displaymode_t>& modes = I_DisplayModes();
  if (modes.empty()) return nullptr;
  videomodeindex = std::clamp(videomodeindex, 0, static_cast<int32_t>(modes.size()) - 1);
  return &modes[static_cast<size_t>(videomodeindex)];
}

void M_DrawVideoModeRows(const char* fullscreen, int32_t width, int32_t height) {
  M_DrawTitles("Display Options", "Set Video Mode");
  M_DrawValueRow(0, "FullScreen: ", fullscreen);
  const displaymode_t* mode = M_ChosenVideoMode();
  // With no modes listed, the size passed in is shown, the slider is left out and the last line
  // reads "No change".
  const int32_t w = mode ? mode->width : width, h = mode ? mode->height : height;
  M_DrawValueRow(1, "Screen Size: ", FormatText("(%dx%d)", w, h));
  if (mode) M_DrawSlider(32, 81, 30, static_cast<int32_t>(I_DisplayModes().size()), videomodeindex);
  const std::string change =
      w == width && h == height ? std::string("No change") : FormatText("Set video mode to %dx%d...", w, h);
  // Row 4 is the item that applies the mode; its own name is empty, so this line is its text.
  MN_DrawText(currentMenu->x, currentMenu->y + 4 * currentMenu->lineheight, change, MENUSCREEN);
}

void M_VideoModeSlider(int32_t choice) {
  // The call rules out an empty list, whose upper end would be -1, and brings the index into range
  // before it is stepped.
  if (M_ChosenVideoMode()) Step(videomodeindex, choice, 0, static_cast<int32_t>(I_DisplayModes().size()) - 1);
}

void M_ApplyVideoMode(int32_t) {
  const displaymode_t* mode = M_ChosenVideoMode();
  if (!mode) return;
  // Both the remembered row and the cursor go back to the top before the change is announced,
  // whatever row ENTER was pressed on.
  M_Page(MP_VIDEOMODE)->lastOn = 0;
  itemOn = 0;
  M_OptionCalls.NotifyDisplayModeChange(mode->width, mode->height);
}

// Finds the entry of RatioTexts nearest to the ratio in force; below 1 means none is forced and
// gives 0, AUTO. For 1.7 the distances are about 0.37, 0.10, 0.08 and 0.15, so the result is 3,
// "16:9".
int32_t M_ForcedAspectIndex() {
  const float ratio = static_cast<float>(R_ForcedAspectRatio());
  if (ratio < 1.0f) return 0;
  int32_t best = 1;
  float bestdistance = 0;
  for (int32_t i = 1; i <= 4; i++) {
    const float distance = std::fabs(RatioValue(RatioTexts[i]) - ratio);
    if (distance == 0) return i;
    // The first entry is taken unconditionally, since bestdistance holds no distance yet. On a tie
    // the earlier entry stays.
    if (i == 1 || distance < bestdistance) {
      best = i;
      bestdistance = distance;
    }
  }
  return best;
}

// Fills every page of this group. The position of an item in its list is its row number, which the
// drawers use for their values, so inserting or moving an item means changing the rows in its
// drawer too. A name with '!' is written by the item list; an empty one is left to the drawer.
void M_FillOptionPages() {
  M_FillPage(MP_OPTIONS,
       {Go("General", 'g', M_OpenPage<MP_GENERAL>), Go("Display", 'd', M_OpenPage<MP_DISPLAY>), Go("Sound", 's', M_OpenPage<MP_SOUND>),
        Go("Gameplay", 'g', M_OpenPage<MP_GAMEPLAY>), Go("Compatibility", 'c', M_OpenPage<MP_COMPATIBILITY>),
        Go("Controls", 'r', M_OpenPage<MP_CONTROLS>), Go("System", 'y', M_OpenPage<MP_SYSTEM>)},
       DrawOptions);
  // M_ResizeScreen fits a slider as it stands, since 1 grows and 0 shrinks. M_ToggleMessages takes
  // no argument and needs the lambda. The blank after each slider's name leaves room for its bar.
  M_FillPage(MP_GENERAL,
       {Go("End Game", 'e', M_EndGame), Go("Messages", 'm', [](int32_t) { M_ToggleMessages(); }),
        Slider("Screen Size", 's', M_ResizeScreen), Blank, Slider("Mouse Sensitivity", 'm', GlobalSensitivity),
        Blank},
       DrawGeneral);
  M_FillPage(MP_DISPLAY,
       {Go("Detail", 'd', M_OpenPage<MP_DETAIL>), Go("Automap", 'a', M_OpenPage<MP_AUTOMAP>),
        Go("Appearence", 'a', M_OpenPage<MP_APPEARANCE>), Go("Advanced", 'v', M_OpenPage<MP_ADVANCED>),
        Go("True Color Options", '3', M_OpenPage<MP_TRUECOLOUR>)},
       DrawDisplay);
  M_FillPage(MP_DETAIL, {Go("!Set video mode...", 's', SetVideoMode), Go("", 'd', ToggleDetail)}, DrawDetail);
  // The two blanks keep the apply item on row 4, where M_DrawVideoModeRows writes its text.
  M_FillPage(MP_VIDEOMODE,
       {Go("!Fullscreen", 'f', ChangeFullScreen), Slider("", 's', M_VideoModeSlider), Blank, Blank,
        Go("", 'a', M_ApplyVideoMode)},
       DrawVideoMode);
  // An on/off item names a console command and points to the variable it shows. The background
  // item has three values instead, so it has its own routine and DrawAppearance writes its value
  // on row 1.
  M_FillPage(MP_APPEARANCE,
       {OnOff("!Display fps", 'f', "drawfps", drawfps), Go("!Menu background", 'b', MenuBackground),
        OnOff("!Display disk busy icon", 'd', "displaydiskbusyicon", displaydiskbusyicon),
        OnOff("!Display ENKURN screen", 'e', "displayendscreen", displayendscreen),
        OnOff("!Display demo playback progress", 'p', "showdemoplaybackprogress", showdemoplaybackprogress),
        OnOff("!Draw crosshair", 'c', "drawcrosshair", drawcrosshair),
        OnOff("!Draw keybar", 'k', "drawkeybar", drawkeybar)},
       DrawAppearance);
  M_FillPage(MP_AUTOMAP,
       {OnOff("!Allow automap overlay", 'o', "allowautomapoverlay", allowautomapoverlay),
        OnOff("!Allow automap rotation", 'r', "allowautomaprotate", allowautomaprotate),
        OnOff("!Textured Automap", 't', "texturedautomap", texturedautomap),
        OnOff("!Automap grid", 'g', "automapgrid", automapgrid)},
       DrawAutomap);
  M_FillPage(MP_ADVANCED,
       {Go("!Aspect Ratio...", 'a', M_OpenPage<MP_RATIO>), Go("!Camera...", 'c', M_OpenPage<MP_CAMERA>),
        Go("!Lightmap...", 'l', M_OpenPage<MP_LIGHTMAP>),
        OnOff("!Asynchronous DirectX blit", 'a', "r_bltasync", r_bltasync),
        OnOff("!Transparent sprites", 's', "usetransparentsprites", usetransparentsprites),
        OnOff("!Diher 8 bit transparency", 'd', "diher8bittransparency", diher8bittransparency),
        OnOff("!Uncapped framerate", 'u', "interpolate", interpolate),
        OnOff("!Interpolate on capped", 'i', "interpolateoncapped", interpolateoncapped),
        OnOff("!True 3d emulation", 'f', "usefake3d", usefake3d),
        OnOff("!Auto fix memory stall", 's', "fixstallhack", fixstallhack),
        OnOff("!Billboard sky drawing", 'b', "billboardsky", billboardsky),
        OnOff("!Auto-adjust missing textures", 'a', "autoadjustmissingtextures", autoadjustmissingtextures),
        OnOff("!Optimized column rendering", 'c', "optimizedcolumnrendering", optimizedcolumnrendering),
        OnOff("!Optimized things rendering", 't', "optimizedthingsrendering", optimizedthingsrendering),
        OnOff("!Precise R_ScaleFromGlobalAngle", 'p', "precisescalefromglobalangle", precisescalefromglobalangle),
        OnOff("!Precise but slow slope drawing", 's', "preciseslopedrawing", preciseslopedrawing)},
       DrawAdvanced);
  // The first item is written out in full because it needs WidescreenSupport as its routine; it
  // still carries the option and the command, which M_BoolCmd works with.
  M_FillPage(MP_RATIO,
       {{IK_ROUTINE, "!Widescreen support", 'w', WidescreenSupport, &widescreensupport, "widescreensupport"},
        OnOff("!Player Sprites Stretch", 'p', "excludewidescreenplayersprites", excludewidescreenplayersprites),
        Go("!Force Aspect Ratio", 'f', ForceRatio),
        OnOff("!Intermission screens resize", 'i', "intermissionstretch", intermissionstretch)},
       DrawRatio);
  // The sliders are items 2 and 5, the rows DrawCamera uses, with two blanks after each.
  M_FillPage(MP_CAMERA,
       {OnOff("!Look Up/Down", 'z', "zaxisshift", zaxisshift), OnOff("!Chase camera", 'c', "chasecamera", chasecamera),
        Slider("!Chase Camera XY position", 'x', CameraXY), Blank, Blank,
        Slider("!Chase Camera Z position", 'z', CameraZ), Blank, Blank},
       DrawCamera);
  // Fadeout, intensity and distance are items 1, 2 and 5, matching DrawLightmap; the reset item
  // comes last, on row 8.
  M_FillPage(MP_LIGHTMAP,
       {OnOff("!Light effects", 'l', "r_uselightmaps", r_uselightmaps),
        Go("!Fadeout function", 'f', FadeoutFunction), Slider("!Color intensity", 'c', ColorIntensity), Blank,
        Blank, Slider("!Distance from source", 'd', LightDistance), Blank, Blank,
        Go("!Reset to default...", 'r', ResetLightmap)},
       DrawLightmap);
  // A C++ name cannot begin with a digit, so the variable for the palette effects is spelled
  // differently from its command.
  M_FillPage(MP_TRUECOLOUR,
       {OnOff("!Glow light effects", 'g', "uselightboost", uselightboost),
        OnOff("!Use 32 bit colormaps", 'c', "forcecolormaps", forcecolormaps),
        OnOff("!32 bit palette effect simulation", 'p', "32bittexturepaletteeffects", r_32bittexturepaletteeffects),
        OnOff("!Use classic fuzz effect in 32 bit", 'f', "use32bitfuzzeffect", use32bitfuzzeffect),
        OnOff("!Use external textures", 'x', "useexternaltextures", useexternaltextures),
        OnOff("!Search texture paths in PK3", 'p', "preferetexturesnamesingamedirectory",
              preferetexturesnamesingamedirectory)},
       DrawTrueColour);
  M_FillPage(MP_SOUND,
       {Go("!Volume Control...", 'v', M_OpenPage<MP_VOLUME>), OnOff("!Use external MP3 files", 'm', "usemp3", usemp3),
        OnOff("!Search MP3 paths in PK3", 's', "preferemp3namesingamedirectory", preferemp3namesingamedirectory),
        OnOff("!Use external WAV files", 'w', "useexternalwav", useexternalwav),
        OnOff("!Search WAV paths in PK3", 's', "preferewavnamesingamedirectory", preferewavnamesingamedirectory),
        OnOff("!Removed Actors finish sounds", 'r', "full_sounds", full_sounds)},
       DrawSound);
  M_FillPage(MP_VOLUME,
       {Slider("!Sound FX Volume", 's', SfxVolume), Blank, Blank, Slider("!Music Volume", 'm', MusicVolume), Blank,
        Blank},
       DrawVolume);
  M_FillPage(MP_GAMEPLAY,
       {Go("!Player weapon damage", 'w', WeaponDamage),
        OnOff("!Neutron cannon L1 vanilla fire", 'n', "g_vanillalevel1neutroncannon", g_vanillalevel1neutroncannon),
        OnOff("!Plasma spreader L1 vanilla fire", 'p', "g_vanillalevel1plasmaspreader",
              g_vanillalevel1plasmaspreader),
        OnOff("!Fast weapon refire", 'f', "g_fastweaponrefire", g_fastweaponrefire),
        Go("!Barrel death explosion", 'b', BarrelExplosion), Go("!Drone death explosion", 'd', DroneExplosion),
        OnOff("!Show briefing screen", 'b', "showbriefingscreen", showbriefingscreen)},
       DrawGameplay);
  M_FillPage(MP_COMPATIBILITY,
       {OnOff("!Allow player jumps", 'j', "allowplayerjumps", allowplayerjumps),
        OnOff("!Allow player breath", 'b', "allowplayerbreath", allowplayerbreath),
        OnOff("!Keep cheats when reborn", 'c', "keepcheatsinplayerreborn", keepcheatsinplayerreborn),
        OnOff("!Boss death ends level", 'd', "majorbossdeathendskurn1level", majorbossdeathendskurn1level),
        OnOff("!Spawn random monsters", 's', "spawnrandommonsters", spawnrandommonsters),
        OnOff("!Splashes on special terrains", 't', "allowterrainsplashes", allowterrainsplashes),
        OnOff("!Monsters fight after player death", 'f', "continueafterplayerdeath", continueafterplayerdeath),
        Go("!Helper drones", 'd', HelperDrones)},
       DrawCompatibility);
  // Always run and the keyboard preset are items 5 and 6, as DrawControls expects. The preset's
  // name is empty because its whole row comes from the drawer.
  M_FillPage(MP_CONTROLS,
       {OnOff("!Use mouse", 'm', "use_mouse", use_mouse),
        OnOff("!Invert mouse up/down look", 'i', "invertmouselook", invertmouselook),
        OnOff("!Invert mouse turn left/right", 'i', "invertmouseturn", invertmouseturn),
        Go("!Mouse sensitivity...", 's', M_OpenPage<MP_MOUSESENSITIVITY>),
        OnOff("!Use joystick", 'j', "use_joystick", use_joystick), Go("!Always run", 'a', AlwaysRun),
        Go("", 'k', NextKeyboardPreset), Go("!Key bindings...", 'b', M_OpenPage<MP_KEYBINDINGS1>)},
       DrawControls);
  M_FillPage(MP_MOUSESENSITIVITY,
       {Slider("!Global sensitivity", 'x', GlobalSensitivity), Blank, Blank,
        Slider("!X Axis sensitivity", 'x', SensitivityX), Blank, Blank,
        Slider("!Y Axis sensitivity", 'y', SensitivityY), Blank, Blank},
       DrawMouse);
  // The template argument picks the range in BindingPageRows and must go with the page id beside
  // it; together the three ranges cover rows 0 to NUMBINDINGS - 1.
  FillBindings<0>(MP_KEYBINDINGS1);
  FillBindings<1>(MP_KEYBINDINGS2);
  FillBindings<2>(MP_KEYBINDINGS3);
  // The screenshot format is item 4, the row DrawSystem writes to.
  M_FillPage(MP_SYSTEM,
       {OnOff("!Safe mode", 's', "safemode", safemode), OnOff("!Use mmx/AMD 3D-Now", 'm', "mmx", usemmx),
        OnOff("!Time critical CPU priority", 'c', "criticalcpupriority", criticalcpupriority),
        OnOff("!Multithreading functions", 't', "usemultithread", usemultithread),
        Go("!Screenshot format", 's', ScreenShotFormat)},
       DrawSystem);
}

// Puts back the call table, the chosen mode and the key capture. The option settings changed
// through the pages are not reset here.
void M_ResetOptionPages() {
  M_OptionCalls = DefaultOptionCalls;
  videomodeindex = 0;
  M_ResetKeyCapture();
}
