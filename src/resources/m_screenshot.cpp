/*
 * Takes the screen as 32-bit pixels and saves it as TGA, PNG or JPG. M_SaveScreenShot settles the
 * format, has M_ScreenShotNames work out a path for each format, creates the folders and calls the
 * writers. A JPG is never made straight from the screen: M_WriteScreenTGA writes a TGA and
 * M_TGAToJPG converts that file. The pixel source and the message callback are globals that can be
 * replaced.
 */
#include "resources/m_screenshot.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_datetime.h"
#include "Base/m_defaults.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_wholefile.h"
#include "resources/png_codec.h"
#include "resources/t_jpegencode.h"

void (*M_ScreenShotMessage)(const char* text) = nullptr;
// Holds pointers to the screen size, not copies, so each shot uses the size of that moment.
TScreenShotSource M_ScreenShotSource = {&ScreenWidth, &ScreenHeight, I_ReadScreen32};

namespace {

constexpr int32_t kTGAHeader = 18;
constexpr int32_t kJPGQuality = 100;

std::string Upper(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values, so a char above 127 must pass through unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  // The length test comes first because the subtraction would wrap for a shorter string.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Folder(std::string_view format) {
  return M_CDROMPath("DATA\\SCREENSHOTS\\" + std::string(format) + "\\");
}

// Absolute names (a leading separator or a drive) and ".." parts could put
// files anywhere on the disk.
bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  // Runs once more when start equals the length, to take the empty part after a trailing
  // separator; then start passes the length and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    // Compares whole parts: "a/../b" is refused, while "a..b" passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// A negative size counts as 0, as it would turn into a huge number in the buffer's size.
int32_t ShotWidth() { return std::max(*M_ScreenShotSource.width, 0); }
int32_t ShotHeight() { return std::max(*M_ScreenShotSource.height, 0); }

std::vector<uint32_t> ReadScreen() {
  std::vector<uint32_t> screen(static_cast<size_t>(ShotWidth()) * ShotHeight());
  if (!screen.empty()) M_ScreenShotSource.read(screen.data());
  return screen;
}

void MakeParentDirs(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  // A separator at position 0 leaves no folder name to create.
  if (slash != std::string::npos && slash > 0) MakeDirs(file.substr(0, slash));
}

}  // namespace

void M_FixScreenShotFormat() {
  std::string s = screenshotformat;
  // Blanks go first and the dot after them, so " .jpg " ends as "JPG". Anything but the three
  // known names, "JPEG" included, becomes PNG.
  const size_t first = s.find_first_not_of(" \t\r\n");
  const size_t last = s.find_last_not_of(" \t\r\n");
  s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  s = Upper(s);
  if (!s.empty() && s[0] == '.') s.erase(0, 1);
  if (s != "PNG" && s != "JPG" && s != "TGA") s = "PNG";
  // Written back to the setting, so the code that follows meets only the three upper-case names.
  screenshotformat = s;
}

std::string M_ScreenShotStamp(std::string_view extension) {
  const TDateTime now = CurrentDateTime();
  // The time runs down to milliseconds, which keeps shots taken within one second apart.
  return "SSHOT_Tarno_" + DateTimeToText("yyyymmdd", now) + "_" +
         DateTimeToText("hhnnsszzz", now) + std::string(extension);
}

bool M_ScreenShotNames(std::string_view name, screenshotnames_t& names) {
  names = screenshotnames_t();
  if (name.empty()) {
    names.format = screenshotformat;
    names.tga = Folder("TGA") + M_ScreenShotStamp(".tga");
    names.jpg = Folder("JPG") + M_ScreenShotStamp(".jpg");
    names.png = Folder("PNG") + M_ScreenShotStamp(".png");
    return true;
  }
  const std::string given(name);
  const std::string upper = Upper(given);
  // Cuts the three letters but keeps the dot: "shot.tga" leaves "shot.", to which "jpg" or "png"
  // is added.
  const std::string stem = given.substr(0, given.size() >= 3 ? given.size() - 3 : 0);
  if (EndsWith(upper, ".TGA") || EndsWith(upper, ".JPG") || EndsWith(upper, ".PNG")) {
    names.format = upper.substr(upper.size() - 3);
    // The format asked for keeps the name exactly as given, upper or lower case; only the other
    // two are built from the stem.
    names.tga = names.format == "TGA" ? given : stem + "tga";
    names.jpg = names.format == "JPG" ? given : stem + "jpg";
    names.png = names.format == "PNG" ? given : stem + "png";
  } else {
    names.format = "PNG";
    names.tga = given + ".tga";
    names.jpg = given + ".jpg";
    names.png = given + ".png";
  }
  // A bare name goes into its format's own folder. A name with a separator is taken relative to
  // the common screenshot folder, after the check below.
  if (given.find_first_of("/\\") == std::string::npos) {
    names.tga = Folder("TGA") + names.tga;
    names.jpg = Folder("JPG") + names.jpg;
    names.png = Folder("PNG") + names.png;
    return true;
  }
  if (!IsSafeRelativeName(given)) {
    I_Warning("M_ScreenShotNames(): Refused screenshot name %s", given);
    return false;
  }
  const std::string base = M_CDROMPath("DATA\\SCREENSHOTS\\");
  names.tga = base + names.tga;
  names.jpg = base + names.jpg;
  names.png = base + names.png;
  return true;
}

bool M_WriteScreenTGA(std::string_view file) {
  const std::vector<uint32_t> screen = ReadScreen();
  // The size is read again after the pixels, so it must not change between the two.
  const int32_t width = ShotWidth(), height = ShotHeight();
  std::vector<uint8_t> data(kTGAHeader + screen.size() * 4, 0);
  // Type 2 is uncompressed true colour. Header bytes not set here stay 0: no ID field, no colour
  // map, origin 0.
  data[2] = 2;
  // TGA stores its sizes in 16 bits, low byte first: a width of 640 becomes 128 and 2.
  data[12] = static_cast<uint8_t>(width);
  data[13] = static_cast<uint8_t>(width >> 8);
  data[14] = static_cast<uint8_t>(height);
  data[15] = static_cast<uint8_t>(height >> 8);
  data[16] = 32;
  data[17] = 32;
  uint8_t* p = data.data() + kTGAHeader;
  // 32 in byte 17 marks the top row as first, so pixels go out in screen order. Bytes are written
  // lowest first, and the fourth is set to 255 whatever the screen holds.
  for (const uint32_t c : screen) {
    *p++ = static_cast<uint8_t>(c);
    *p++ = static_cast<uint8_t>(c >> 8);
    *p++ = static_cast<uint8_t>(c >> 16);
    *p++ = 255;
  }
  return M_WriteFile(file, data.data(), static_cast<int32_t>(data.size()));
}

bool M_WriteScreenPNG(std::string_view file) {
  const std::vector<uint32_t> screen = ReadScreen();
  // An empty screen makes no PNG and counts as a failure.
  if (screen.empty()) return false;
  TPNGObject png;
  const int32_t width = ShotWidth(), height = ShotHeight();
  png.CreateImage(PNG_RGB, 8, width, height);
  if (png.HasError()) return false;
  for (int32_t y = 0; y < height; y++) {
    uint8_t* row = png.ScanLine(y);
    if (!row) return false;
    const uint32_t* src = screen.data() + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; x++) {
      // Three bytes per pixel, lowest first as in the TGA; the top byte is dropped.
      row[x * 3] = static_cast<uint8_t>(src[x]);
      row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
  png.SaveToFile(file);
  // The save returns no result here, so success is judged by the error state and by a file that is
  // not empty.
  return !png.HasError() && FileSizeByName(file) > 0;
}

bool M_TGAToJPG(std::string_view tgafile, std::string_view jpgfile, int32_t quality) {
  std::ifstream in(I_NativePath(tgafile), std::ios::binary);
  const std::vector<uint8_t> tga((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  // A file that can't be opened reads as empty and is caught here too. The test also guards the
  // header bytes read below.
  if (tga.size() < kTGAHeader) {
    I_Warning("M_TGAToJPG(): Couldn't load TGA Image %s", std::string(tgafile));
    return false;
  }
  const uint8_t type = tga[2], depth = tga[16];
  if (tga[1] != 0) {
    I_Warning("M_TGAToJPG(): Couldn't load TGA Image. Colormapped TGA images not supported.");
    return false;
  }
  if ((type != 2 && type != 10) || (depth != 24 && depth != 32)) {
    I_Warning("M_TGAToJPG(): Couldn't load TGA Image. Only 24 and 32bit TGA Images supported.");
    return false;
  }
  // Type 10, run-length encoded, passes the test above only to get its own message here.
  if (type == 10) {
    I_Warning(
        "M_TGAToJPG(): Couldn't load TGA Image. Only standard 24, 32 bit TGA Images supported.");
    return false;
  }
  const int32_t width = tga[12] | (tga[13] << 8);
  const int32_t height = tga[14] | (tga[15] << 8);
  const int32_t bytes = depth / 8;
  const size_t rowsize = static_cast<size_t>(width) * bytes;
  // Checks that all rows are present before any is copied: 2 x 2 pixels at 24 bits need 12 bytes
  // after the header.
  if (width == 0 || height == 0 || tga.size() - kTGAHeader < rowsize * height) {
    I_Warning("M_TGAToJPG(): Couldn't load TGA Image %s", std::string(tgafile));
    return false;
  }
  const bool topdown = tga[17] == 32;
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; y++) {
    // Bottom-up files are turned over: with 3 rows, output row 0 reads file row 2.
    const uint8_t* src = tga.data() + kTGAHeader + rowsize * (topdown ? y : height - 1 - y);
    uint8_t* dst = bgra.data() + static_cast<size_t>(y) * width * 4;
    // Copies three colour bytes at either depth; the fourth stays 0 from the vector.
    for (int32_t x = 0; x < width; x++) std::copy_n(src + x * bytes, 3, dst + x * 4);
  }
  std::vector<uint8_t> jpg;
  // The file is written only if encoding succeeded.
  if (!T_EncodeJPEG(bgra.data(), width, height, quality, jpg) ||
      !M_WriteFile(jpgfile, jpg.data(), static_cast<int32_t>(jpg.size()))) {
    I_Warning("M_TGAToJPG(): Couldn't write JPG Image %s", std::string(jpgfile));
    return false;
  }
  return true;
}

bool M_SaveScreenShot(std::string_view name, bool quiet) {
  // Must precede M_ScreenShotNames, which copies the setting for an empty name.
  M_FixScreenShotFormat();
  MakeDirs(M_CDROMPath("DATA\\SCREENSHOTS"));
  for (const char* f : {"TGA", "JPG", "PNG"}) MakeDirs(Folder(f));
  screenshotnames_t names;
  bool ok = M_ScreenShotNames(name, names);
  if (ok) {
    // A given name may contain subfolders, so each path's own folder is created as well.
    MakeParentDirs(names.tga);
    MakeParentDirs(names.jpg);
    MakeParentDirs(names.png);
    // The JPG is made from a TGA, which goes when only the JPG was asked for.
    const auto tgatojpg = [&names](bool keeptga) {
      bool done = M_WriteScreenTGA(names.tga);
      if (done) done = M_TGAToJPG(names.tga, names.jpg, kJPGQuality);
      // The TGA is deleted even when the conversion failed, so no intermediate file is left.
      if (!keeptga) DeleteFileIfExists(names.tga);
      return done;
    };
    if (names.format == "TGA") {
      ok = M_WriteScreenTGA(names.tga);
      // Here the TGA is the shot itself and stays; the JPG is an extra copy.
      if (ok && mirrorjpgsshot) ok = M_TGAToJPG(names.tga, names.jpg, kJPGQuality);
    } else if (names.format == "JPG") {
      ok = tgatojpg(false);
    } else {
      ok = M_WriteScreenPNG(names.png);
      // The PNG stays on disk if the extra JPG fails, but the shot is then reported as failed.
      if (ok && mirrorjpgsshot) ok = tgatojpg(false);
    }
  }
  // quiet silences the failure message as well, so a quiet caller has to look at the result.
  if (!quiet && M_ScreenShotMessage)
    M_ScreenShotMessage(ok ? "screen shot" : "Couldn't create a screenshot");
  return ok;
}
