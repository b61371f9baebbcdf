// The eight members of one height class of a wall batch family, each a call
// of the family's body template: MOX_WALLBATCH_MEMBERS(R_DrawWallBatch8_H128,
// r_wallbatch8::DrawWallBatch8, 128, wallbatch8_t) defines
// R_DrawWallBatch8_H128_W1..W8 as DrawWallBatch8<1..8, 128>. Included only
// by the bodies.
#pragma once

#define MOX_WALLBATCH_MEMBER(member, body, base, record, w) \
  void member##_W##w(const record* batch) { body<w, base>(batch); }
#define MOX_WALLBATCH_MEMBERS(member, body, base, record) \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 1)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 2)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 3)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 4)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 5)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 6)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 7)     \
  MOX_WALLBATCH_MEMBER(member, body, base, record, 8)
