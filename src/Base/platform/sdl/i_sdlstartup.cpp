// The start-up console as an SDL2 window: the memo, the two bars, the title
// panel and the network-wait panel, drawn into a canvas of our own with the
// built-in font and copied to the window's surface. The start-up steps never
// return to a message loop, so every change is drawn at once.
#include "Base/platform/sdl/i_sdlstartup.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "Base/platform/i_startupfont.h"
#include "Base/platform/i_startupwindow.h"

namespace {

constexpr int CLIENTWIDTH = 624;
constexpr int CLIENTHEIGHT = 361;
constexpr int TITLEHEIGHT = 28;
constexpr int BARHEIGHT = 17;
constexpr int SCROLLWIDTH = 17;
constexpr int MEMOMARGIN = 3;
constexpr int NETWIDTH = 222;
constexpr int NETHEIGHT = 65;
constexpr int BUTTONWIDTH = 75;
constexpr int BUTTONHEIGHT = 25;

constexpr uint32_t MEMOBACK = 0x404040;  // red = green = blue = 64
constexpr uint32_t MEMOTEXT = 0xFFFFFF;
constexpr uint32_t FACE = 0xF0F0F0;
constexpr uint32_t SHADOW = 0xA0A0A0;
constexpr uint32_t TITLETEXT = 0x800000;  // maroon
constexpr uint32_t BARBACK = 0xE6E6E6;
constexpr uint32_t BARFILL = 0x06B025;
constexpr uint32_t BUTTONFACE = 0xE1E1E1;
constexpr uint32_t PLAINTEXT = 0x000000;

struct TRect {
  int x, y, w, h;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

SDL_Window* window = nullptr;
SDL_Cursor* waitcursor = nullptr;
std::vector<uint32_t> canvas;
std::atomic<bool> abortasked{false};
std::atomic<bool> exposed{false};
std::atomic<bool> netshown{false};

TRect NetPanelRect() {
  return {(CLIENTWIDTH - NETWIDTH) / 2, (CLIENTHEIGHT - NETHEIGHT) / 2, NETWIDTH, NETHEIGHT};
}

TRect AbortButtonRect() {
  const TRect panel = NetPanelRect();
  return {panel.x + (NETWIDTH - BUTTONWIDTH) / 2, panel.y + NETHEIGHT - BUTTONHEIGHT - 8, BUTTONWIDTH,
          BUTTONHEIGHT};
}

TRect MainBarRect() { return {0, CLIENTHEIGHT - BARHEIGHT, CLIENTWIDTH, BARHEIGHT}; }

TRect SubBarRect() { return {0, CLIENTHEIGHT - 2 * BARHEIGHT, CLIENTWIDTH, BARHEIGHT}; }

TRect MemoRect(const TStartUpView& view) {
  const int top = view.titlevisible ? TITLEHEIGHT : 0;
  const int bottom = view.subvisible ? SubBarRect().y : MainBarRect().y;
  return {0, top, CLIENTWIDTH, bottom - top};
}

void Fill(const TRect& r, uint32_t colour) {
  const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, CLIENTWIDTH);
  const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, CLIENTHEIGHT);
  for (int y = y0; y < y1; y++) std::fill(&canvas[y * CLIENTWIDTH + x0], &canvas[y * CLIENTWIDTH + x1], colour);
}

void Frame(const TRect& r, uint32_t colour) {
  Fill({r.x, r.y, r.w, 1}, colour);
  Fill({r.x, r.y + r.h - 1, r.w, 1}, colour);
  Fill({r.x, r.y, 1, r.h}, colour);
  Fill({r.x + r.w - 1, r.y, 1, r.h}, colour);
}

// Text from (x, y), clipped to `clip`; bold draws every glyph twice, a pixel apart.
void DrawText(const std::string& text, int x, int y, uint32_t colour, const TRect& clip, bool bold = false) {
  for (char c : text) {
    if (x >= clip.x + clip.w) return;
    const uint8_t* glyph = I_StartUpFontGlyph(c == '\t' ? ' ' : c);
    for (int row = 0; row < STARTUPFONT_HEIGHT; row++) {
      const int py = y + row;
      if (py < clip.y || py >= clip.y + clip.h) continue;
      const unsigned bits = bold ? glyph[row] | (glyph[row] >> 1) : glyph[row];
      for (int col = 0; col < STARTUPFONT_WIDTH; col++) {
        const int px = x + col;
        if ((bits & (0x80u >> col)) && clip.Contains(px, py)) canvas[py * CLIENTWIDTH + px] = colour;
      }
    }
    x += STARTUPFONT_WIDTH;
  }
}

int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * STARTUPFONT_WIDTH; }

void DrawCentred(const std::string& text, const TRect& r, uint32_t colour, bool bold = false) {
  DrawText(text, r.x + (r.w - TextWidth(text)) / 2, r.y + (r.h - STARTUPFONT_HEIGHT) / 2, colour, r, bold);
}

// The memo scrolled to its last line, with its scroll bar.
void DrawMemo(const TStartUpView& view) {
  const TRect memo = MemoRect(view);
  Fill(memo, MEMOBACK);
  const TRect text = {memo.x + MEMOMARGIN, memo.y + 1, memo.w - SCROLLWIDTH - MEMOMARGIN, memo.h - 2};
  const int rows = std::max(text.h / STARTUPFONT_HEIGHT, 1);
  const int count = static_cast<int>(view.memo.size());
  const int first = std::max(count - rows, 0);
  for (int i = first; i < count; i++)
    DrawText(view.memo[i], text.x, text.y + (i - first) * STARTUPFONT_HEIGHT, MEMOTEXT, text);
  const TRect track = {memo.x + memo.w - SCROLLWIDTH, memo.y, SCROLLWIDTH, memo.h};
  Fill(track, FACE);
  const int thumbh = count > rows ? std::max(track.h * rows / count, 8) : track.h;
  const int thumby = count > rows ? track.y + (track.h - thumbh) * first / (count - rows) : track.y;
  Fill({track.x + 2, thumby + 1, track.w - 4, thumbh - 2}, SHADOW);
}

void DrawBar(const TRect& r, int position) {
  Fill(r, BARBACK);
  Frame(r, SHADOW);
  const int inner = r.w - 2;
  Fill({r.x + 1, r.y + 1, inner * std::clamp(position, 0, STARTUPBARMAX) / STARTUPBARMAX, r.h - 2}, BARFILL);
}

void DrawTitle(const TStartUpView& view) {
  const TRect panel = {0, 0, CLIENTWIDTH, TITLEHEIGHT};
  Fill(panel, FACE);
  DrawCentred(view.title, panel, TITLETEXT, true);
}

void DrawNetPanel(const TStartUpView& view) {
  const TRect panel = NetPanelRect();
  Fill(panel, FACE);
  Frame(panel, SHADOW);
  DrawCentred(view.netmessage, {panel.x + 1, panel.y + 6, panel.w - 2, STARTUPFONT_HEIGHT}, PLAINTEXT);
  const TRect button = AbortButtonRect();
  Fill(button, BUTTONFACE);
  Frame(button, SHADOW);
  DrawCentred("Abort", button, PLAINTEXT);
}

void DrawAll(const TStartUpView& view) {
  Fill({0, 0, CLIENTWIDTH, CLIENTHEIGHT}, FACE);
  if (view.titlevisible) DrawTitle(view);
  DrawMemo(view);
  if (view.subvisible) DrawBar(SubBarRect(), view.subposition);
  DrawBar(MainBarRect(), view.mainposition);
  if (view.netvisible) DrawNetPanel(view);
}

// Copies a part of the canvas to the window.
void Present(const TRect& r) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(canvas.data(), CLIENTWIDTH, CLIENTHEIGHT, 32,
                                                           CLIENTWIDTH * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  SDL_Rect area = {r.x, r.y, r.w, r.h};
  SDL_BlitSurface(source, &area, target, &area);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurfaceRects(window, &area, 1);
}

bool OwnWindow(Uint32 id) { return window && id == SDL_GetWindowID(window); }

// Sees every event as it is queued, whoever polls the queue later.
int Watch(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_KEYDOWN:
      if (OwnWindow(event->key.windowID) && event->key.keysym.sym == SDLK_ESCAPE && netshown) abortasked = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (OwnWindow(event->button.windowID) && event->button.button == SDL_BUTTON_LEFT && netshown &&
          AbortButtonRect().Contains(event->button.x, event->button.y))
        abortasked = true;
      break;
    case SDL_WINDOWEVENT:
      if (OwnWindow(event->window.windowID) && event->window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
      break;
    default: break;
  }
  return 1;
}

bool Open(const TStartUpView& view) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // A window surface backed by a renderer has a GL context of its own: drawing
  // the console after the OpenGL window is up would leave that context
  // current, and closing the console would leave none for the game.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window = SDL_CreateWindow(view.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, CLIENTWIDTH,
                            CLIENTHEIGHT, SDL_WINDOW_SHOWN);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  canvas.assign(CLIENTWIDTH * CLIENTHEIGHT, FACE);
  abortasked = false;
  exposed = false;
  netshown = false;
  SDL_AddEventWatch(Watch, nullptr);
  waitcursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  if (waitcursor) SDL_SetCursor(waitcursor);
  DrawAll(view);
  Present({0, 0, CLIENTWIDTH, CLIENTHEIGHT});
  return true;
}

void Close() {
  if (!window) return;
  SDL_DelEventWatch(Watch, nullptr);
  SDL_SetCursor(SDL_GetDefaultCursor());
  if (waitcursor) SDL_FreeCursor(waitcursor);
  waitcursor = nullptr;
  SDL_DestroyWindow(window);
  window = nullptr;
  canvas.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* Window() { return window; }

// The terminal the program was started from gets the text too, as the
// console expects when it takes over.
void Text(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Repaint(const TStartUpView& view, TStartUpPart part) {
  if (!window) return;
  netshown = view.netvisible;
  switch (part) {
    case TStartUpPart::Memo:
      DrawMemo(view);
      if (view.netvisible) DrawNetPanel(view);  // the panel lies over the memo
      Present(MemoRect(view));
      return;
    case TStartUpPart::MainBar:
      DrawBar(MainBarRect(), view.mainposition);
      Present(MainBarRect());
      return;
    case TStartUpPart::SubBar:
      if (!view.subvisible) return;
      DrawBar(SubBarRect(), view.subposition);
      Present(SubBarRect());
      return;
    case TStartUpPart::Layout: break;
  }
  DrawAll(view);
  Present({0, 0, CLIENTWIDTH, CLIENTHEIGHT});
}

bool PollAbort() {
  if (!window) return false;
  SDL_PumpEvents();
  if (exposed.exchange(false)) Present({0, 0, CLIENTWIDTH, CLIENTHEIGHT});
  return abortasked.exchange(false);
}

// Esc and the button count only while the panel shows (Repaint tells).
void WatchAbort(bool) { abortasked = false; }

const TStartUpBackend sdlbackend = {Open, Close, Window, Text, Repaint, PollAbort, WatchAbort};

}  // namespace

const TStartUpBackend* I_SDLStartUpBackend() { return &sdlbackend; }

SDL_Window* I_SDLStartUpWindow() { return window; }

const uint32_t* I_SDLStartUpCanvas(int& width, int& height) {
  width = CLIENTWIDTH;
  height = CLIENTHEIGHT;
  return window ? canvas.data() : nullptr;
}
