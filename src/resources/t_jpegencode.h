// libjpeg compression of a 32-bit picture into memory, with an error manager
// that returns to the caller instead of ending the program.
#pragma once

#include <cstdint>
#include <vector>

// `pixels` holds width x height blue, green, red, x quads, rows from the top.
// False (and `out` empty) when libjpeg refuses the picture.
bool T_EncodeJPEG(const uint8_t* pixels, int32_t width, int32_t height, int32_t quality,
                  std::vector<uint8_t>& out);
