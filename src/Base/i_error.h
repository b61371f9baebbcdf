// Fatal errors and warnings, the routines every part calls.
#pragma once

#include <string>
#include <string_view>

#include "m_format.h"

// The road a fatal error takes once its message is formatted. The program entry
// installs the ordered shut-down; tests install a handler that throws.
using TFatalHandler = void (*)(const std::string& message);
extern TFatalHandler I_FatalHandler;

// Where a warning's full line ("I_Warning: ...") goes besides the console
// (the error log, once it is open).
using TWarningLog = void (*)(const std::string& line);
extern TWarningLog I_WarningLog;

[[noreturn]] void I_ErrorText(const std::string& message);
void I_WarningText(const std::string& message);

// The message-only forms take their text literally; with arguments it is formatted.
template <class... A>
[[noreturn]] void I_Error(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) I_ErrorText(std::string(fmt));
  else I_ErrorText(FormatText(fmt, args...));
}

template <class... A>
void I_Warning(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) I_WarningText(std::string(fmt));
  else I_WarningText(FormatText(fmt, args...));
}
