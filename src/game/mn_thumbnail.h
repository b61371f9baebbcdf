// The savegame thumbnail: a point-sampled 94 x 72 picture of the player view,
// taken from the finished frame before the HUD and the menus cover it.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t THUMBNAILWIDTH = 94;
constexpr int32_t THUMBNAILHEIGHT = 72;
constexpr int32_t THUMBNAILSIZE = THUMBNAILWIDTH * THUMBNAILHEIGHT;

using thumbnail_t = std::array<uint8_t, THUMBNAILSIZE>;

// The last thumbnail taken in the run; zeros before the first.
extern thumbnail_t menuthumbnail;

// Where the thumbnail's frame comes from: its size, whether its rows run
// bottom-up (a GL read-back), and the read of its 0x00RRGGBB pixels. The
// software build's frame unless a build puts its own.
struct TThumbnailFrameSource {
  int32_t (*width)();
  int32_t (*height)();
  bool bottomup;
  void (*read)(uint32_t* pixels);
};
extern TThumbnailFrameSource MN_ThumbnailFrameSource;
extern const TThumbnailFrameSource MN_SoftwareThumbnailFrame;

// The frame row of thumbnail row r and the frame column of thumbnail column
// c, inside the view window and clamped to the frame.
int32_t MN_ThumbnailSourceRow(int32_t r);
int32_t MN_ThumbnailSourceColumn(int32_t c);

// Makes menuthumbnail from the frame and clears the request.
void MN_TakeScreenThumbnail();
// The renderer's hook: takes the thumbnail when one was requested.
bool MN_TakeRequestedThumbnail();
