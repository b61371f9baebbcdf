/*
 * Matches typed keys against scrambled cheat sequences by consuming a working copy from the front.
 * M_CheckCheat refills that copy when it is empty or was just completed, lets Match take one key,
 * then drops a skip byte or starts over at the end byte. Typed parameters overwrite their bytes in
 * place, so M_GetCheatParam can read them after the last one.
 */
#include "game/m_cheat.h"

#include <array>

#include "Base/i_error.h"

namespace {

constexpr char PARAMBYTE = 0;
constexpr char SKIPBYTE = 1;
constexpr char ENDBYTE = static_cast<char>(255);

const std::array<uint8_t, 256>& ScrambleTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int32_t k = 0; k < 256; k++) t[k] = M_ScrambleCheatByte(static_cast<uint8_t>(k));
    return t;
  }();
  return table;
}

// With two parameter bytes in front, '1' fills the first and gives 0, then '2' fills the second
// and gives 2. A key that does not match puts the whole sequence back.
int32_t Match(cheatseq_t& cheat, char key) {
  std::string& p = cheat.progress;
  if (p[0] == PARAMBYTE) {
    p[0] = key;
    return 0;
  }
  if (p.size() >= 2 && p[1] == PARAMBYTE) {
    p[1] = key;
    return 2;
  }
  if (static_cast<char>(ScrambleTable()[static_cast<uint8_t>(key)]) == p[0]) {
    p.erase(0, 1);
    return 1;
  }
  p = cheat.sequence;
  return 0;
}

}  // namespace

void M_CheatSequenceFromBytes(std::span<const uint8_t> bytes, std::string& result) {
  result.clear();
  for (size_t i = 0; i < bytes.size(); i++) {
    if (i > 0 && bytes[i] == 255) break;
    result.push_back(static_cast<char>(bytes[i]));
  }
}

void get_cheatseq_string(int32_t index, std::string& result) {
  if (index != 0) I_Error("get_cheatseq_string(): invalid parameter: %d\r\n", index);
  result.clear();
}

int32_t M_CheckCheat(cheatseq_t& cheat, char key) {
  if (cheat.sequence.empty()) return 0;
  if (cheat.progress.empty() || cheat.completed) cheat.progress = cheat.sequence;
  cheat.completed = false;
  int32_t result = Match(cheat, key);
  std::string& p = cheat.progress;
  if (p.empty()) {
    result = 2;
  } else if (p[0] == SKIPBYTE) {
    p.erase(0, 1);
  } else if (p[0] == ENDBYTE) {
    p = cheat.sequence;
    result = 2;
  }
  cheat.completed = result == 2;
  return result;
}

void M_GetCheatParam(const cheatseq_t& cheat, std::string& result) { result = cheat.progress; }
