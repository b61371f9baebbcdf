/*
 * Runs the HUD's messages and chat. Keys enter through HU_Responder, edit the chat line and leave
 * as bytes through HU_DequeueChatChar; HU_Ticker rebuilds other players' lines from the chat bytes
 * in their commands and moves player messages into the message ring. HU_Drawer shows the result
 * and HU_EraseWidgets cleans the border behind it. They share the one hud object. HU_Init loads
 * the fonts that HU_StartWidgets measures, so it comes first, and the widgets stay idle until
 * HU_StartWidgets has run.
 */
#include "game/hu_stuff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/g_texts.h"
#include "game/g_demo.h"
#include "game/hu_fonts.h"
#include "game/hu_fps.h"
#include "game/hu_levelnames.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

const std::string& HU_PlayerName(int32_t player) {
  return G_Text(static_cast<gtextnum_t>(GT_HUSTR_PLRGREEN + (player & (MAXPLAYERS - 1))));
}
// Lets the next message through although messages are off or a protected one is up; TickMessage
// clears it on delivery.
bool hu_messageforced = false;

namespace {

constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_RSHIFT = 182;
constexpr int32_t KEY_RALT = 184;
constexpr int32_t HU_CHATKEY = 't';
// Destinations 1 to 4 name a player and 5 means everybody, so a chat byte of 5 or less cannot be
// text.
constexpr uint8_t HU_CHATTOALL = 5;
constexpr int32_t QUEUESIZE = 128;

// The widgets hold pointers to flags of the hud object, so a copy of it would still follow the
// original's flags.
struct THudState {
  bool headsupactive = false;
  hutextring_t message;
  hutextline_t title, leveltime;
  hutextinput_t chat;
  hutextinput_t inputbuffer[MAXPLAYERS];
  bool message_on = false;
  bool chat_on = false;
  bool always_off = false;  // the on-flag of the never drawn input lines
  bool protectmessage = false;
  int32_t message_counter = 0;
  int32_t selftalk = 0;
  bool shiftdown = false, altdown = false;
  uint8_t chatdest[MAXPLAYERS] = {};
  std::string lastmessage;
  char chatchars[QUEUESIZE] = {};
  // head is written next and tail read next; equal means empty, so 127 of the 128 slots can be
  // filled.
  int32_t head = 0, tail = 0;
  std::string fpstext;
  int32_t fpscounter = 0;
  bool demotimewarned = false;
  int32_t topbandrows = 0;
};
THudState hud;

void SetPlayerMessage(const std::string& text) {
  char* message = players[consoleplayer].message;
  const size_t length = std::min(text.size(), static_cast<size_t>(PLAYER_MESSAGE_SIZE - 1));
  std::memcpy(message, text.data(), length);
  message[length] = 0;
}

void QueueChatChar(char c) {
  // A full queue drops the new character and tells the player, rather than overwriting unsent
  // ones.
  if ((hud.head + 1) % QUEUESIZE == hud.tail) {
    SetPlayerMessage(G_Text(GT_HUSTR_MSGU));
    return;
  }
  hud.chatchars[hud.head] = c;
  hud.head = (hud.head + 1) % QUEUESIZE;
}

const std::string& ChatMacro(int32_t n) {
  static const std::string* const macros[10] = {&chatmacro0, &chatmacro1, &chatmacro2, &chatmacro3, &chatmacro4,
                                                &chatmacro5, &chatmacro6, &chatmacro7, &chatmacro8, &chatmacro9};
  return *macros[n];
}

int32_t PlayersInGame() {
  int32_t count = 0;
  for (const bool in : playeringame) count += in;
  return count;
}

void CmdFps(const std::string&, const std::string&) { ConsolePrintf("%d fps\r\n", HU_GetFPS()); }
void CmdPlayerMessage(const std::string& parm1, const std::string& parm2) {
  SetPlayerMessage(parm1 + " " + parm2);
}

void ShowMessageAgain() {
  hud.message_on = true;
  hud.message_counter = HU_MSGTIMEOUT;
}

bool ChatOnKey(int32_t key) {
  if (hud.altdown) {
    const int32_t n = key - '0';
    if (n < 0 || n > 9) return false;
    const std::string& macro = ChatMacro(n);
    // The first Enter ends what was typed so far, so receivers get the macro as a message of its
    // own.
    QueueChatChar(KEY_ENTER);
    for (const char c : macro) QueueChatChar(c);
    QueueChatChar(KEY_ENTER);
    hud.chat_on = false;
    hud.lastmessage = macro;
    SetPlayerMessage(macro);
    return true;
  }
  // Letters are raised even without SHIFT, since the input line takes 32 to 95: 'a' becomes 'A',
  // while '1' becomes '!' only with SHIFT held.
  if (hud.shiftdown || (key >= 'a' && key <= 'z')) key = HU_ShiftChar(key);
  const bool eaten = HU_InputLineKey(hud.chat, static_cast<char>(key));
  // What the local line accepts, deletes included, is what gets queued, so the receivers' copies
  // follow the same edits.
  if (eaten) QueueChatChar(static_cast<char>(key));
  if (key == KEY_ENTER) {
    hud.chat_on = false;
    if (hud.chat.l.len > 0) {
      hud.lastmessage.assign(hud.chat.l.l, static_cast<size_t>(hud.chat.l.len));
      SetPlayerMessage(hud.lastmessage);
    }
  } else if (key == KEY_ESCAPE) {
    hud.chat_on = false;
  }
  return eaten;
}

void OpenChat(uint8_t destination) {
  hud.chat_on = true;
  HU_InputLineReset(hud.chat);
  // Queued ahead of the text, because a receiver checks the destination when Enter arrives.
  QueueChatChar(static_cast<char>(destination));
}

const std::string& SelfTalk() {
  // Calls 1 and 2 give the first text, 3 to 5 the second, 6 to 8 the third, 9 to 31 the fourth and
  // later ones the fifth.
  hud.selftalk++;
  if (hud.selftalk <= 2) return G_Text(GT_HUSTR_TALKTOSELF1);
  if (hud.selftalk <= 5) return G_Text(GT_HUSTR_TALKTOSELF2);
  if (hud.selftalk <= 8) return G_Text(GT_HUSTR_TALKTOSELF3);
  if (hud.selftalk <= 31) return G_Text(GT_HUSTR_TALKTOSELF4);
  return G_Text(GT_HUSTR_TALKTOSELF5);
}

// Player i's destination key: the first character of its text, lower case
// (patch texts are read upper-cased, keys come lower-case).
int32_t DestinationKey(int32_t player) {
  const std::string& text = G_Text(static_cast<gtextnum_t>(GT_HUSTR_KEYGREEN + player));
  if (text.empty()) return -1;
  const char c = text[0];
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c);
}

bool ChatOffKey(int32_t key) {
  if (key == KEY_ENTER) {
    ShowMessageAgain();
    return false;
  }
  if (config_netgame && key == HU_CHATKEY) {
    OpenChat(HU_CHATTOALL);
    return true;
  }
  // Direct messages need three players; with two, the key for everybody reaches the same person.
  if (!config_netgame || PlayersInGame() < 3) return false;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (key != DestinationKey(i)) continue;
    // One's own key is not consumed and the loop goes on, so a later player sharing that key can
    // still be chosen.
    if (i == consoleplayer) {
      SetPlayerMessage(SelfTalk());
    } else if (playeringame[i]) {
      OpenChat(static_cast<uint8_t>(i + 1));
      return true;
    }
  }
  return false;
}

// On timeout the oldest text line goes and the timer restarts if others remain, so stacked text
// lines leave one by one.
void TickMessage() {
  if (hud.message_counter > 0 && --hud.message_counter == 0) {
    HU_TextLineDropFirstLine(hud.message);
    if (hud.message.l[hud.message.cl].len > 0) {
      hud.message_counter = HU_MSGTIMEOUT;
    } else {
      hud.message_on = false;
    }
    hud.protectmessage = false;
  }
  player_t& plr = players[consoleplayer];
  // A message held back by protection stays in the player's buffer and, unless overwritten, is
  // taken on a later tick; clearing its first byte marks it as taken.
  if ((show_messages != 0 || hu_messageforced) && plr.message[0] &&
      (!hud.protectmessage || hu_messageforced)) {
    HU_TextRingAppendMessage(hud.message, "", plr.message);
    plr.message[0] = 0;
    hud.message_on = true;
    hud.message_counter = HU_MSGTIMEOUT;
    // Read before the flag is cleared below: a forced message is protected from ordinary ones
    // until the timer next runs out.
    hud.protectmessage = hu_messageforced;
    hu_messageforced = false;
  }
}

void TickIncomingChat() {
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    uint8_t& chatchar = players[i].cmd.chatchar;
    if (!playeringame[i] || i == consoleplayer || chatchar == 0) continue;
    if (chatchar <= HU_CHATTOALL) {
      hud.chatdest[i] = chatchar;
    } else {
      char c = static_cast<char>(chatchar);
      if (c >= 'a' && c <= 'z') c = static_cast<char>(HU_ShiftChar(c));
      hutextinput_t& input = hud.inputbuffer[i];
      if (HU_InputLineKey(input, c) && c == KEY_ENTER) {
        // The second player has consoleplayer 1 and so sees lines sent to 2 or to 5.
        if (input.l.len > 0 && (hud.chatdest[i] == consoleplayer + 1 || hud.chatdest[i] == HU_CHATTOALL)) {
          HU_TextRingAddMessage(hud.message, HU_PlayerName(i).c_str(), input.l.l);
          hud.protectmessage = true;
          hud.message_on = true;
          hud.message_counter = HU_MSGTIMEOUT;
          S_StartSound(static_cast<const mobj_t*>(nullptr), HU_CHATSOUND, true);
        }
        // Also done for lines meant for somebody else, or their text would run into the next
        // message.
        HU_InputLineReset(input);
      }
    }
    chatchar = 0;
  }
}

// The OpenGL build's bar: in virtual coordinates below the view window,
// whose place is in window pixels.
void DrawCanvasDemoProgress(TPatchRef picture, int32_t width, int32_t progress) {
  int32_t x = viewwindowx * VIRTUALWIDTH / gl_screenwidth;
  const int32_t y = (viewwindowy + viewheight) * VIRTUALHEIGHT / gl_screenheight;
  const int32_t viewwide = viewwidth > 0 ? viewwidth : gl_screenwidth;
  // Progress counts in 65536ths: 32768 with a full-width view gives half the virtual width.
  // Pictures are drawn whole, so the bar may run a little past this length.
  int32_t length = static_cast<int32_t>(
      std::nearbyint(double(progress) * viewwide / gl_screenwidth * VIRTUALWIDTH / 65536.0));
  for (; width > 0 && length > 0; length -= width, x += width) V_DrawPatchTransparent(x, y, 0, picture, true);
}

}  // namespace

void HU_DrawDemoProgress(int32_t progress) {
  const int32_t lump = W_CheckNumForName("DEMOTIME");
  if (lump < 0) {
    if (!hud.demotimewarned) I_Warning("HU_Drawer(): DEMOTIME not found\r\n");
    hud.demotimewarned = true;
    return;
  }
  // Held as static while it is drawn; both ways out below hand it back as cache.
  const TPatchRef picture(W_CacheLumpNum(lump, ZONE_STATIC), W_LumpLength(lump));
  const int32_t width = HU_GlyphWidth(picture);
  if (HU_CanvasText) {
    DrawCanvasDemoProgress(picture, width, progress);
    Z_ChangeTag(const_cast<uint8_t*>(picture.bytes), ZONE_CACHE);
    return;
  }
  const int32_t viewwide = viewwidth > 0 ? viewwidth : ScreenWidth;
  const int32_t cover = static_cast<int32_t>(static_cast<int64_t>(progress) * viewwide >> 16);
  const int32_t y = viewwindowy + (viewheight > 0 ? viewheight : ScreenHeight);
  for (int32_t x = 0; width > 0 && x < cover; x += width)
    V_DrawPatchTransparent(viewwindowx + x, y, 0, picture, false);
  Z_ChangeTag(const_cast<uint8_t*>(picture.bytes), ZONE_CACHE);
}

void HU_Init() {
  HU_InitShiftTable();
  HU_LoadFonts();
  HU_ResetFrameTimes();
  C_AddCmd("fps", CmdFps);
  C_AddCmd("playermessage", CmdPlayerMessage);
}

void HU_StartWidgets() {
  hud.headsupactive = false;
  // A key-up missed before this point would otherwise leave SHIFT or ALT counted as held.
  hud.chat_on = hud.shiftdown = hud.altdown = false;
  const int32_t height = HU_FontHeight(hu_font);
  HU_TextRingInit(hud.message, 0, 0, &hud.message_on, &hu_font, HU_FONTSTART, 1);
  HU_TextLineInit(hud.title, 0, 158 - height, &hu_font, HU_FONTSTART);
  HU_TextLineInit(hud.leveltime, 0, 155 - 2 * height, &hu_font, HU_FONTSTART);
  HU_InputLineInit(hud.chat, 0, height + 1, &hud.chat_on, &hu_font, HU_FONTSTART);
  // These lines collect received text and are not drawn, so they need no font.
  for (hutextinput_t& input : hud.inputbuffer) HU_InputLineInit(input, 0, 0, &hud.always_off, nullptr, 0);
  HU_TextLineAddText(hud.title, HU_LevelName(gameepisode, gamemap).c_str());
  hud.headsupactive = true;
}

bool HU_ChatActive() { return hud.chat_on; }

bool HU_Responder(const event_t& ev) {
  // Followed even while chat is closed, so a modifier already down counts when it opens; the event
  // is not consumed.
  if (ev.data1 == KEY_RSHIFT || ev.data1 == KEY_RALT) {
    (ev.data1 == KEY_RSHIFT ? hud.shiftdown : hud.altdown) = ev.type == ev_keydown;
    return false;
  }
  if (ev.type != ev_keydown) return false;
  return hud.chat_on ? ChatOnKey(ev.data1) : ChatOffKey(ev.data1);
}

char HU_DequeueChatChar() {
  if (hud.head == hud.tail) return 0;
  const char c = hud.chatchars[hud.tail];
  hud.tail = (hud.tail + 1) % QUEUESIZE;
  return c;
}

void HU_Ticker() {
  // Stands before the widget test, so the rate is refreshed once per HU_FPSREFRESH calls even
  // while the widgets are inactive.
  if (hud.fpscounter-- <= 0) {
    hud.fpstext = std::to_string(HU_GetFPS()) + " fps";
    hud.fpscounter = HU_FPSREFRESH - 1;
  }
  if (!hud.headsupactive) return;
  TickMessage();
  if (config_netgame) TickIncomingChat();
}

namespace {

constexpr int32_t FPSROWS = 9, MESSAGELINEROWS = 10;

int32_t MessageRows(const hutextring_t& ring) {
  if (!ring.on || !*ring.on) return 0;
  int32_t rows = 0;
  for (int32_t i = 0; i < ring.nl; i++) {
    const hutextline_t& line = ring.l[i];
    // A line without a line feed still takes a row of text: counted, the
    // moxgl upload clears it when it goes.
    if (line.len == 0) continue;
    const auto feeds = static_cast<int32_t>(std::count(line.l, line.l + line.len, '\n'));
    // A message of two text lines has one feed and takes 10 * 2 = 20 rows.
    rows = std::max(rows, MESSAGELINEROWS * (feeds + 1));
  }
  return rows;
}

}  // namespace

int32_t HU_GetTopBandRows() { return hud.topbandrows; }

void HU_Drawer() {
  // Set before the early return, so the rows of an earlier message do not stay recorded.
  hud.topbandrows = drawfps ? FPSROWS : 0;
  if (drawfps) HU_DrawFPS(hud.fpstext);
  if (demoplayback && showdemoplaybackprogress) HU_DrawDemoProgress(G_DemoProgress());
  if (!hud.headsupactive) return;
  HU_DrawTextRing(hud.message);
  hud.topbandrows = std::max(hud.topbandrows, MessageRows(hud.message));
  HU_DrawInputLine(hud.chat);
  // The OpenGL build's automap overlay draws the level's names itself.
  if (HU_CanvasText ? automapmode == 1 : automapmode != 0) {
    HU_TextLineClear(hud.leveltime);
    HU_TextLineAddText(hud.leveltime, HU_LevelTimeText(leveltime).c_str());
    HU_DrawTextLine(hud.leveltime, false);
    HU_DrawTextLine(hud.title, false);
  }
}

void HU_EraseWidgets() {
  if (!hud.headsupactive) return;
  HU_EraseTextRing(hud.message);
  HU_EraseInputLine(hud.chat);
  HU_EraseTextLine(hud.title);
}

void HU_Reset() {
  // Also empties the chat queue and restarts the self-talk count; HU_StartWidgets must run again
  // before messages show.
  hud = THudState{};
  hu_messageforced = false;
}
