// JPEG files for the picture tests, made with libjpeg's compressor.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

struct TJpegLayout {
  int width = 8;
  int height = 8;
  int components = 3;  // 1 gray, 3 RGB, 4 CMYK
  int quality = 100;
  int densityunit = 1;
  int xdensity = 72;
  int ydensity = 72;
};

// `pixels` holds width x height x components samples, rows from the top. No
// chroma subsampling, so that single columns keep their colours.
inline std::string JpegEncode(const TJpegLayout& layout, const std::vector<unsigned char>& pixels) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(layout.width);
  c.image_height = static_cast<JDIMENSION>(layout.height);
  c.input_components = layout.components;
  c.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : layout.components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, layout.quality, TRUE);
  for (int i = 0; i < c.num_components; i++) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  c.density_unit = static_cast<UINT8>(layout.densityunit);
  c.X_density = static_cast<UINT16>(layout.xdensity);
  c.Y_density = static_cast<UINT16>(layout.ydensity);
  jpeg_start_compress(&c, TRUE);
  const size_t stride = static_cast<size_t>(layout.width) * layout.components;
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + stride * c.next_scanline);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// Five columns of red, green, blue, white and black, `height` rows.
inline std::vector<unsigned char> JpegColumns(int height) {
  const unsigned char colours[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
  std::vector<unsigned char> p;
  for (int y = 0; y < height; y++)
    for (const auto& c : colours) p.insert(p.end(), c, c + 3);
  return p;
}
