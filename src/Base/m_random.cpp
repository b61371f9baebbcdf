/*
 * Draws numbers by stepping cursors through fixed tables, so equal cursors and an equal RandomSeed
 * repeat the same sequence. Three cursors share one step function, while the seeded walk has its
 * own table and a variable stride. Saving and restoring covers the play cursor alone;
 * M_RandomCursors and M_SetRandomCursors carry all four positions. The clock-seeded generator
 * touches none of them.
 */
#include "Base/m_random.h"
#include "Base/m_randomcursors.h"

#include <chrono>
#include <random>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_smallmath.h"
#include "Base/tables.h"

int32_t RandomSeed = 0;

namespace {

int32_t miscIndex = 0;
int32_t playIndex = 0;
int32_t extIndex = 0;
int32_t seededIndex = 0;
TIntegerStack saveStack;

std::mt19937& SystemGenerator() {
  static std::mt19937 generator(static_cast<uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

uint8_t M_CursorRandom(int32_t& cursor) {
  // The cursor moves before the read, so the first draw after a reset is entry 1, and entry 0
  // follows entry 255.
  cursor = (cursor + 1) & 255;
  return RandomTable[cursor];
}

uint8_t M_MiscRandom() { return M_CursorRandom(miscIndex); }
uint8_t P_Random() { return M_CursorRandom(playIndex); }
uint8_t P_ExtRandom() { return M_CursorRandom(extIndex); }

uint8_t P_SeededRandom() {
  // RandomSeed is 0..255, so one subtraction keeps the index in the table.
  seededIndex += (RandomSeed & 255) + 1;
  if (seededIndex >= SEEDEDRANDOM_COUNT) seededIndex -= SEEDEDRANDOM_COUNT;
  return SeededRandomTable[seededIndex];
}

int32_t P_RandomBetween(int32_t low, int32_t high) {
  // The subtraction is done in long double, so a wide range cannot overflow. For 10 to 20, a draw
  // of 128 gives 10 + Round(5.02) = 15.
  const long double step = (static_cast<long double>(high) - low) / 255.0L;
  return M_Low32(int64_t{low} + M_RoundExtended(P_Random() * step));
}

uint8_t M_SystemRandom() { return static_cast<uint8_t>(SystemGenerator()() >> 24); }

void M_SeedSystemRandom(uint32_t seed) { SystemGenerator().seed(seed); }

void M_ResetRandom() {
  miscIndex = 0;
  playIndex = 0;
  extIndex = 0;
  seededIndex = 0;
  saveStack.Clear();
}

// Saves nest: the latest one is restored first.
void P_SaveRandom() { saveStack.Push(playIndex); }

void P_RestoreRandom() {
  int32_t value;
  if (saveStack.Pop(value)) {
    playIndex = value;
    return;
  }
  // A developer error: fatal unless -devparm, then the cursor keeps its value.
  I_DevParmError("P_RestoreRandom(): Stack is empty!\r\n");
}

randomcursors_t M_RandomCursors() { return {miscIndex, playIndex, extIndex, seededIndex}; }

void M_SetRandomCursors(const randomcursors_t& cursors) {
  miscIndex = cursors.misc & 255;
  playIndex = cursors.play & 255;
  extIndex = cursors.ext & 255;
  // An index outside the table restarts at 0, unlike the masked cursors above, where 257 becomes
  // 1.
  seededIndex = cursors.seeded >= 0 && cursors.seeded < SEEDEDRANDOM_COUNT ? cursors.seeded : 0;
}

int32_t M_MiscRandomIndex() { return miscIndex; }

int32_t P_RandomIndex() { return playIndex; }
int32_t P_ExtRandomIndex() { return extIndex; }
int32_t P_SeededRandomIndex() { return seededIndex; }
