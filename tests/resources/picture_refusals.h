// Pictures whose header promises more than their data can fill: the reader
// refuses them before it allocates the picture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Base/m_mem.h"
#include "picture_fixtures.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"

namespace picfix {

// Into a new picture and into one whose depth is set already: the load fails
// and leaves nothing allocated through the engine's allocator (its running
// total, taken while the picture still lives).
inline void ExpectRefusedUnallocated(TTextureManager& reader, const std::string& bytes, const std::string& what) {
  SCOPED_TRACE(what);
  for (int32_t depth : {0, 4}) {
    TTexture t;
    t.SetBytesPerPixel(depth);
    const int32_t before = AllocatedBytes();
    EXPECT_FALSE(LoadWith(reader, bytes, t)) << "depth " << depth;
    EXPECT_EQ(AllocatedBytes() - before, 0) << "depth " << depth;
    EXPECT_EQ(t.GetImageData(), nullptr) << "depth " << depth;
  }
}

}  // namespace picfix
