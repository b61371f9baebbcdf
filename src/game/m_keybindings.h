// The key-binding rows the menus show and edit, the names of key codes, the
// one-key-one-action binding rule, key capture and the keyboardmode command.
#pragma once

#include <cstdint>
#include <string>

struct menubinding_t {
  const char* label;
  // Shown on the help pages in place of the label when not empty.
  const char* helplabel;
  int32_t* setting;
};

constexpr int32_t NUMBINDINGS = 34;
extern const menubinding_t Bindings[NUMBINDINGS];

// The row bound to that setting; nil when none is.
const menubinding_t* M_FindBinding(const int32_t& setting);
std::string M_KeyName(int32_t key);
// Raw Shift, Ctrl and Alt (16, 17, 18) count as 182, 157 and 184.
int32_t M_BindableCode(int32_t key);
bool M_IsBindableKey(int32_t key);
// Gives the row the key; a row that held it takes the row's old key. False
// for a row outside 0..33 or a key that cannot be bound.
bool M_BindKey(int32_t row, int32_t key);

// The item routine of the binding pages: the next key goes to that row.
void M_StartKeyCapture(int32_t row);
bool M_KeyCapturing();
int32_t M_CapturedRow();
// Takes the key while a binding is captured; false while none is.
bool M_KeyCaptureResponder(int32_t key);
// Tests only: no capture.
void M_ResetKeyCapture();

// The binding page's bars and rows first .. end - 1 with their key names.
void M_DrawKeyBindings(int32_t first, int32_t end);

// After the configuration is read: warns of every row whose key is no key.
void M_CheckKeyBindings();
void Cmd_KeyboardMode(const std::string& mode, const std::string& extra);
