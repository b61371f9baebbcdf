/*
 * Passes each text to the hook or, without one, to stdout, flushed at once.
 */
#include "c_print.h"

#include <cstdio>

TPrintHook PrintHook = nullptr;

void ConsolePrint(const std::string& text) {
  if (PrintHook) {
    PrintHook(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
