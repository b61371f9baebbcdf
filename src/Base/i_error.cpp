#include "i_error.h"

#include <cstdio>
#include <cstdlib>

#include "c_print.h"

namespace {

// Used until the program entry installs the ordered shut-down.
void DefaultFatal(const std::string& message) {
  std::string line = "I_Error: " + message + "\r\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace

TFatalHandler I_FatalHandler = DefaultFatal;
TWarningLog I_WarningLog = nullptr;

void I_ErrorText(const std::string& message) {
  (I_FatalHandler ? I_FatalHandler : DefaultFatal)(message);
  // A handler must not return; if one does, the process still ends as failed.
  std::_Exit(1);
}

void I_WarningText(const std::string& message) {
  std::string line = "I_Warning: " + message;
  if (I_WarningLog) I_WarningLog(line);
  ConsolePrint(line);
}
