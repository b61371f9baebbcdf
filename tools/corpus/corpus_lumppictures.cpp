// Lump pictures and the targets that cut their input into lumps: column-post
// pictures (freedoom's sprites and status-bar pieces), flats, palettes,
// colormaps, texture lumps and the animation and switch lumps.
#include <cstring>

#include "corpus_out.h"
#include "resources/png_bytes.h"

namespace {

std::string Name8(const char* name) {
  std::string out(name);
  out.resize(8, '\0');
  return out;
}

std::string LE32(int32_t v) {
  std::string out;
  for (int i = 0; i < 4; i++) out += static_cast<char>((v >> (8 * i)) & 255);
  return out;
}

// The ANIMATED records (kind, last, first, speed) and their end.
std::string Animated() {
  std::string out;
  auto record = [&out](char kind, const char* last, const char* first, int32_t speed) {
    out += kind;
    std::string l(last), f(first);
    l.resize(9, '\0');
    f.resize(9, '\0');
    out += l + f + LE32(speed);
  };
  record(0, "NUKAGE3", "NUKAGE1", 8);
  record(1, "BFALL4", "BFALL1", 4);
  out += '\xff';
  return out;
}

// The SWITCHES records (off, on, episode) and their end.
std::string Switches() {
  std::string out;
  auto record = [&out](const char* off, const char* on, int16_t episode) {
    std::string a(off), b(on);
    a.resize(9, '\0');
    b.resize(9, '\0');
    out += a + b + CO_Lengths({static_cast<size_t>(episode)});
  };
  record("SW1A", "SW2A", 1);
  record("SW1B", "SW2B", 3);
  record("", "", 0);
  return out;
}

// PNAMES, TEXTURE1 and two patches: textures of one and two patches.
std::string TextureData(const std::string& patch0, const std::string& patch1) {
  const std::string pnames = LE32(2) + Name8("PATCH0") + Name8("PATCH1");
  auto texture = [](const char* name, int16_t width, int16_t height, int16_t patches) {
    std::string t = Name8(name) + LE32(0) + CO_Lengths({static_cast<size_t>(width), static_cast<size_t>(height)}) +
                    LE32(0) + CO_Lengths({static_cast<size_t>(patches)});
    for (int16_t p = 0; p < patches; p++)
      t += CO_Lengths({static_cast<size_t>(p * 8), 0, static_cast<size_t>(p), 1, 0});
    return t;
  };
  const std::string one = texture("ONE", 16, 16, 1), two = texture("TWO", 32, 16, 2);
  const std::string texture1 = LE32(2) + LE32(12) + LE32(12 + static_cast<int32_t>(one.size())) + one + two;
  return CO_Lengths({pnames.size(), 0, texture1.size(), patch0.size()}) + pnames + texture1 + patch0 + patch1;
}

}  // namespace

void CO_AddLumpPictures(TCorpusOut& out) {
  const std::string bonus = CO_FreedoomLump("BON1A0"), keys = CO_FreedoomLump("STKEYS0"),
                    digit = CO_FreedoomLump("STTNUM0");
  const std::string flat = CO_FreedoomLump("NUKAGE1"), playpal = CO_FreedoomLump("PLAYPAL");
  const std::string colormap = CO_FreedoomLump("COLORMAP", 256 * 34);
  const std::string palette = playpal.substr(0, 768);
  for (const char* target : {"fuzz_patch", "fuzz_wadconverter"}) {
    out.Put(target, "bon1a0.lmp", bonus);
    out.Put(target, "stkeys0.lmp", keys);
  }
  out.Put("fuzz_patch", "sttnum0.lmp", digit);
  // Position, zoom (16.8), mode and screen, then the picture.
  out.Put("fuzz_drawpatch", "scaled.bin", CO_Lengths({20, 30, 256}) + std::string("\x02\x00", 2) + bonus);
  out.Put("fuzz_drawpatch", "edge.bin", CO_Lengths({310, 190, 512}) + std::string("\x07\x01", 2) + keys);
  out.Put("fuzz_canvas_patch", "scaled.bin", CO_Lengths({20, 30}) + std::string("\x07", 1) + bonus);
  out.Put("fuzz_canvas_patch", "plain.bin", CO_Lengths({300, 180}) + std::string("\x00", 1) + digit);
  // The first byte picks the head put back in front: none, PNG, BM.
  out.Put("fuzz_spritelumps", "patch.bin", std::string("\x00", 1) + bonus);
  const std::string png = SimplePng(IhdrData(2, 2, 8, 0), std::string("\0\x10\x20\0\x30\x40", 6));
  out.Put("fuzz_spritelumps", "png.bin", std::string("\x01", 1) + png.substr(8));
  // A 64 x 64 picture of 8-bit pixels from the flat itself.
  out.Put("fuzz_cache32", "flat.bin", CO_Lengths({63, 63}) + flat);
  out.Put("fuzz_cache32", "short.bin", CO_Lengths({16, 8}) + flat.substr(0, 1024));
  // Colormap, patch, then a byte of mode; the flat takes the rest.
  out.Put("fuzz_gltextures", "patchflat.bin",
          CO_Lengths({colormap.size(), bonus.size()}) + std::string("\x85", 1) + colormap + bonus + flat);
  out.Put("fuzz_gltextures", "warped.bin", CO_Lengths({0, keys.size()}) + std::string("\x09", 1) + keys + flat);
  out.Put("fuzz_customcolormaps", "playpal.bin",
          CO_Lengths({palette.size(), colormap.size(), 256}) + palette + colormap + colormap.substr(0, 256) +
              colormap.substr(256 * 16, 256));
  // Gamma row, shown palette, then the lump: all fourteen palettes.
  out.Put("fuzz_palette", "playpal.bin", std::string("\x01\x03", 2) + playpal.substr(0, 768 * 3));
  out.Put("fuzz_texturedata", "textures.bin", TextureData(bonus, keys));
  out.Put("fuzz_picanims", "animated.lmp", Animated());
  out.Put("fuzz_picanims", "switches.lmp", Switches());
  out.Put("fuzz_picanims", "animdefs.txt",
          "flat NUKAGE1\r\n  pic 1 tics 8\r\n  pic 2 rand 4 8\r\n  pic 3 tics 8\r\n"
          "texture BFALL1\r\n  pic BFALL1 tics 4\r\n  pic BFALL2 tics 4\r\n  pic BFALL4 tics 4\r\n");
  std::string gamma;
  for (int row = 0; row < 5; row++)
    for (int i = 0; i < 256; i++) gamma += std::to_string((i + row * 10) / 300.0).substr(0, 5) + (i % 16 == 15 ? "\r\n" : " ");
  out.Put("fuzz_glgamma", "glgamma.txt", gamma);
  const std::string endoom = CO_FreedoomLump("ENDOOM");
  out.Put("fuzz_endscreen", "endoom.bin", endoom);
  out.Put("fuzz_screentexts", "endoom.bin", endoom);
  out.Put("fuzz_screentexts", "episode.txt",
          "The Kurn fleet is broken.\r\nReturn to base, pilot.\r\n\r\nThe war is not over yet...\r\n");
}
