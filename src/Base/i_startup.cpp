#include "Base/i_startup.h"

#include <algorithm>
#include <cmath>

#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "Base/platform/i_startupwindow.h"
#include "Base/platform/i_window.h"

namespace {

const TStartUpBackend* body = nullptr;  // set while open
const TStartUpBackend* forcedbody = nullptr;
bool consoleopen = false;
bool updatesenabled = true;
bool memooutofdate = false;
int32_t subtotal = 0;  // 0 when no sub-progress runs
int32_t subrepaints = 0;
int32_t startupprogress = 0;
TStartUpView view;
// Text printed while updates were off, for the terminal's catch-up.
std::string heldtext;

const TStartUpBackend& Terminal() { return *I_TerminalStartUpBackend(); }

void Repaint(TStartUpPart part) {
  if (consoleopen) body->repaint(view, part);
}

const TStartUpBackend* PickBody() {
  if (forcedbody) return forcedbody;
  if (!I_IsHeadless())
    if (const TStartUpBackend* window = I_SDLStartUpBackend()) return window;
  return I_TerminalStartUpBackend();
}

// Brings the memo up to the cache: only the last line (it may have grown) and
// the lines after it change, unless the memo fell behind while updates were off.
void CatchUpMemo() {
  const TDStringList* cache = I_StdOutCache();
  const int32_t count = cache ? cache->Count() : 0;
  std::vector<std::string>& memo = view.memo;
  if (memooutofdate) {
    memo.clear();
    memooutofdate = false;
  } else if (!memo.empty() && static_cast<int32_t>(memo.size()) <= count) {
    memo.back() = (*cache)[static_cast<int32_t>(memo.size()) - 1];
  }
  for (int32_t i = static_cast<int32_t>(memo.size()); i < count; i++) memo.push_back((*cache)[i]);
}

}  // namespace

void I_OpenStartUpConsole(const std::string& caption) {
  if (consoleopen) return;
  view = TStartUpView{};
  view.caption = caption;
  view.mainposition = std::clamp(startupprogress, 0, STARTUPBARMAX);
  memooutofdate = false;
  body = PickBody();
  if (!body->open(view)) {
    body = I_TerminalStartUpBackend();
    body->open(view);
  }
  consoleopen = true;
}

void I_CloseStartUpConsole() {
  if (!consoleopen) return;
  consoleopen = false;
  body->close();
  body = nullptr;
}

bool I_IsStartUpConsoleOpen() { return consoleopen; }

void* I_GetStartUpConsoleWindow() { return consoleopen ? body->window() : nullptr; }

void I_StartUpConsoleOutput(const std::string& text) {
  // Carriage returns alone end the cached lines.
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text)
    if (c != '\b' && c != '\n') cleaned += c;
  I_CacheStdOut(cleaned);
  if (!consoleopen) {
    Terminal().text(text);
    return;
  }
  if (!updatesenabled) {
    memooutofdate = true;
    heldtext += text;
    return;
  }
  CatchUpMemo();
  body->text(heldtext + text);
  heldtext.clear();
  Repaint(TStartUpPart::Memo);
}

void I_SetStartUpProgress(int32_t value) {
  startupprogress = value;
  view.mainposition = std::clamp(value, 0, STARTUPBARMAX);
  Repaint(TStartUpPart::MainBar);
}

int32_t I_GetStartUpProgress() { return startupprogress; }

void I_SetStartUpTitle(const std::string& text) {
  view.title = text;
  view.titlevisible = true;
  Repaint(TStartUpPart::Layout);
}

void I_EnableStartUpConsoleUpdates() { updatesenabled = true; }

void I_DisableStartUpConsoleUpdates() { updatesenabled = false; }

void I_BeginStartUpSubProgress(int32_t total) {
  if (total <= 0) return;
  subtotal = total;
  view.subvisible = true;
  view.subposition = 0;
  subrepaints++;
  Repaint(TStartUpPart::Layout);
}

void I_StepStartUpSubProgress(int32_t done) {
  if (subtotal <= 0) return;
  // Round to nearest, ties to even, as the bar's own arithmetic does.
  const double exact = static_cast<double>(done) * STARTUPBARMAX / subtotal;
  const int position = static_cast<int>(std::clamp(std::nearbyint(exact), 0.0, double(STARTUPBARMAX)));
  if (position == view.subposition) return;
  view.subposition = position;
  subrepaints++;
  Repaint(TStartUpPart::SubBar);
}

void I_EndStartUpSubProgress() {
  view.subvisible = false;
  subtotal = 0;
  Repaint(TStartUpPart::Layout);
}

void I_ShowNetWaitMessage(const std::string& text) {
  ConsolePrint(text + "\r\n");
  view.netmessage = text;
  view.netvisible = true;
  if (consoleopen) body->watchabort(true);
  Repaint(TStartUpPart::Layout);
}

void I_HideNetWaitMessage() {
  if (!view.netvisible) return;
  view.netvisible = false;
  if (consoleopen) body->watchabort(false);
  Repaint(TStartUpPart::Layout);
}

void I_PollStartUpConsole() {
  if (!consoleopen) return;
  if (!body->pollabort() || !view.netvisible) return;
  I_HideNetWaitMessage();
  I_Error("D_CheckAbort(): Network game synchronization aborted.");
}

void I_ForceStartUpBackend(const TStartUpBackend* forced) { forcedbody = forced; }

const TStartUpView& I_StartUpConsoleView() { return view; }

int32_t I_StartUpSubProgressRepaints() { return subrepaints; }

void I_ResetStartUpConsole() {
  if (consoleopen) {
    view.netvisible = false;
    body->watchabort(false);
  }
  I_CloseStartUpConsole();
  updatesenabled = true;
  memooutofdate = false;
  subtotal = 0;
  subrepaints = 0;
  startupprogress = 0;
  view = TStartUpView{};
  heldtext.clear();
}
