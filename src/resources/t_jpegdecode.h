// JPEG pictures through libjpeg-turbo, decoded into the BMP that the JPEG
// reader hands to the BMP reader. A libjpeg error ends the decode with a
// warning and no picture; libjpeg warnings are printed and decoding goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDMemoryStream;
class TDStream;

// More pixels than a picture of the engine can hold are refused.
constexpr int64_t JPG_MAXPIXELS = int64_t{1} << 26;

struct jpegimage_t {
  int32_t width = 0;
  int32_t height = 0;
  bool gray = false;
  uint8_t densityunit = 0;  // 2: dots per centimetre
  uint16_t xdensity = 0;
  uint16_t ydensity = 0;
  // Rows from the top; each pixel red, green, blue, or one gray byte.
  std::vector<uint8_t> pixels;
};

// False when libjpeg gave up, or when the header promises more than the data
// can hold (libjpeg's premature-end error); the text of its error is
// "JPEG ERROR -- #" and the libjpeg message code.
bool JPG_Decode(TDStream& stream, jpegimage_t& out, std::string& error);

// The BMP form: 24 bits for colour, 8 with a gray palette for gray, rows from
// the bottom, each row's pixels right to left in blue, green, red order.
void JPG_WriteBMP(const jpegimage_t& image, TDMemoryStream& out);
