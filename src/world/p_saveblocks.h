// The blocks of a savegame after its header: each is written, checked and read
// by the functions its owner registers, in a fixed order. A block nobody
// registered writes and reads nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum saveblock_t : int32_t {
  SB_PLAYERS,
  SB_WORLD,
  SB_THINKERS,
  SB_SPECIALS,
  SB_GRID,
  SB_TARNOACTIONS,
  SB_TARNOTRIGGERS,
  SB_SCRIPTVARIABLES,
  SB_MAPSCRIPT,
  SB_OVERLAY,
  NUMSAVEBLOCKS
};

// A block's bytes as they are written: grows as needed.
class TSaveWriter {
 public:
  void Put8(int32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
  void Put16(int32_t value);
  void Put32(int32_t value);
  void PutBytes(const void* data, size_t size);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a file's bytes from a position; a read past the end gives zeros and
// marks the reader overrun, so that a short file is told from a good one.
class TSaveReader {
 public:
  TSaveReader(const uint8_t* data, size_t size, size_t pos = 0) : data_(data), size_(size), pos_(pos) {}
  uint8_t Get8();
  int32_t Get16();  // signed
  int32_t Get32();
  bool GetBytes(void* out, size_t size);
  void Skip(size_t size);
  size_t Pos() const { return pos_; }
  size_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }
  bool Overrun() const { return overrun_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
  bool overrun_ = false;
};

// The reader learns the savegame version that was accepted (204 or 205).
using saveblockwriter_t = void (*)(TSaveWriter& out);
using saveblockreader_t = void (*)(TSaveReader& in, int32_t version);
// Walks the block's bytes as the reader will, changing nothing, and tells
// whether they are whole. A load checks every block before the running game
// gives way, so that a damaged file never ends a game halfway; the level is
// not set up yet, so counts come from the map's lumps (map names it).
using saveblockchecker_t = bool (*)(TSaveReader& in, int32_t version, const std::string& map);

// A block that has a reader needs its checker: without one a load refuses it.
void P_SetSaveBlock(saveblock_t block, saveblockwriter_t writer, saveblockreader_t reader,
                    saveblockchecker_t checker);
// Appends the block's bytes (nothing when unregistered).
void P_ArchiveBlock(saveblock_t block, TSaveWriter& out);
void P_UnArchiveBlock(saveblock_t block, TSaveReader& in, int32_t version);
// False when the block's bytes are damaged or it has no checker for its
// reader; an overrun of the reader is damage too.
bool P_CheckBlock(saveblock_t block, TSaveReader& in, int32_t version, const std::string& map);

// The players a savegame holds, from its header: the game flow sets them
// before the blocks are checked, since the players' block has one entry each.
void P_SetSaveGamePlayers(const bool (&present)[4]);
bool P_SaveGamePlayer(int32_t player);

// Tests only: no block registered.
void P_ResetSaveBlocks();
