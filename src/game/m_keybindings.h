// The key-binding rows of the menus. None until they exist.
#pragma once

#include <cstdint>
#include <string>

struct menubinding_t {
  const char* label;
  // Shown on the help pages in place of the label when not empty.
  const char* helplabel;
  int32_t* setting;
};

// The row bound to that setting; nil when none is.
const menubinding_t* M_FindBinding(const int32_t& setting);
std::string M_KeyName(int32_t key);
// Takes the key while a binding is captured; false while none is.
bool M_KeyCaptureResponder(int32_t key);
