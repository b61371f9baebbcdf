/*
 * Turns a sprite name into its index, then scans the whole state table for matching states.
 */
#include "render_soft/core/r_spritestates.h"

#include <string>

#include "Base/m_lists.h"
#include "Base/m_strings.h"
#include "world/info.h"

std::unique_ptr<TDNumberList> Info_StatesForSpriteName(std::string_view name) {
  auto list = std::make_unique<TDNumberList>();
  if (name.size() != 4 && name.size() != 5) return list;
  const std::string upper = UpperCaseAscii(name);
  const uint32_t packed = Info_PackSpriteName(upper.c_str());
  int32_t sprite = 0;
  while (sprite < numsprites && sprnames[sprite] != packed) sprite++;
  if (sprite == numsprites) return list;
  const bool anyframe = upper.size() == 4;
  // Frame letters count from 'A', so a fifth letter 'C' gives frame 2. A character below 'A' gives
  // a negative frame, which matches no state because the masked frame is never negative.
  const int32_t frame = anyframe ? 0 : upper[4] - 'A';
  for (int32_t s = 0; s < numstates; s++)
    if (states[s].sprite == sprite && (anyframe || (states[s].frame & 0x7FFF) == frame)) list->Add(s);
  return list;
}
