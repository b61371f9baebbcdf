// The start-up console in the terminal: printed text goes to standard output
// as given; bars and panels have nothing to draw. Ctrl-C while the network
// panel shows is the abort.
#include <signal.h>

#include <csignal>
#include <cstdio>

#include "Base/platform/i_startupwindow.h"

namespace {

volatile std::sig_atomic_t abortasked = 0;
struct sigaction previousint;
bool watching = false;

void OnInterrupt(int) { abortasked = 1; }

bool Open(const TStartUpView&) { return true; }

void Close() {}

void* Window() { return nullptr; }

void Text(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Repaint(const TStartUpView&, TStartUpPart) {}

bool PollAbort() {
  const bool asked = abortasked != 0;
  abortasked = 0;
  return asked;
}

void WatchAbort(bool watch) {
  if (watch == watching) return;
  watching = watch;
  if (watch) {
    abortasked = 0;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousint);
  } else {
    sigaction(SIGINT, &previousint, nullptr);
  }
}

const TStartUpBackend terminalbackend = {Open, Close, Window, Text, Repaint, PollAbort, WatchAbort};

}  // namespace

const TStartUpBackend* I_TerminalStartUpBackend() { return &terminalbackend; }
