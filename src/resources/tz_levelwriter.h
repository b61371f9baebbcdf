// Writes level resources of the game's data file ("WorldData[e][m]") from
// their records, for test fixtures and sample data. Counts, the grid words,
// the start offset and the magic are taken from the records unless set, so
// that broken resources are made by the same code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "resources/tz_levelformat.h"

class TarnoLevelWriter {
 public:
  using TBytes = std::vector<uint8_t>;

  struct TAction {
    TBytes head = TBytes(TZ_ACTIONHEADSIZE, 0);  // the parameter count at 28 is written over
    TBytes params;
    std::optional<int16_t> paramcount;  // default: params.size()
  };
  struct TTrigger {
    TBytes head = TBytes(TZ_TRIGGERHEADSIZE, 0);  // the reference count at 28 is written over
    std::vector<TBytes> references;               // 12 bytes each
    std::optional<int32_t> referencecount;        // default: references.size()
  };

  int32_t magic = TZ_LEVELMAGIC;
  int16_t gridshape = 1;
  std::vector<tzsector_t> sectors;
  std::vector<tzwall_t> walls;
  std::vector<tzthing_t> things;
  std::vector<TAction> actions;
  std::vector<TTrigger> triggers;
  std::array<tzstart_t, TZ_LEVELSTARTS> starts = {};
  // Coded grid words; empty: every cell 0 (first grid) or -1 (trigger grid).
  std::vector<uint16_t> firstgrid;
  std::vector<uint16_t> triggergrid;
  // Header fields that disagree with the records when set.
  std::optional<int32_t> sectorcount, wallcount, thingcount, actioncount, triggercount, startoffset;

  // The whole resource: header, body, start block (at its offset when that
  // points past the body, else appended).
  TBytes Bytes() const;

  // Run-length codes 40,960 cells row by row for the given width: runs of
  // four or more equal cells and every cell that reads as the run word.
  static std::vector<uint16_t> CodeGrid(const std::vector<int16_t>& cells, int32_t width);
  static std::vector<int16_t> FilledGrid(int16_t value) { return std::vector<int16_t>(TZ_LEVELGRIDCELLS, value); }
};
