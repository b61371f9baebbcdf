// The 8-bit wall batches: up to eight adjacent view columns of wall textures
// of one height, drawn into screen 0 row by row by the member
// R_DrawWallBatch8_H<128|256|512|Any>_W<1..8> of their texture height and
// width, the rows every column covers with wide stores. Records hold real
// pointers and never go into a file.
#pragma once

#include <array>
#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_wallbatchnames.h"

struct wallcolumn8_t {
  const uint8_t* source = nullptr;    // the texture column's palette indexes
  const uint8_t* colormap = nullptr;  // the column's light table
  int32_t yh = 0;          // last view row, inclusive
  int32_t yl = 0;          // first view row
  int32_t x = 0;           // view column; only column 0's is read
  fixed_t iscale = 0;      // texture rows per view row
  fixed_t texturemid = 0;  // texture row at view row centery
};

struct wallbatch8_t {
  int32_t count = 0;   // columns in use, 0..8; the members never read it
  int32_t height = 0;  // texture height; the Any members wrap by it
  std::array<wallcolumn8_t, 8> columns{};
};

// Each member draws columns 0..w-1 of the batch at view columns x0..x0+w-1
// (x0 column 0's x), each on its own rows within 0..soft_screenheight - 1,
// pixel colormap[source[index]] with index the 16.16 position's upper 16 bits
// masked by 127, 255, 511, or for Any taken modulo the batch's height; it
// only reads the record.
void R_DrawWallBatch8_H128_W1(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W2(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W3(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W4(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W5(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W6(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W7(const wallbatch8_t* batch);
void R_DrawWallBatch8_H128_W8(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W1(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W2(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W3(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W4(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W5(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W6(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W7(const wallbatch8_t* batch);
void R_DrawWallBatch8_H256_W8(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W1(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W2(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W3(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W4(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W5(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W6(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W7(const wallbatch8_t* batch);
void R_DrawWallBatch8_H512_W8(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W1(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W2(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W3(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W4(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W5(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W6(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W7(const wallbatch8_t* batch);
void R_DrawWallBatch8_HAny_W8(const wallbatch8_t* batch);

using wallbatchdrawer8_t = void (*)(const wallbatch8_t*);

constexpr int32_t NUMWALLBATCHHEIGHTCLASSES8 = NUMWALLBATCHHEIGHTCLASSES;
constexpr int32_t MAXWALLBATCHCOLUMNS8 = MAXWALLBATCHCOLUMNS;

// The members by [height class][width - 1].
inline constexpr std::array<std::array<wallbatchdrawer8_t, MAXWALLBATCHCOLUMNS8>, NUMWALLBATCHHEIGHTCLASSES8>
    WallBatchDrawers8{{
        {&R_DrawWallBatch8_H128_W1, &R_DrawWallBatch8_H128_W2, &R_DrawWallBatch8_H128_W3,
         &R_DrawWallBatch8_H128_W4, &R_DrawWallBatch8_H128_W5, &R_DrawWallBatch8_H128_W6,
         &R_DrawWallBatch8_H128_W7, &R_DrawWallBatch8_H128_W8},
        {&R_DrawWallBatch8_H256_W1, &R_DrawWallBatch8_H256_W2, &R_DrawWallBatch8_H256_W3,
         &R_DrawWallBatch8_H256_W4, &R_DrawWallBatch8_H256_W5, &R_DrawWallBatch8_H256_W6,
         &R_DrawWallBatch8_H256_W7, &R_DrawWallBatch8_H256_W8},
        {&R_DrawWallBatch8_H512_W1, &R_DrawWallBatch8_H512_W2, &R_DrawWallBatch8_H512_W3,
         &R_DrawWallBatch8_H512_W4, &R_DrawWallBatch8_H512_W5, &R_DrawWallBatch8_H512_W6,
         &R_DrawWallBatch8_H512_W7, &R_DrawWallBatch8_H512_W8},
        {&R_DrawWallBatch8_HAny_W1, &R_DrawWallBatch8_HAny_W2, &R_DrawWallBatch8_HAny_W3,
         &R_DrawWallBatch8_HAny_W4, &R_DrawWallBatch8_HAny_W5, &R_DrawWallBatch8_HAny_W6,
         &R_DrawWallBatch8_HAny_W7, &R_DrawWallBatch8_HAny_W8},
    }};

// Their names, for messages: R_DrawWallBatch8_H<class>_W<width>.
inline constexpr auto WallBatchDrawerNames8 = R_WallBatchDrawerNames("R_DrawWallBatch8_H");
