// A fresh main window over the headless video body, and everything of the
// window and video layers reset again afterwards.
#pragma once

#include "Base/i_video.h"
#include "Base/platform/i_videoout.h"
#include "Base/platform/i_window.h"

inline void OpenHeadlessWindow(bool shown = false) {
  I_ResetWindowLayer();
  I_ResetVideoState();
  I_ResetDummyVideo();
  I_CreateMainWindow("test", shown, false, 0, 0);
}

inline void CloseHeadlessWindow() {
  I_ResetVideoState();
  I_ResetDummyVideo();
  I_ResetWindowLayer();
}
