// The walk that the world blocks' checkers and readers share: a checker
// learns only whether the bytes are whole, a reader applies them and stops a
// damaged file through I_Error.
#pragma once

#include <cstdint>
#include <string>

#include "Base/i_error.h"
#include "world/p_saveblocks.h"

class TBlockWalk {
 public:
  // A checker's walk: never fatal, makes nothing.
  static TBlockWalk Check(TSaveReader& in, const char* reader) { return TBlockWalk(in, reader, false, false); }

  // A fatal walk, making what it reads when make is set.
  TBlockWalk(TSaveReader& in, const char* reader, bool fatal, bool make)
      : in(in), make(make), fatal_(fatal), reader_(reader) {}

  // Fatal in a reader's walk, else false.
  bool Fail(const std::string& message) const {
    if (fatal_) I_Error(message);
    return false;
  }
  // A number that does not fit what it counts or names, read at `at`.
  bool Damaged(size_t at) const {
    return Fail(FormatText("%s(): Savegame damaged at byte %d", reader_, static_cast<int32_t>(at)));
  }
  // Whether size more bytes are there: a file cut short is a bad savegame.
  bool Need(size_t size) const { return in.Left() >= size || Fail("G_DoLoadGame(): Bad savegame"); }

  bool Fatal() const { return fatal_; }

  TSaveReader& in;
  const bool make;

 private:
  bool fatal_;
  const char* reader_;
};

// A reader: walks the block once to stop on damage before anything changes,
// then again making what it reads.
template <class Walk>
void P_ReadSaveBlock(TSaveReader& in, const char* reader, Walk walk) {
  TSaveReader look = in;
  walk(TBlockWalk(look, reader, true, false));
  walk(TBlockWalk(in, reader, true, true));
}

// After the map objects are read: the players' lock-on and sound objects from
// the keys their records held.
void P_ResolveSavedPlayerKeys();
