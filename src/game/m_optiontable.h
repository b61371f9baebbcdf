// The pieces the option pages are written with: one line of a page table,
// the page filler, the title bars and a labelled value row; and the video
// mode page's shared routines, so that a build's own pages reuse them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/m_pages.h"

struct displaymode_t;

// One item of a page table: the kind sets status and routine.
enum itemkind_t { IK_ROUTINE, IK_ONOFF, IK_SLIDER, IK_BLANK };

struct TOptionItem {
  itemkind_t kind;
  const char* name;
  char shortcut;
  TMenuRoutine routine;
  bool* option;
  const char* command;
};

inline TOptionItem Go(const char* name, char shortcut, TMenuRoutine routine) {
  return {IK_ROUTINE, name, shortcut, routine, nullptr, ""};
}
inline TOptionItem OnOff(const char* name, char shortcut, const char* command, bool& option) {
  return {IK_ONOFF, name, shortcut, M_BoolCmd, &option, command};
}
inline TOptionItem Slider(const char* name, char shortcut, TMenuRoutine routine) {
  return {IK_SLIDER, name, shortcut, routine, nullptr, ""};
}
inline constexpr TOptionItem Blank = {IK_BLANK, "", 0, nullptr, nullptr, ""};

// The page's items from the table, and its draw routine.
void M_FillPage(menupageid_t page, const std::vector<TOptionItem>& items, void (*drawer)());

template <menupageid_t page>
void M_OpenPage(int32_t) {
  M_SetCurrentMenu(M_Page(page));
}

// The centred title at row 15 and the subtitle at row 40.
void M_DrawTitles(const char* title, const char* subtitle);
// label at the item's row, its value after it through the menu translation.
void M_DrawValueRow(int32_t item, const std::string& label, const std::string& value);

// The video mode page opened with the mode nearest to width x height chosen
// and item 0 selected.
void M_OpenVideoModePage(int32_t width, int32_t height);
// The chosen mode, clamped into the display-mode list; nil with an empty list.
const displaymode_t* M_ChosenVideoMode();
// The page's rows below the fullscreen row: the size, the slider and what
// applying would do, against the current width x height.
void M_DrawVideoModeRows(const char* fullscreen, int32_t width, int32_t height);
// The slider item and the apply item.
void M_VideoModeSlider(int32_t choice);
void M_ApplyVideoMode(int32_t choice);
