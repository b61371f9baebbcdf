// Typed cheat sequences: how much of each has been typed, matched one key at
// a time against bytes stored scrambled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// sequence: scrambled bytes; 0 stores a typed parameter character, 1 is
// skipped. progress: what is not matched yet (empty before first use).
struct cheatseq_t {
  std::string sequence;
  std::string progress;
  // The last key completed the sequence: the next one starts from the whole
  // sequence even when parameters are still in progress.
  bool completed = false;
};

// The bytes up to the first 255 after the first byte (the first is always taken).
void M_CheatSequenceFromBytes(std::span<const uint8_t> bytes, std::string& result);
// A byte as the stored sequences hold it: rotated left by 3 bits, so no
// letter or digit becomes 0, 1 or 255.
constexpr uint8_t M_ScrambleCheatByte(uint8_t byte) { return static_cast<uint8_t>((byte << 3) | (byte >> 5)); }
// Index 0: empty; anything else is fatal.
void get_cheatseq_string(int32_t index, std::string& result);
// 0 no match, 1 one more byte matched, 2 complete (or the last parameter typed).
int32_t M_CheckCheat(cheatseq_t& cheat, char key);
// The parameter characters typed so far.
void M_GetCheatParam(const cheatseq_t& cheat, std::string& result);

// A sequence as stored: the text scrambled, then for `params` parameter
// characters a skip byte and that many parameter bytes, then 255.
template <int32_t params, size_t N>
constexpr std::array<uint8_t, N + (params ? params + 1 : 0)> M_StoredCheat(const char (&text)[N]) {
  std::array<uint8_t, N + (params ? params + 1 : 0)> bytes{};
  size_t i = 0;
  for (; i + 1 < N; i++) {
    bytes[i] = M_ScrambleCheatByte(static_cast<uint8_t>(text[i]));
  }
  if (params) bytes[i++] = 1;
  for (int32_t k = 0; k < params; k++) bytes[i++] = 0;
  bytes[i] = 255;
  return bytes;
}
