// The one print routine all text output goes through.
#pragma once

#include <string>
#include <string_view>

#include "m_format.h"

using TPrintHook = void (*)(const std::string& text);

// While set, every printed text goes to the hook and nowhere else.
extern TPrintHook PrintHook;

// Texts carry their own line ends ("\r\n"); nothing here adds one.
void ConsolePrint(const std::string& text);

template <class... A>
void ConsolePrintf(std::string_view fmt, const A&... args) {
  ConsolePrint(FormatText(fmt, args...));
}
