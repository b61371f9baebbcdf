// libjpeg decompression over a program stream, with an error manager that
// returns to the caller instead of ending the program.
#include "resources/t_jpegdecode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/m_lebytes.h"

namespace {

constexpr int32_t kBufferSize = 4096;
constexpr int kTraceLevel = 0;
// Entropy-coded data takes at least one bit for each 8 x 8 block.
constexpr int64_t kBlocksPerByte = 8;

// pub must stay the first member: ErrorExit casts libjpeg's pointer to it back to the whole
// struct. The same holds for sourcemanager_t.
struct errormanager_t {
  jpeg_error_mgr pub;
  std::jmp_buf back;
  int code;
};

struct sourcemanager_t {
  jpeg_source_mgr pub;
  TDStream* stream;
  // True until the first bytes arrive; it separates an empty stream, which is an error, from one
  // that is cut off.
  bool started;
  JOCTET buffer[kBufferSize];
};

std::string MessageText(int code) { return "JPEG ERROR -- #" + std::to_string(code); }

// libjpeg requires that error_exit does not return, so this jumps to the setjmp branch in
// JPG_Decode, with the code saved for the message.
void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<errormanager_t*>(cinfo->err);
  err->code = cinfo->err->msg_code;
  std::longjmp(err->back, 1);
}

// Negative levels are warnings about damaged data. At trace level 0 only the first is printed,
// though each is counted; other messages print only at level 0.
void EmitMessage(j_common_ptr cinfo, int level) {
  jpeg_error_mgr* err = cinfo->err;
  if (level < 0) {
    if (err->num_warnings == 0 || err->trace_level > 2)
      I_Warning("TJPGTextureManager(): %s\r\n", MessageText(err->msg_code));
    err->num_warnings++;
  } else if (level <= err->trace_level) {
    I_Warning("TJPGTextureManager(): %s\r\n", MessageText(err->msg_code));
  }
}

void InitSource(j_decompress_ptr cinfo) { reinterpret_cast<sourcemanager_t*>(cinfo->src)->started = true; }

// Refills the whole buffer and never suspends, so decoding calls need not handle a pause for more
// data. A read error counts as the end of the data.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<sourcemanager_t*>(cinfo->src);
  int32_t got = src->stream->Read(src->buffer, kBufferSize);
  if (src->stream->IOResult() != 0 || got < 0) got = 0;
  if (got == 0) {
    if (src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // The data stops early: an end-of-image marker lets the decoder finish.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    got = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = static_cast<size_t>(got);
  src->started = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<sourcemanager_t*>(cinfo->src);
  if (count <= 0) return;
  // Skipping 5000 bytes with 1000 buffered leaves 4000, taken from the next fill of 4096. Past the
  // end of the data each fill still yields the two marker bytes, so the loop ends.
  while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

// libjpeg calls this from jpeg_finish_decompress, so the pointer must be set although there is
// nothing to release. The stream stays where the last buffered read ended, which can be past the
// image.
void TermSource(j_decompress_ptr) {}

// Everything libjpeg touches lives here, outside the frame that setjmp saves.
struct decodestate_t {
  jpeg_decompress_struct cinfo;
  errormanager_t err;
  sourcemanager_t src;
};

}  // namespace

// Decodes from the stream's current position into tightly packed rows, top row first, with 1 byte
// per pixel for gray and 3 for RGB. On failure it returns false with error set and the pixels and
// size emptied.
bool JPG_Decode(TDStream& stream, jpegimage_t& out, std::string& error) {
  out = jpegimage_t{};
  const int64_t databytes = int64_t{stream.Size()} - stream.Position();
  auto state = std::make_unique<decodestate_t>();
  jpeg_decompress_struct& cinfo = state->cinfo;
  cinfo.err = jpeg_std_error(&state->err.pub);
  state->err.pub.error_exit = ErrorExit;
  state->err.pub.emit_message = EmitMessage;
  state->err.pub.trace_level = kTraceLevel;
  // Must come before the first libjpeg call, as any of them can jump here. make_unique zeroed the
  // state, so destroying cinfo works even when its creation failed.
  if (setjmp(state->err.back)) {
    jpeg_destroy_decompress(&cinfo);
    error = MessageText(state->err.code);
    I_Warning("TJPGTextureManager(): %s\r\n", error);
    out.pixels.clear();
    out.width = out.height = 0;
    return false;
  }
  // Creation clears cinfo except for a few fields such as err, so err is set before it and src
  // after it.
  jpeg_create_decompress(&cinfo);
  state->src.stream = &stream;
  state->src.pub.init_source = InitSource;
  state->src.pub.fill_input_buffer = FillInputBuffer;
  state->src.pub.skip_input_data = SkipInputData;
  state->src.pub.resync_to_restart = jpeg_resync_to_restart;
  state->src.pub.term_source = TermSource;
  state->src.pub.bytes_in_buffer = 0;
  state->src.pub.next_input_byte = nullptr;
  cinfo.src = &state->src.pub;

  jpeg_read_header(&cinfo, TRUE);
  // Output settings go between jpeg_read_header, which fills in the defaults, and
  // jpeg_start_decompress, which acts on them.
  cinfo.quantize_colors = FALSE;
  if (int64_t{cinfo.image_width} * cinfo.image_height > JPG_MAXPIXELS) ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, 8192);
  // A header that promises more blocks than the data can code is refused
  // before the rows exist; a file cut off later still decodes.
  const int64_t blocks = (int64_t{cinfo.image_width} + 7) / 8 * ((int64_t{cinfo.image_height} + 7) / 8);
  // 640 x 480 pixels make 80 * 60 = 4800 blocks, so fewer than 600 bytes are refused.
  if (blocks > databytes * kBlocksPerByte) ERREXIT(&cinfo, JERR_INPUT_EOF);
  jpeg_start_decompress(&cinfo);
  if (cinfo.out_color_space == JCS_GRAYSCALE) out.gray = true;
  else if (cinfo.out_color_space != JCS_RGB) ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
  out.width = static_cast<int32_t>(cinfo.output_width);
  out.height = static_cast<int32_t>(cinfo.output_height);
  out.densityunit = cinfo.density_unit;
  out.xdensity = cinfo.X_density;
  out.ydensity = cinfo.Y_density;
  const size_t rowbytes = static_cast<size_t>(out.width) * (out.gray ? 1 : 3);
  out.pixels.assign(rowbytes * out.height, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline, so the row pointer is worked out anew for each
    // pass.
    JSAMPROW row = out.pixels.data() + rowbytes * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Writes an uncompressed bitmap at the stream's current position: 54 header bytes, a 256-entry
// gray ramp for gray images, then the rows. Header bytes not set here stay 0, including the
// compression field at 30.
void JPG_WriteBMP(const jpegimage_t& image, TDMemoryStream& out) {
  const int32_t bytes = image.gray ? 1 : 3;
  // Padded to 4 bytes: 5 RGB pixels are 15 bytes, and (15 + 3) / 4 * 4 = 16.
  const int32_t rowbytes = (image.width * bytes + 3) / 4 * 4;
  const int32_t palettebytes = image.gray ? 1024 : 0;
  // The stream grows once for the whole file, not once a row.
  const int32_t end = out.Position() + rowbytes * image.height + palettebytes + 54;
  if (out.Size() < end) out.SetSize(end);
  uint8_t h[54] = {'B', 'M'};
  PutLE32(h + 2, rowbytes * image.height + palettebytes + 54);
  PutLE32(h + 10, palettebytes + 54);
  PutLE32(h + 14, 40);
  PutLE32(h + 18, image.width);
  PutLE32(h + 22, image.height);
  h[26] = 1;
  h[28] = static_cast<uint8_t>(image.gray ? 8 : 24);
  // Unit 2 is dots per centimetre and the bitmap wants dots per metre, so 28 becomes 2800. Other
  // units are written as 0, for unknown.
  const bool percm = image.densityunit == 2;
  PutLE32(h + 38, percm ? image.xdensity * 100 : 0);
  PutLE32(h + 42, percm ? image.ydensity * 100 : 0);
  PutLE32(h + 46, image.gray ? 256 : 0);
  out.Write(h, 54);
  if (image.gray) {
    uint8_t palette[1024];
    for (int32_t i = 0; i < 256; i++) {
      palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
      palette[4 * i + 3] = 0;
    }
    out.Write(palette, 1024);
  }
  std::vector<uint8_t> row(static_cast<size_t>(rowbytes), 0);
  const size_t srcbytes = static_cast<size_t>(image.width) * bytes;
  // Last row first, because a positive height in the header means bottom-up rows.
  for (int32_t y = image.height - 1; y >= 0; y--) {
    // The whole row reversed: right to left, and red, green, blue turned round.
    const uint8_t* src = image.pixels.data() + srcbytes * y;
    // Only the first srcbytes are overwritten, so the padding keeps the zeros the vector began
    // with.
    for (size_t i = 0; i < srcbytes; i++) row[i] = src[srcbytes - 1 - i];
    out.Write(row.data(), rowbytes);
  }
}
