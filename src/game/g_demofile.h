// The demo file's bytes: the header by version and the recorded tic commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Base/d_ticcmd.h"

constexpr int32_t DEMOVERSION = 205;
constexpr uint8_t DEMOMARKER = 0x80;
// The header as written; the commands follow.
constexpr int32_t DEMOHEADERSIZE = 22;
constexpr int32_t DEMOCMDSIZE = 11;
// Old-format commands: forward, side, angle byte, buttons.
constexpr int32_t VANILLACMDSIZE = 4;

struct demoheader_t {
  int32_t version = DEMOVERSION;
  bool vanilla = false;  // 109 or 110 without the magic
  uint8_t skill = 0;
  uint8_t episode = 1;
  uint8_t map = 1;
  uint8_t deathmatch = 0;
  bool respawn = false;
  bool fast = false;
  bool nomonsters = false;
  bool compatibility = false;
  bool randommonsters = false;
  uint8_t seed = 0;
  uint8_t helperdrones = 0;
  uint8_t dogjumping = 0;
  uint8_t consoleplayer = 0;
  bool present[4] = {true, false, false, false};
  int32_t length = 0;  // bytes before the first command
};

enum demoparse_t {
  DEMO_OK,
  DEMO_UNSUPPORTED,  // no magic and a version that is neither 205, 109 nor 110
  DEMO_SHORT,        // the header runs past the data's end
  DEMO_BADPLAYER,    // console player above 3 or not present
};

// The header the version asks for, "DEMO" and 205 written (22 bytes).
void G_WriteDemoHeader(const demoheader_t& header, uint8_t* out);
// Reads the header; header.version is set even when the version is refused.
demoparse_t G_ParseDemoHeader(const uint8_t* data, size_t size, demoheader_t& header);

// The recorded 11 bytes; the buttons lose bit 7, consistency, chat and save
// byte are not kept.
void G_EncodeDemoCommand(const ticcmd_t& cmd, uint8_t* out);
ticcmd_t G_DecodeDemoCommand(const uint8_t* in);
ticcmd_t G_DecodeVanillaDemoCommand(const uint8_t* in);
