/*
 * Holds the table of functions that write, read and check each savegame block, and the
 * little-endian byte streams those functions work on. The calls for a block look up its entry and
 * pass the stream on; the order of the blocks is up to the caller.
 */
#include "world/p_saveblocks.h"

#include <cstring>

namespace {

struct TBlockPair {
  saveblockwriter_t writer = nullptr;
  saveblockreader_t reader = nullptr;
  saveblockchecker_t checker = nullptr;
};

TBlockPair blocks[NUMSAVEBLOCKS];
bool saveplayers[4];

bool Valid(saveblock_t block) { return block >= 0 && block < NUMSAVEBLOCKS; }

}  // namespace

// Low byte first: 0x1234 is written as 34 12. Put32 builds on this, low half first.
void TSaveWriter::Put16(int32_t value) {
  Put8(value);
  Put8(value >> 8);
}

void TSaveWriter::Put32(int32_t value) {
  Put16(value);
  Put16(value >> 16);
}

void TSaveWriter::PutBytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

uint8_t TSaveReader::Get8() {
  if (pos_ >= size_) {
    overrun_ = true;
    return 0;
  }
  return data_[pos_++];
}

int32_t TSaveReader::Get16() {
  const int32_t low = Get8();
  // The low byte was read in its own statement, because the operands of | have no fixed order. The
  // cast restores the sign: FF FF gives -1.
  return static_cast<int16_t>(low | Get8() << 8);
}

int32_t TSaveReader::Get32() {
  // The mask removes the sign extension of Get16; without it a low half of 0xFFFF would fill the
  // high half with ones.
  const auto low = static_cast<uint32_t>(Get16() & 0xFFFF);
  return static_cast<int32_t>(low | static_cast<uint32_t>(Get16()) << 16);
}

bool TSaveReader::GetBytes(void* out, size_t size) {
  if (size == 0) return true;
  // A short read copies no part of what is left: the output is zeroed and the reader moves to the
  // end.
  if (size > Left()) {
    std::memset(out, 0, size);
    pos_ = size_;
    overrun_ = true;
    return false;
  }
  std::memcpy(out, data_ + pos_, size);
  pos_ += size;
  return true;
}

void TSaveReader::Skip(size_t size) {
  if (size > Left()) {
    pos_ = size_;
    overrun_ = true;
    return;
  }
  pos_ += size;
}

void P_SetSaveBlock(saveblock_t block, saveblockwriter_t writer, saveblockreader_t reader,
                    saveblockchecker_t checker) {
  if (Valid(block)) blocks[block] = {writer, reader, checker};
}

void P_ArchiveBlock(saveblock_t block, TSaveWriter& out) {
  if (Valid(block) && blocks[block].writer) blocks[block].writer(out);
}

void P_UnArchiveBlock(saveblock_t block, TSaveReader& in, int32_t version) {
  if (Valid(block) && blocks[block].reader) blocks[block].reader(in, version);
}

bool P_CheckBlock(saveblock_t block, TSaveReader& in, int32_t version, const std::string& map) {
  if (!Valid(block) || !blocks[block].reader) return true;
  if (!blocks[block].checker) return false;
  // Overrun is asked after the checker has run, so its own reads count.
  return blocks[block].checker(in, version, map) && !in.Overrun();
}

void P_SetSaveGamePlayers(const bool (&present)[4]) {
  for (int32_t i = 0; i < 4; i++) saveplayers[i] = present[i];
}

bool P_SaveGamePlayer(int32_t player) { return player >= 0 && player < 4 && saveplayers[player]; }

void P_ResetSaveBlocks() {
  for (TBlockPair& pair : blocks) pair = {};
}
