/*
 * Turns demo headers and tic commands into bytes and back. G_ParseDemoHeader looks for the magic,
 * takes the version byte, asks BodyLength how many bytes must follow and reads the fields in file
 * order, while G_WriteDemoHeader writes just the DEMOVERSION layout. Commands are coded one at a
 * time in buffers the caller must size, and no state is kept between calls.
 */
#include "game/g_demofile.h"

#include <cstring>

namespace {

constexpr uint8_t MAGIC[4] = {'D', 'E', 'M', 'O'};

// Header bytes after the version, by the version that wrote them.
int32_t BodyLength(int32_t version, bool vanilla) {
  if (vanilla) return 12;
  // Version 205 adds up to 13 + 1 + 1 + 2 = 17, which with the version byte and the magic gives
  // DEMOHEADERSIZE, 22. Each step here needs its matching read in G_ParseDemoHeader, or the fields
  // after it shift.
  int32_t length = 7 + 1 + 1 + 4;  // game switches, compatibility, console player, present flags
  if (version >= 114) length++;    // random monsters
  if (version >= 120) length++;    // seed
  if (version >= 205) length += 2;  // drones, dog jumping
  return length;
}

// Playback keeps a pause special but never saves over a slot.
uint8_t PlayedButtons(uint8_t buttons) {
  return (buttons & BT_SPECIAL) && (buttons & 3) == 2 ? 0 : buttons;
}

}  // namespace

void G_WriteDemoHeader(const demoheader_t& h, uint8_t* out) {
  std::memcpy(out, MAGIC, 4);
  const uint8_t body[] = {DEMOVERSION,
                          h.skill,
                          h.episode,
                          h.map,
                          h.deathmatch,
                          h.respawn,
                          h.fast,
                          h.nomonsters,
                          h.compatibility,
                          h.randommonsters,
                          h.seed,
                          h.helperdrones,
                          h.dogjumping,
                          h.consoleplayer,
                          h.present[0],
                          h.present[1],
                          h.present[2],
                          h.present[3]};
  static_assert(sizeof body + 4 == DEMOHEADERSIZE);
  std::memcpy(out + 4, body, sizeof body);
}

demoparse_t G_ParseDemoHeader(const uint8_t* data, size_t size, demoheader_t& h) {
  // Fields an older version lacks keep these defaults: a version 110 header leaves seed at 0 and
  // compatibility false.
  h = demoheader_t{};
  size_t pos = 0;
  const bool magic = size >= 4 && std::memcmp(data, MAGIC, 4) == 0;
  if (magic) pos = 4;
  if (pos >= size) return DEMO_SHORT;
  h.version = data[pos++];
  if (!magic) {
    // A file may start straight at its version byte: 109 and 110 then mean the old layout, and 205
    // is read like a file with the magic.
    if (h.version == 109 || h.version == 110) h.vanilla = true;
    else if (h.version != DEMOVERSION) return DEMO_UNSUPPORTED;
  }
  const int32_t body = BodyLength(h.version, h.vanilla);
  // One check covers every read below. The subtraction cannot wrap, since pos was below size
  // before the version byte was taken.
  if (size - pos < static_cast<size_t>(body)) return DEMO_SHORT;
  const uint8_t* p = data + pos;
  h.skill = *p++;
  h.episode = *p++;
  h.map = *p++;
  h.deathmatch = *p++;
  h.respawn = *p++ != 0;
  h.fast = *p++ != 0;
  h.nomonsters = *p++ != 0;
  if (!h.vanilla) {
    h.compatibility = *p++ != 0;
    if (h.version >= 114) h.randommonsters = *p++ != 0;
    if (h.version >= 120) h.seed = *p++;
    if (h.version >= 205) {
      h.helperdrones = *p++;
      h.dogjumping = *p++;
    }
  }
  h.consoleplayer = *p++;
  for (bool& present : h.present) present = *p++ != 0;
  // pos still stands just after the version byte: 5 + 17 = 22 with the magic at version 205, 1 +
  // 12 = 13 for an old header.
  h.length = static_cast<int32_t>(pos) + body;
  // Without its console player in the game a demo has no view, and with no
  // player at all its commands are never read.
  return h.consoleplayer > 3 || !h.present[h.consoleplayer] ? DEMO_BADPLAYER : DEMO_OK;
}

void G_EncodeDemoCommand(const ticcmd_t& cmd, uint8_t* out) {
  // Split as unsigned, low byte first: a turn of -640 is 0xFD80 and is written as 0x80, 0xFD.
  const auto turn = static_cast<uint16_t>(cmd.angleturn);
  out[0] = static_cast<uint8_t>(cmd.forwardmove);
  out[1] = static_cast<uint8_t>(cmd.sidemove);
  out[2] = static_cast<uint8_t>(turn);
  out[3] = static_cast<uint8_t>(turn >> 8);
  out[4] = cmd.buttons & ~BT_SPECIAL;
  out[5] = cmd.buttons2;
  out[6] = static_cast<uint8_t>(cmd.look);
  out[7] = static_cast<uint8_t>(cmd.look >> 8);
  out[8] = cmd.lookleftright;
  out[9] = cmd.flyup;
  out[10] = cmd.flydown;
}

ticcmd_t G_DecodeDemoCommand(const uint8_t* in) {
  ticcmd_t cmd{};
  cmd.forwardmove = static_cast<int8_t>(in[0]);
  cmd.sidemove = static_cast<int8_t>(in[1]);
  cmd.angleturn = static_cast<int16_t>(in[2] | in[3] << 8);
  cmd.buttons = PlayedButtons(in[4]);
  cmd.buttons2 = in[5];
  cmd.look = static_cast<uint16_t>(in[6] | in[7] << 8);
  cmd.lookleftright = in[8];
  cmd.flyup = in[9];
  cmd.flydown = in[10];
  return cmd;
}

ticcmd_t G_DecodeVanillaDemoCommand(const uint8_t* in) {
  ticcmd_t cmd{};
  cmd.forwardmove = static_cast<int8_t>(in[0]);
  cmd.sidemove = static_cast<int8_t>(in[1]);
  // The single byte is the turn's high byte, so turns come in steps of 256: 0xFE gives -512.
  cmd.angleturn = static_cast<int16_t>(static_cast<uint16_t>(in[2]) << 8);
  cmd.buttons = PlayedButtons(in[3]);
  return cmd;
}
