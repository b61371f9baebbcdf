#include "i_error.h"

#include <cstdlib>

#include "Base/c_print.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/m_argv.h"
#include "Base/m_fileprint.h"

TFatalHandler I_FatalHandler = nullptr;
TFatalStep I_FatalDemoHook = nullptr;

namespace {

bool fatalerror = false;

}  // namespace

bool I_InFatalError() { return fatalerror; }

void I_ReportFatalError(const std::string& message) {
  // The text printed so far survives even when the logs never opened.
  I_FlushStdOutCache();
  fatalerror = true;
  const std::string line = "I_Error: " + message + "\r\n";
  I_RunStep([&] { FilePrint(stderrfile, line); });
  if (I_FatalDemoHook) I_RunStep(I_FatalDemoHook);
  I_RunStep([] { I_SetMessageBoxOwner(I_GetStartUpConsoleWindow()); });
  TPrintHook previous = PrintHook;
  PrintHook = I_ErrorMessageBox;
  I_RunStep([&] { ConsolePrint(message); });
  PrintHook = previous;
  I_RunStep([&] { ConsolePrint(line); });
}

void I_ErrorText(const std::string& message) {
  // Once per process: a later call ends only the step that made it.
  if (fatalerror) throw TNestedFatalError();
  if (I_FatalHandler) {
    I_FatalHandler(message);
    // A handler must not return; if one does, the process still ends as failed.
    std::_Exit(1);
  }
  I_ReportFatalError(message);
  I_Destroy(1);
}

void I_WarningText(const std::string& message) {
  const std::string line = "I_Warning: " + message;
  FilePrint(stderrfile, line);
  ConsolePrint(line);
}

void I_DevParmErrorText(const std::string& message) {
  if (devparm) {
    I_WarningText(message);
    return;
  }
  I_ErrorText(message +
              "\r\n\r\nSpecify -devparm from the command line if you want this error to be ignored");
}

void I_DevParmWarningText(const std::string& message) {
  if (devparm) I_WarningText(message);
}

void I_ResetErrorState() { fatalerror = false; }
