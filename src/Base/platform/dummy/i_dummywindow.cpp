// The headless window: events live in a queue of our own, message boxes go to
// stderr, and nothing ever waits for a person.
#include <cstdio>
#include <deque>
#include <mutex>

#include "Base/platform/i_windowbackend.h"

namespace {

// Reported like a small monitor, so code that sizes windows by it keeps working.
constexpr int DESKTOPWIDTH = 640;
constexpr int DESKTOPHEIGHT = 480;

std::mutex queuelock;
std::deque<TWindowEvent> queue;
bool windowopen = false;

void Post(const TWindowEvent& event) {
  std::lock_guard<std::mutex> guard(queuelock);
  queue.push_back(event);
}

bool Create(const std::string&, bool, bool, int, int) {
  windowopen = true;
  return true;
}

void Destroy() { windowopen = false; }

// A shown window gets the focus, as a window manager would give it.
void Show(bool show) {
  if (show && windowopen) Post({TWindowEventKind::Activate});
}

void Cursor(bool) {}

void Poll(TWindowEventHandler handler) {
  for (;;) {
    TWindowEvent event;
    {
      std::lock_guard<std::mutex> guard(queuelock);
      if (queue.empty()) return;
      event = queue.front();
      queue.pop_front();
    }
    handler(event);
  }
}

void MessageBoxToStderr(const std::string& title, const std::string& text, bool) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

void DesktopSize(int& width, int& height) {
  width = DESKTOPWIDTH;
  height = DESKTOPHEIGHT;
}

void Reset() {
  std::lock_guard<std::mutex> guard(queuelock);
  queue.clear();
  windowopen = false;
}

const TWindowBackend dummybackend = {Create, Destroy, Show, Cursor, Poll,
                                     Post, MessageBoxToStderr, DesktopSize, Reset};

}  // namespace

const TWindowBackend* I_DummyWindowBackend() { return &dummybackend; }
