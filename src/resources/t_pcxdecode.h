// PCX pictures in memory: the header test the archive layer uses on hi-res
// lumps, the image-class decoder (version 5 files of 1, 8 or 24 bits) and the
// older decoder that takes more layouts. Both give 0x00RRGGBB pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t PCX_HEADERSIZE = 128;
// More pixels than a picture of the engine can hold are refused.
constexpr int64_t PCX_MAXPIXELS = int64_t{1} << 26;

// Bits per pixel of one plane times planes, taken modulo 256.
bool T_IsPCXHeader(const uint8_t* header);

struct pcximage_t {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // rows from the top, 0x00RRGGBB
};

// False with the decoder's message when it refuses the data.
bool PCX_DecodeImageClass(const uint8_t* data, size_t size, pcximage_t& out, std::string& error);
// An empty image with the message when the header test fails.
bool PCX_DecodeOlder(const uint8_t* data, size_t size, pcximage_t& out, std::string& error);
