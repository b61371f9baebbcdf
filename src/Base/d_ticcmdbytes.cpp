/*
 * Converts a tic command to its wire bytes and back. Both directions use the same fixed offsets
 * and assemble 16-bit values by shifts, so neither struct padding nor the host's byte order
 * affects the result.
 */
#include "Base/d_ticcmdbytes.h"

namespace {

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void Put16(uint8_t* out, uint16_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Get16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

}  // namespace

void D_WriteTiccmd(const ticcmd_t& cmd, uint8_t* out) {
  out[0] = static_cast<uint8_t>(cmd.forwardmove);
  out[1] = static_cast<uint8_t>(cmd.sidemove);
  Put16(out + 2, static_cast<uint16_t>(cmd.angleturn));
  Put16(out + 4, static_cast<uint16_t>(cmd.consistancy));
  out[6] = cmd.chatchar;
  out[7] = cmd.buttons;
  out[8] = cmd.buttons2;
  out[9] = cmd.savegame;
  out[10] = cmd.lookleftright;
  out[11] = cmd.flyup;
  out[12] = cmd.flydown;
  Put16(out + 13, cmd.look);
}

ticcmd_t D_ReadTiccmd(const uint8_t* in) {
  ticcmd_t cmd{};
  cmd.forwardmove = static_cast<int8_t>(in[0]);
  cmd.sidemove = static_cast<int8_t>(in[1]);
  // The cast restores the sign: an angleturn of -2 travels as FE FF, reads as 0xFFFE and becomes
  // -2 again.
  cmd.angleturn = static_cast<int16_t>(Get16(in + 2));
  cmd.consistancy = static_cast<int16_t>(Get16(in + 4));
  cmd.chatchar = in[6];
  cmd.buttons = in[7];
  cmd.buttons2 = in[8];
  cmd.savegame = in[9];
  cmd.lookleftright = in[10];
  cmd.flyup = in[11];
  cmd.flydown = in[12];
  cmd.look = Get16(in + 13);
  return cmd;
}
