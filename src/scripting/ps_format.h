// Format of scripts: a format text over the items of an "array of const".
#pragma once

#include <string>
#include <vector>

#include "scripting/lang/pl_exec.h"

// False when a directive has no item or one of a kind it cannot print.
bool PS_FormatScriptText(const std::string& fmt, const std::vector<TPLConstItem>& items, std::string& out);
