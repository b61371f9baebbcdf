// Fatal errors and warnings, the routines every part calls.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "m_format.h"

// When set, a first fatal error hands its formatted message to this handler in
// place of the fatal-error road; tests install one that throws.
using TFatalHandler = void (*)(const std::string& message);
extern TFatalHandler I_FatalHandler;

// The fatal-error road's end of a demo recording: the game sets it at start-up
// to keep what was recorded (G_CheckDemoStatus while demorecording).
using TFatalStep = void (*)();
extern TFatalStep I_FatalDemoHook;

// Thrown by an I_Error raised while the fatal-error road already runs: it ends
// the step that raised it. I_Error and I_Destroy catch it around each step.
struct TNestedFatalError : std::exception {
  const char* what() const noexcept override { return "nested I_Error"; }
};

// Runs one step of a fatal or shut-down road; a nested fatal error ends just
// that step and the road goes on.
template <class F>
void I_RunStep(F&& step) {
  try {
    step();
  } catch (const TNestedFatalError&) {
  }
}

[[noreturn]] void I_ErrorText(const std::string& message);
void I_WarningText(const std::string& message);
void I_DevParmErrorText(const std::string& message);
void I_DevParmWarningText(const std::string& message);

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

// Fatal unless -devparm is given; with it a warning.
template <class... A>
void I_DevParmError(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) I_DevParmErrorText(std::string(fmt));
  else I_DevParmErrorText(FormatText(fmt, args...));
}

// A warning only with -devparm.
template <class... A>
void I_DevParmWarning(std::string_view fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) I_DevParmWarningText(std::string(fmt));
  else I_DevParmWarningText(FormatText(fmt, args...));
}

// The steps of the fatal-error road before the ordered shut-down: saves the
// console text cache, sets the fatal-error flag, logs, ends demo recording,
// shows the message box and prints the "I_Error: " line.
void I_ReportFatalError(const std::string& message);
// True once the first fatal error of the run has begun.
bool I_InFatalError();

// Tests only: no fatal error has happened.
void I_ResetErrorState();
