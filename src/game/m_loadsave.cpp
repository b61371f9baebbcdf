/*
 * Runs the load and save pages, the typing of a save name, and quick save and load.
 * M_ReadSaveStrings fills the shared names and thumbnails from the slot files, and the pages draw
 * from those arrays. Choosing a save slot only starts the typing; M_SaveStringResponder then edits
 * the name in place and calls M_SaveToSlot on Enter. Loads and saves are passed on as requests,
 * after which the menu closes. A negative quickSaveSlot means no slot is chosen, and -2 that the
 * next save chooses it.
 */
#include "game/m_loadsave.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_stream.h"
#include "Base/m_format.h"
#include "Base/m_strings.h"
#include "game/d_net.h"
#include "game/g_game.h"
#include "game/g_save.h"
#include "game/g_texts.h"
#include "game/m_draw.h"
#include "game/m_menu.h"
#include "game/m_menukeys.h"
#include "game/m_pages.h"
#include "game/mn_text.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "world/g_flowstate.h"
#include "world/p_texts.h"

std::array<std::string, SAVESLOTS> savegamestrings;
std::array<thumbnail_t, SAVESLOTS> savegamethumbnails{};
int32_t saveStringEnter = 0;
int32_t saveSlot = 0;
// Kept equal to the length of the name being typed.
int32_t saveCharIndex = 0;
std::string saveOldString;

namespace {

constexpr int32_t THUMBNAILOFFSET = SAVESTRINGSIZE + VERSIONSIZE;
constexpr int32_t MAXSAVECHARS = 22;
constexpr int32_t MAXSAVEWIDTH = 168;

std::string SlotFile(int32_t slot) { return M_CDROMPath(G_SaveFileName(std::to_string(slot))); }

// What a slot file holds for the pages; a file cut short gives what it has,
// and its thumbnail stays blank.
bool ReadSlot(int32_t slot) {
  std::string& description = savegamestrings[slot];
  thumbnail_t& thumbnail = savegamethumbnails[slot];
  description.clear();
  thumbnail.fill(0);
  TFile file(SlotFile(slot), 1);
  if (file.IOResult() != 0) {
    // Empty unless a patch names empty slots (EMPTYSTRING).
    description = G_Text(GT_EMPTYSTRING);
    return false;
  }
  char text[SAVESTRINGSIZE];
  const int32_t got = file.Read(text, SAVESTRINGSIZE);
  // The field may fill all its bytes without a zero, so the length is bounded by what was read.
  if (got > 0) description.assign(text, strnlen(text, static_cast<size_t>(got)));
  if (file.Seek(THUMBNAILOFFSET, 0) != THUMBNAILOFFSET || file.Read(thumbnail.data(), THUMBNAILSIZE) != THUMBNAILSIZE)
    thumbnail.fill(0);
  return true;
}

void DrawSlots(const char* title, bool slotthumbnail) {
  V_DrawPatchName(0, 0, MENUSCREEN, "SaveLoadScreen", false);
  MN_DrawText(270, 96, title, MENUSCREEN);
  const int32_t x = currentMenu->x, y = currentMenu->y;
  for (int32_t slot = 0; slot < SAVESLOTS; slot++) {
    const int32_t top = y + slot * currentMenu->lineheight;
    if (slot == itemOn) {
      V_DrawPatchName(x - 8, top - 1, MENUSCREEN, "RightArrow", false);
      V_DrawPatchName(x + 112, top - 1, MENUSCREEN, "LeftArrow", false);
      if (slotthumbnail) M_DrawThumbnail(savegamethumbnails[slot].data());
    }
    MN_DrawText(x, top, savegamestrings[slot], MENUSCREEN);
  }
}

void DrawLoad() { DrawSlots("LOAD", true); }

// The cursor shows during 18 tics and hides during the next 18. The picture is menuthumbnail
// whichever slot is selected, while the load page shows the slot's own.
void DrawSave() {
  DrawSlots("SAVE", false);
  const std::string& text = savegamestrings[saveSlot];
  if (saveStringEnter && text.size() < SAVESTRINGSIZE && (gametic / 18) % 2 == 0)
    MN_DrawText(currentMenu->x + MN_TextWidth(text), currentMenu->y + currentMenu->lineheight * saveSlot, "_",
                MENUSCREEN);
  M_DrawThumbnail(menuthumbnail.data());
}

// Load items start with status 0 and get 1 from M_ReadSaveStrings when their file opens; save
// items keep the 1 given here. Shortcuts count up from '1'.
void FillSlots(menupageid_t id, TMenuRoutine routine, void (*draw)(), int16_t status) {
  menupage_t& page = *M_Page(id);
  page.items.assign(SAVESLOTS, menuitem_t{});
  for (int32_t slot = 0; slot < SAVESLOTS; slot++) {
    menuitem_t& item = page.items[slot];
    item.status = status;
    item.routine = routine;
    item.shortcut = static_cast<char>('1' + slot);
  }
  page.drawroutine = draw;
}

void QuickSaveAnswer(int32_t key) {
  if (key != 'y') return;
  M_SaveToSlot(quickSaveSlot);
  M_PlayClickSound();
}

void QuickLoadAnswer(int32_t key) {
  if (key != 'y') return;
  M_LoadSelect(quickSaveSlot);
  M_PlayClickSound();
}

}  // namespace

void M_ReadSaveStrings() {
  std::vector<menuitem_t>& items = M_Page(MP_LOAD)->items;
  for (int32_t slot = 0; slot < SAVESLOTS; slot++) items[slot].status = ReadSlot(slot) ? 1 : 0;
}

void M_OpenLoadMenu() {
  if (config_netgame) {
    M_StartMessage(G_PromptText(GT_LOADNET, GT_PRESSKEY), nullptr, false);
    return;
  }
  M_SetCurrentMenu(M_Page(MP_LOAD));
  M_ReadSaveStrings();
}

void M_OpenSaveMenu() {
  if (!usergame) {
    M_StartMessage(G_PromptText(GT_SAVEDEAD, GT_PRESSKEY), nullptr, false);
    return;
  }
  if (gamescreen != GS_LEVEL) return;
  M_SetCurrentMenu(M_Page(MP_SAVE));
  M_ReadSaveStrings();
}

void M_LoadSelect(int32_t slot) {
  G_RequestLoadGame(SlotFile(slot));
  M_CloseMenu();
}

void M_SaveSelect(int32_t slot) {
  saveStringEnter = 1;
  saveSlot = slot;
  // With keepsavegamename the old name is kept up to its first zero, line break or space: BASE TWO
  // starts as BASE with the index at 4. The explicit length 4 keeps the leading zero byte in the
  // search set.
  std::string& text = savegamestrings[slot];
  // Escape restores this copy, so it is taken before the name is cut.
  saveOldString = text;
  // A slot named as empty slots are (EMPTYSTRING) starts empty.
  if (!G_Text(GT_EMPTYSTRING).empty() && text == G_Text(GT_EMPTYSTRING)) text.clear();
  else if (keepsavegamename) text.resize(std::min(text.size(), text.find_first_of(std::string("\0\n\r ", 4))));
  else text.clear();
  saveCharIndex = static_cast<int32_t>(text.size());
}

void M_SaveToSlot(int32_t slot) {
  G_RequestSaveGame(slot, savegamestrings[slot]);
  M_CloseMenu();
  // A quick save without a slot left -2 here, so the slot just saved becomes the quick slot.
  if (quickSaveSlot == -2) quickSaveSlot = slot;
}

// Returns true for every key while a name is being typed, even for keys it ignores.
bool M_SaveStringResponder(int32_t key) {
  if (!saveStringEnter) return false;
  std::string& text = savegamestrings[saveSlot];
  if (key == KEY_BACKSPACE) {
    if (saveCharIndex > 0) text.resize(static_cast<size_t>(--saveCharIndex));
  } else if (key == KEY_ESCAPE) {
    saveStringEnter = 0;
    text = saveOldString;
  } else if (key == KEY_ENTER) {
    saveStringEnter = 0;
    // An empty name ends the typing without a save.
    if (!text.empty()) M_SaveToSlot(saveSlot);
  } else if (key >= 33 && key <= 122 && saveCharIndex < MAXSAVECHARS && MN_TextWidth(text) < MAXSAVEWIDTH) {
    // Codes 33 to 122 leave out the space. The width is tested before the character is added, so
    // the finished name can be a little wider than MAXSAVEWIDTH.
    text.push_back(UpperChar(static_cast<char>(key)));
    saveCharIndex++;
  }
  return true;
}

void M_QuickSaveRequest() {
  if (!usergame) {
    M_PlayClickSound();
    return;
  }
  if (gamescreen != GS_LEVEL) return;
  // With no slot yet, the save page opens and -2 makes M_SaveToSlot remember the one picked.
  if (quickSaveSlot < 0) {
    M_OpenMenu();
    M_ReadSaveStrings();
    M_SetCurrentMenu(M_Page(MP_SAVE));
    quickSaveSlot = -2;
    return;
  }
  M_StartMessage(FormatText(P_FormatOfText(G_PromptText(GT_QSPROMPT, GT_PRESSYN)), savegamestrings[quickSaveSlot]),
                 QuickSaveAnswer, true);
}

void M_QuickLoadRequest() {
  if (config_netgame) {
    M_StartMessage(G_PromptText(GT_QLOADNET, GT_PRESSKEY), nullptr, false);
  } else if (quickSaveSlot < 0) {
    M_StartMessage(G_PromptText(GT_QSAVESPOT, GT_PRESSKEY), nullptr, false);
  } else {
    M_StartMessage(FormatText(P_FormatOfText(G_PromptText(GT_QLPROMPT, GT_PRESSYN)), savegamestrings[quickSaveSlot]),
                   QuickLoadAnswer, true);
  }
}

// Zero pixels are skipped, so the backdrop shows through and a blank thumbnail draws nothing. The
// picture's top left corner goes to column 196, row 14.
void M_DrawThumbnail(const uint8_t* picture) {
  if (!picture) return;
  uint8_t* screen = ScreenBuffers[MENUSCREEN];
  const int32_t pitch = V_GetScreenWidth(MENUSCREEN);
  for (int32_t r = 0; r < THUMBNAILHEIGHT; r++)
    for (int32_t c = 0; c < THUMBNAILWIDTH; c++)
      if (const uint8_t p = picture[r * THUMBNAILWIDTH + c]) screen[(14 + r) * pitch + 196 + c] = p;
}

// Replaces the items of both pages, so load slots have status 0 until the files are read again.
void M_FillLoadSavePages() {
  FillSlots(MP_LOAD, M_LoadSelect, DrawLoad, 0);
  FillSlots(MP_SAVE, M_SaveSelect, DrawSave, 1);
}

void M_ResetLoadSave() {
  for (std::string& text : savegamestrings) text.clear();
  for (thumbnail_t& thumbnail : savegamethumbnails) thumbnail.fill(0);
  menuthumbnail.fill(0);
  saveStringEnter = saveSlot = saveCharIndex = 0;
  saveOldString.clear();
}
