/*
 * Sets up the test process and backs the helper guards. Static initialisers set the environment
 * and register the fatal trap before main. Captured prints share one file-wide string, so only one
 * TCapturePrint may live at a time.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Base/c_print.h"
#include "Base/i_error.h"

namespace {

std::string* captured = nullptr;

void CaptureHook(const std::string& text) {
  if (captured) *captured += text;
}

void ThrowingFatal(const std::string& message) { throw TFatalError(message); }

struct TFatalTrap : ::testing::Environment {
  void SetUp() override { I_FatalHandler = ThrowingFatal; }
};

[[maybe_unused]] auto* const trap = ::testing::AddGlobalTestEnvironment(new TFatalTrap);

// Every test program runs headless, whether ctest or a person starts it.
[[maybe_unused]] const bool headless = [] {
  // The final 1 replaces a value already set by the caller.
  setenv("MOX_HEADLESS", "1", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

}  // namespace

TCapturePrint::TCapturePrint() : previous_(reinterpret_cast<void*>(PrintHook)) {
  captured = new std::string;
  PrintHook = CaptureHook;
}

TCapturePrint::~TCapturePrint() {
  // Unhook first, so no print reaches the deleted string.
  PrintHook = reinterpret_cast<TPrintHook>(previous_);
  delete captured;
  captured = nullptr;
}

const std::string& TCapturePrint::Text() const { return *captured; }
void TCapturePrint::Clear() { captured->clear(); }

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "moxtest.XXXXXX").string();
  // mkdtemp rewrites the X's in place, leaving the real name in pattern.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // With ec, a failed removal doesn't throw from the destructor.
  std::filesystem::remove_all(path_, ec);
}
