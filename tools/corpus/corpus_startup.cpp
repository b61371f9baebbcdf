// What start-up and the menus read besides the data's pictures and levels:
// alias and archive lists, the state names, console command files,
// response and default-parameter files, colour translation tables, mission
// texts and savegame slots as the Load page reads them.
#include <string>

#include "corpus_out.h"
#include "game/g_save.h"
#include "game/mn_thumbnail.h"
#include "world/info.h"

namespace {

// The built-in state names, one a line as a STATEDEF lists them; every
// second line with its number as a comment.
std::string Statedef() {
  std::string text = "// the state names\r\n";
  for (int32_t i = 0; i < NUMSTATES; i++)
    text += std::string(statenames[i]) + (i % 2 ? "  // " + std::to_string(i) : std::string()) + "\r\n";
  return text;
}

// A count of tables, their 16-bit lengths but the last's, then the tables:
// each a colour ramp moved by a step.
std::string Translations(int32_t count, size_t length) {
  std::string out(1, static_cast<char>(count));
  for (int32_t i = 0; i + 1 < count; i++) out += CO_Lengths({length});
  for (int32_t i = 0; i < count; i++)
    for (size_t c = 0; c < length; c++) out += static_cast<char>((c + 16 * static_cast<size_t>(i)) & 255);
  return out;
}

// A savegame slot's head as the writer makes it, with a striped preview.
std::string SlotHead(const std::string& description) {
  savegameheader_t header;
  header.description = description;
  for (int32_t i = 0; i < THUMBNAILSIZE; i++) menuthumbnail[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + i % 90);
  std::string bytes = G_SaveGameHeaderBytes(header) + '\x1d';
  menuthumbnail.fill(0);
  return bytes;
}

}  // namespace

void CO_AddStartupFiles(TCorpusOut& out) {
  out.Put("fuzz_lumplists", "aliases.txt",
          "MAP01=FirstLevel\r\nPALETTE=ColourTable\r\nTITLEPIC=TitleScreenPicture\r\n"
          "map01=LaterLineLoses\r\nMAP01=FirstLevel\r\n");
  out.Put("fuzz_lumplists", "autoload.txt",
          "extra.wad\r\nfolder\r\n\"missing archive.pk3\"\r\n/absolute.wad\r\n../above.wad\r\n");
  out.Put("fuzz_statedef", "builtin.txt", Statedef());
  out.Put("fuzz_statedef", "short.txt", "s_zero, s_one(s_two){s_three} \"\"\r\nS_NULL S_DRONE_FLY+1\r\n");
  out.Put("fuzz_cmdfiles", "overlay.con",
          "// every overlay command\r\n"
          "overlaydrawtextleft 35 10 10 LEFT TEXT\r\noverlaydrawtextright 35 310 20 RIGHT\r\n"
          "overlaydrawtextcenter 35 160 30 CENTRE\r\noverlayputpixel 35 5 5 255 255 255\r\n"
          "overlaydrawpixel 35 6 5 0 0 255\r\noverlaydrawrect 35 1 1 100 50 0 255 0\r\n"
          "overlaydrawline 35 0 0 319 199 255 0 0\r\noverlaydrawpatch 35 10 10 PICTURE\r\n"
          "overlaydrawpatchstretched 35 0 0 40 30 PICTURE\r\n");
  out.Put("fuzz_cmdfiles", "files.con",
          "exec other\r\nexec fuzz\r\nexec missing\r\nexec\r\n  save 0\r\noverlaydrawrect 5\r\n"
          "overlaydrawtextleft -1 0 0 NEGATIVE\r\nunknown command\r\n");
  out.Put("fuzz_argfiles", "switches.txt", "-file a.wad b.wad\r\n-warp 1 1\r\n// a comment\r\n-devparm //x\r\n@other");
  out.Put("fuzz_argfiles", "default.txt",
          "// Add default command line parameters to this file.\r\n"
          "// These command line parameters will be appended everytime you run Tarno.\r\nmox \r\n");
  out.Put("fuzz_translations", "tables.bin", Translations(11, 256));
  out.Put("fuzz_translations", "extra_and_short.bin", Translations(12, 200));
  out.Put("fuzz_menupages", "slot.sav", SlotHead("SECOND LEVEL"));
  out.Put("fuzz_menupages", "mission.txt",
          "DESTROY THE REACTOR\r\nFIND THE RED KEY\r\n\r\nLEAVE BEFORE THE TIMER ENDS\r\n4\r\n5\r\n6\r\n7\r\n"
          "SECOND COLUMN\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\nSEVENTEENTH LINE NOT SHOWN\r\n");
}
