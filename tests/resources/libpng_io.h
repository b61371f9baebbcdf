// libpng in memory, the reference the PNG codec is checked against.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Encodes and decodes PNG images wholly in memory through libpng, with TLibpngImage carrying the
// header fields and rows both ways. Encoding appends libpng's output to a string through a write
// callback; decoding feeds it from a byte range through a read callback that keeps a cursor.
// libpng reports errors by jumping back to the setjmp point in each function, which then frees the
// libpng structs and returns an empty string or false.
struct TLibpngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitdepth = 8;
  int colortype = 2;
  int interlace = 0;
  std::vector<png_color> palette;
  // Rows of PNG samples, top down, (width x bits per pixel + 7) / 8 bytes each.
  std::vector<std::vector<uint8_t>> rows;
};

inline void LibpngWriteData(png_structp p, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(p));
  out->append(reinterpret_cast<const char*>(data), n);
}
// Written bytes are already in the string, so there is nothing to flush.
inline void LibpngFlush(png_structp) {}

// Encodes with libpng's own filter choice; `level` -1 keeps its default.
inline std::string LibpngEncode(const TLibpngImage& img, int level = -1, int filters = -1) {
  std::string out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    return "";
  }
  png_set_write_fn(p, &out, LibpngWriteData, LibpngFlush);
  if (level >= 0) png_set_compression_level(p, level);
  if (filters >= 0) png_set_filter(p, 0, filters);
  // Header and palette must be set before png_write_info, which writes them out.
  png_set_IHDR(p, info, img.width, img.height, img.bitdepth, img.colortype,
               img.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!img.palette.empty())
    png_set_PLTE(p, info, img.palette.data(), static_cast<int>(img.palette.size()));
  png_write_info(p, info);
  std::vector<png_bytep> rows;
  for (const auto& r : img.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(p, rows.data());
  png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  return out;
}

struct TLibpngReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

inline void LibpngReadData(png_structp p, png_bytep data, png_size_t n) {
  auto* r = static_cast<TLibpngReader*>(png_get_io_ptr(p));
  // png_error does not return, so a request past the end copies nothing and ends the decode with
  // false.
  if (r->at + n > r->size) png_error(p, "short");
  std::memcpy(data, r->data + r->at, n);
  r->at += n;
}

// Decodes to raw samples (no transformations but 16-bit kept as is); with
// `rgba8` every image is expanded to 8-bit RGBA.
inline bool LibpngDecode(const uint8_t* data, size_t size, TLibpngImage& img, bool rgba8 = false) {
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  TLibpngReader reader{data, size, 0};
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_read_struct(&p, &info, nullptr);
    return false;
  }
  png_set_read_fn(p, &reader, LibpngReadData);
  png_read_info(p, info);
  img.width = png_get_image_width(p, info);
  img.height = png_get_image_height(p, info);
  // These describe the file as stored; with rgba8 the rows hold 8-bit RGBA while bitdepth and
  // colortype keep the file's values.
  img.bitdepth = png_get_bit_depth(p, info);
  img.colortype = png_get_color_type(p, info);
  img.interlace = png_get_interlace_type(p, info) != PNG_INTERLACE_NONE;
  if (rgba8) {
    png_set_expand(p);
    png_set_strip_16(p);
    png_set_gray_to_rgb(p);
    png_set_add_alpha(p, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(p);
  // Applies the requested transformations to info, so the row size below counts them: a 3-pixel
  // 8-bit RGB row is 9 bytes as stored and 12 with rgba8.
  png_read_update_info(p, info);
  const size_t rowbytes = png_get_rowbytes(p, info);
  img.rows.assign(img.height, std::vector<uint8_t>(rowbytes));
  std::vector<png_bytep> rows;
  for (auto& r : img.rows) rows.push_back(r.data());
  png_read_image(p, rows.data());
  png_read_end(p, nullptr);
  png_destroy_read_struct(&p, &info, nullptr);
  return true;
}
