/*
 * Compresses a 32-bit picture to JPEG through libjpeg, one row at a time. T_EncodeJPEG reorders a
 * row into red, green, blue in a one-row buffer, hands it to a memory destination, and copies the
 * finished bytes to the result. A fatal libjpeg error goes through EncodeErrorExit, which jumps
 * back to the setjmp in T_EncodeJPEG, so success and failure leave through the same cleanup.
 */
#include "resources/t_jpegencode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct encodeerror_t {
  // Must stay the first member: libjpeg knows just this part, and EncodeErrorExit casts its
  // address back to the whole struct.
  jpeg_error_mgr pub;
  std::jmp_buf back;
};

void EncodeErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<encodeerror_t*>(cinfo->err)->back, 1);
}

// Replaces libjpeg's default, which would print the message to stderr.
void EncodeOutputMessage(j_common_ptr) {}

// Everything touched after setjmp lives outside the function's frame so that
// longjmp leaves no indeterminate locals.
struct encodestate_t {
  jpeg_compress_struct cinfo{};
  encodeerror_t err{};
  unsigned char* mem = nullptr;
  unsigned long memsize = 0;
  std::vector<uint8_t> row;
};

}  // namespace

bool T_EncodeJPEG(const uint8_t* pixels, int32_t width, int32_t height, int32_t quality,
                  std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION ||
      height > JPEG_MAX_DIMENSION)
    return false;
  auto* s = new encodestate_t;
  // Set before jpeg_create_compress because creation itself can raise an error; the two overrides
  // follow because jpeg_std_error fills in every handler.
  s->cinfo.err = jpeg_std_error(&s->err.pub);
  s->err.pub.error_exit = EncodeErrorExit;
  s->err.pub.output_message = EncodeOutputMessage;
  bool ok = false;
  if (setjmp(s->err.back) == 0) {
    jpeg_create_compress(&s->cinfo);
    jpeg_mem_dest(&s->cinfo, &s->mem, &s->memsize);
    s->cinfo.image_width = static_cast<JDIMENSION>(width);
    s->cinfo.image_height = static_cast<JDIMENSION>(height);
    s->cinfo.input_components = 3;
    s->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s->cinfo);
    jpeg_set_quality(&s->cinfo, quality, TRUE);
    // Full-resolution colour: screenshots have sharp coloured edges (text).
    for (int c = 0; c < s->cinfo.num_components; c++)
      s->cinfo.comp_info[c].h_samp_factor = s->cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&s->cinfo, TRUE);
    s->row.resize(static_cast<size_t>(width) * 3);
    while (s->cinfo.next_scanline < s->cinfo.image_height) {
      const uint8_t* src = pixels + static_cast<size_t>(s->cinfo.next_scanline) * width * 4;
      for (int32_t x = 0; x < width; x++) {
        s->row[x * 3] = src[x * 4 + 2];
        s->row[x * 3 + 1] = src[x * 4 + 1];
        s->row[x * 3 + 2] = src[x * 4];
      }
      JSAMPROW rowp = s->row.data();
      jpeg_write_scanlines(&s->cinfo, &rowp, 1);
    }
    jpeg_finish_compress(&s->cinfo);
    // The final address and length reach mem and memsize in jpeg_finish_compress, so the copy has
    // to come after it.
    out.assign(s->mem, s->mem + s->memsize);
    ok = true;
  }
  jpeg_destroy_compress(&s->cinfo);
  std::free(s->mem);
  delete s;
  return ok;
}
