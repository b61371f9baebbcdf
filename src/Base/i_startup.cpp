#include "Base/i_startup.h"

#include <cstdio>

#include "Base/i_io.h"

namespace {

bool consoleopen = false;
int32_t startupprogress = 0;

}  // namespace

void I_OpenStartUpConsole() { consoleopen = true; }

void I_CloseStartUpConsole() { consoleopen = false; }

bool I_IsStartUpConsoleOpen() { return consoleopen; }

// Headless there is no window to own a message box.
void* I_GetStartUpConsoleWindow() { return nullptr; }

void I_StartUpConsoleOutput(const std::string& text) {
  // Carriage returns alone end the cached lines.
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text)
    if (c != '\b' && c != '\n') cleaned += c;
  I_CacheStdOut(cleaned);
  // The terminal gets the text as printed: without its line feeds every line
  // would overwrite the one before.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void I_SetStartUpProgress(int32_t value) { startupprogress = value; }

int32_t I_GetStartUpProgress() { return startupprogress; }

std::string I_AskForDataFile() { return ""; }

void I_ResetStartUpConsole() {
  consoleopen = false;
  startupprogress = 0;
}
