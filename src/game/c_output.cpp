// The console's lines: the output hook, the line list, the display ring and
// paging through the scroll-back.
#include <algorithm>
#include <cstdio>

#include "Base/i_io.h"
#include "Base/m_defaults.h"
#include "Base/m_fileprint.h"
#include "game/c_console.h"
#include "game/c_state.h"

namespace {

int32_t RingBelow(int32_t index) { return (index + CON_RINGSIZE - 1) % CON_RINGSIZE; }

void PushRing(const std::string& text) {
  con.head = RingBelow(con.head);
  con.ring[con.head].text = text;
}

// The entry below the head ends the walk, so at most 255 lines are reachable.
void CloseRing() {
  con.ring[RingBelow(con.head)].text.clear();
  con.redraw = true;
}

std::string LineAt(int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(con.lines.size()) ? con.lines[i] : std::string();
}

void ShowLastLines() {
  const int32_t count = static_cast<int32_t>(con.lines.size());
  for (int32_t i = count - CON_RINGSIZE; i < count; i++) PushRing(LineAt(i));
  CloseRing();
  con.firstshown = -1;
}

void ShowPage() {
  for (int32_t i = con.firstshown; i < con.firstshown + con.visiblelines; i++) PushRing(LineAt(i));
  CloseRing();
}

std::string BuildLine(const std::string& text, int32_t count) {
  const size_t end = count < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(count));
  std::string line;
  for (size_t i = 0; i < end; i++) {
    if (text[i] == CK_BACKSPACECHAR) {
      if (!line.empty()) line.pop_back();
    } else {
      line.push_back(text[i]);
    }
  }
  // An empty entry would end the ring's walk.
  return line.empty() ? " " : line;
}

// Held-back lines as the line list: beyond its limit the oldest go.
void TrimLines(std::deque<std::string>& list) {
  if (static_cast<int32_t>(list.size()) <= CON_MAXLINES) return;
  list.erase(list.begin(), list.begin() + CON_TRIMLINES);
}

}  // namespace

void C_PrintHook(const std::string& text) {
  if (mirror_stdout) FilePrint(stdoutfile, text);
  // A terminal user, and the process tests, read the output too.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  C_FeedLines(text);
}

void C_FeedLines(const std::string& text) {
  if (!con.initialised) return;
  for (char c : text) {
    if (c == '\r')
      C_AddLine(con.partial);
    else if (c == '\n')
      con.partial.clear();
    else
      con.partial.push_back(c);
  }
}

void C_AddLine(const std::string& text, int32_t count) {
  if (!con.initialised) return;
  const std::string line = BuildLine(text, count);
  if (con.paused) {
    con.pausebuffer.push_back(line);
    TrimLines(con.pausebuffer);
    return;
  }
  if (con.firstshown >= 0) ShowLastLines();
  PushRing(line);
  con.lines.push_back(line);
  TrimLines(con.lines);
  CloseRing();
}

void C_EmptyRing() {
  for (conline_t& entry : con.ring) entry.text.clear();
  con.redraw = true;
}

void C_PageUp() {
  const int32_t count = static_cast<int32_t>(con.lines.size());
  if (count < con.visiblelines || con.firstshown == 0) return;
  con.firstshown = con.firstshown < 0 ? count - 2 * con.visiblelines : con.firstshown - con.visiblelines;
  if (con.firstshown < 0) con.firstshown = 0;
  ShowPage();
}

void C_PageDown() {
  const int32_t count = static_cast<int32_t>(con.lines.size());
  if (count < con.visiblelines || con.firstshown < 0) return;
  const int32_t last = count - con.visiblelines;
  if (con.firstshown < last) con.firstshown += con.visiblelines;
  if (con.firstshown >= last)
    ShowLastLines();
  else
    ShowPage();
}
