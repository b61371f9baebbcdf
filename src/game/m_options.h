// The options pages: General, Display and its sub-pages, Sound, Volume,
// Gameplay, Compatibility, Controls, Mouse sensitivity, System and the three
// key-binding pages.
#pragma once

#include <cstdint>

// The items and drawers of those pages.
void M_FillOptionPages();

// 0 AUTO, 1 "4:3", 2 "16:10", 3 "16:9", 4 "1.85:1": the nearest to the
// forced aspect ratio, the first on ties.
int32_t M_ForcedAspectIndex();

// The Video mode page's choice in the display-mode list.
extern int32_t videomodeindex;

// What the options call outside the menus, so that tests can see the calls.
struct TOptionCalls {
  void (*NotifyDisplayModeChange)(int32_t width, int32_t height);  // D_NotifyDisplayModeChange
  void (*SetSfxVolume)(int32_t volume);                             // S_SetSfxVolume
  void (*SetMusicVolume)(int32_t volume);                           // S_SetMusicVolume
};
extern TOptionCalls M_OptionCalls;
// Tests only: the calls back to their functions, the index to 0.
void M_ResetOptionPages();
