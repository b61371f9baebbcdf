// What the column job drawers read besides their jobs, set up while the
// object lives and given back after: the light factor tables, the view's
// centre row, Palette32 (the test fills it), and in a cleared columnstate
// the 8-bit colormap and the alpha, additive and subtractive tables (three
// 65536-byte tables in that order, filled by the test).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "Base/v_palettes.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_state.h"

class TColumnJobReads {
 public:
  explicit TColumnJobReads(int32_t centre) : savedcentery(centery) {
    R_InitPrecalc();
    centery = centre;
    std::copy(std::begin(Palette32), std::end(Palette32), savedpalette.begin());
    ColumnDrawerState& c = columnstate;
    c = {};
    c.col_colormap = colormap.data();
    c.col_alphatable8 = tables.data();
    c.col_addtable8 = tables.data() + 65536;
    c.col_subtable8 = tables.data() + 2 * 65536;
  }
  ~TColumnJobReads() {
    columnstate = {};
    centery = savedcentery;
    std::copy(savedpalette.begin(), savedpalette.end(), std::begin(Palette32));
    R_ShutDownPrecalc();
  }
  TColumnJobReads(const TColumnJobReads&) = delete;
  TColumnJobReads& operator=(const TColumnJobReads&) = delete;

  std::array<uint8_t, 256> colormap{};
  std::array<uint8_t, 3 * 65536> tables{};

 private:
  int32_t savedcentery;
  std::array<uint32_t, 256> savedpalette{};
};
