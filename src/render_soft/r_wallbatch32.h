// The 32-bit wall batches: up to eight adjacent view columns of one wall
// texture, drawn into the 32-bit frame in one top-to-bottom pass by the
// member R_DrawWallBatch32_H<128|256|512|Any>_W<1..8> of their texture height
// and width. Records hold a real pointer and never go into a file.
#pragma once

#include <array>
#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_wallbatchnames.h"

struct wallcolumn32_t {
  const uint32_t* source = nullptr;  // the texture column, top texel first
  int32_t texshift = 0;  // 2^texshift texels per nominal texel; 0 or less: none
  int32_t yh = 0;        // last view row, inclusive
  int32_t yl = 0;        // first view row
  int32_t x = 0;         // view column; only column 0's is read
  fixed_t iscale = 0;      // texture rows per view row, at the texture's own size
  fixed_t texturemid = 0;  // texture row at view row centery
  int32_t lightfactor = 0;  // 16.16, 0x10000 full light; negative: the inverse grey
};

struct wallbatch32_t {
  int32_t count = 0;  // columns in use, 0..8; the members never read it
  int32_t textureheight = 0;  // 128, 256, 512 or any other; the Any members wrap by it
  std::array<wallcolumn32_t, 8> columns{};
};

// Each member draws columns 0..w-1 of the batch at view columns x0..x0+w-1
// (x0 column 0's x), column k on rows max(yl, 0)..min(yh, soft_screenheight - 1),
// and only reads the record. The wrap size is the base (128, 256, 512, or the
// batch's textureheight for Any) times 2^texshift of column 0; column 0's
// light sign picks lit or inverse grey for all. A batch whose columns differ
// in texshift, or with a negative light after a lit column 0, is drawn column
// by column with each column's own settings.
void R_DrawWallBatch32_H128_W1(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W2(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W3(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W4(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W5(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W6(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W7(const wallbatch32_t* batch);
void R_DrawWallBatch32_H128_W8(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W1(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W2(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W3(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W4(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W5(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W6(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W7(const wallbatch32_t* batch);
void R_DrawWallBatch32_H256_W8(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W1(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W2(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W3(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W4(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W5(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W6(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W7(const wallbatch32_t* batch);
void R_DrawWallBatch32_H512_W8(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W1(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W2(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W3(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W4(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W5(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W6(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W7(const wallbatch32_t* batch);
void R_DrawWallBatch32_HAny_W8(const wallbatch32_t* batch);

using wallbatchdrawer32_t = void (*)(const wallbatch32_t*);

constexpr int32_t NUMWALLBATCHHEIGHTCLASSES32 = NUMWALLBATCHHEIGHTCLASSES;
constexpr int32_t MAXWALLBATCHCOLUMNS32 = MAXWALLBATCHCOLUMNS;

// The members by [height class][width - 1].
inline constexpr std::array<std::array<wallbatchdrawer32_t, MAXWALLBATCHCOLUMNS32>, NUMWALLBATCHHEIGHTCLASSES32>
    WallBatchDrawers32{{
        {&R_DrawWallBatch32_H128_W1, &R_DrawWallBatch32_H128_W2, &R_DrawWallBatch32_H128_W3,
         &R_DrawWallBatch32_H128_W4, &R_DrawWallBatch32_H128_W5, &R_DrawWallBatch32_H128_W6,
         &R_DrawWallBatch32_H128_W7, &R_DrawWallBatch32_H128_W8},
        {&R_DrawWallBatch32_H256_W1, &R_DrawWallBatch32_H256_W2, &R_DrawWallBatch32_H256_W3,
         &R_DrawWallBatch32_H256_W4, &R_DrawWallBatch32_H256_W5, &R_DrawWallBatch32_H256_W6,
         &R_DrawWallBatch32_H256_W7, &R_DrawWallBatch32_H256_W8},
        {&R_DrawWallBatch32_H512_W1, &R_DrawWallBatch32_H512_W2, &R_DrawWallBatch32_H512_W3,
         &R_DrawWallBatch32_H512_W4, &R_DrawWallBatch32_H512_W5, &R_DrawWallBatch32_H512_W6,
         &R_DrawWallBatch32_H512_W7, &R_DrawWallBatch32_H512_W8},
        {&R_DrawWallBatch32_HAny_W1, &R_DrawWallBatch32_HAny_W2, &R_DrawWallBatch32_HAny_W3,
         &R_DrawWallBatch32_HAny_W4, &R_DrawWallBatch32_HAny_W5, &R_DrawWallBatch32_HAny_W6,
         &R_DrawWallBatch32_HAny_W7, &R_DrawWallBatch32_HAny_W8},
    }};

// Their names, for messages: R_DrawWallBatch32_H<class>_W<width>.
inline constexpr auto WallBatchDrawerNames32 = R_WallBatchDrawerNames("R_DrawWallBatch32_H");
