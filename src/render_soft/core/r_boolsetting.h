// The boolean settings the renderer's console commands set.
#pragma once

#include <string>

// Sets the setting from the text when it is a boolean word and prints
// "Current setting: <name> = TRUE." or FALSE either way; true when it changed.
bool R_SetBooleanSetting(bool& setting, const char* name, const std::string& text);
