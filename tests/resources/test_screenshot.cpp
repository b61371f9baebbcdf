/*
 * Takes screenshots of a small made-up frame and checks the files, names and messages that result.
 * The fixture points the global screen variables at its own pixels and moves the process into a
 * temporary folder, so relative paths such as DATA/SCREENSHOTS land there. The tests cover the raw
 * TGA and PNG writers, the choice of names, the complete save with its mirror option, and the TGA
 * to JPG conversion. Written files are read back as bytes or through the project's own decoders.
 * Since the screen variables, the settings and the current folder are global, TearDown puts the
 * saved values back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_files.h"
#include "Base/m_stream.h"
#include "resources/m_screenshot.h"
#include "resources/png_codec.h"
#include "resources/t_jpegdecode.h"
#include "support/test_support.h"

namespace {

// RecordMessage is a free function without access to a fixture, so the list it fills lives at file
// level and SetUp empties it for each test.
std::vector<std::string> messages;
void RecordMessage(const char* text) { messages.emplace_back(text); }

std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// A 6 x 4 fake 32-bit frame in a temporary current folder.
class ScreenShot : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 6, kHeight = 4;

  void SetUp() override {
    // The old folder has to be read before the change of folder, since TearDown returns to it.
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    savedwidth_ = ScreenWidth;
    savedheight_ = ScreenHeight;
    savedmode_ = VideoMode;
    savedbuffer_ = ScreenBuffer32;
    savedformat_ = screenshotformat;
    savedmirror_ = mirrorjpgsshot;
    // The pattern repeats after 7 pixels while a row has 6, so neighbouring rows differ, and the
    // first row also has its red bits inverted. Pixel 1 is 0x102030 ^ 0xFF0000 = 0xEF2030. Flipped
    // rows or swapped channels would therefore show up.
    for (int32_t i = 0; i < kWidth * kHeight; i++)
      frame_.push_back(0x00102030u * static_cast<uint32_t>(i % 7) ^ (i < kWidth ? 0xFF0000u : 0));
    ScreenWidth = kWidth;
    ScreenHeight = kHeight;
    VideoMode = 1;
    // The global pointer borrows the vector's memory, so frame_ must not grow after this line, and
    // TearDown has to put the old pointer back before the vector is destroyed.
    ScreenBuffer32 = frame_.data();
    screenshotformat = "PNG";
    mirrorjpgsshot = false;
    messages.clear();
    M_ScreenShotMessage = RecordMessage;
  }
  void TearDown() override {
    M_ScreenShotMessage = nullptr;
    ScreenBuffer32 = savedbuffer_;
    VideoMode = savedmode_;
    ScreenWidth = savedwidth_;
    ScreenHeight = savedheight_;
    screenshotformat = savedformat_;
    mirrorjpgsshot = savedmirror_;
    ASSERT_EQ(chdir(previous_), 0);
  }

  std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    auto list = ListMatchingFiles(folder + "/*.*");
    for (int i = 0; i < list->Count(); i++)
      if ((*list)[i] != "." && (*list)[i] != "..") out.push_back((*list)[i]);
    return out;
  }

  TTempDir dir_;
  char previous_[4096] = {};
  std::vector<uint32_t> frame_;
  int32_t savedwidth_ = 0, savedheight_ = 0;
  uint8_t savedmode_ = 0;
  uint32_t* savedbuffer_ = nullptr;
  std::string savedformat_;
  bool savedmirror_ = false;
};

TEST_F(ScreenShot, TGAHeaderAndTopDownBGRARows) {
  ASSERT_TRUE(M_WriteScreenTGA("a.tga"));
  const std::vector<uint8_t> tga = ReadBytes("a.tga");
  // An 18-byte header and 6 * 4 pixels of 4 bytes make 114 bytes.
  ASSERT_EQ(tga.size(), 18u + kWidth * kHeight * 4);
  // Type 2 is uncompressed true colour, and the sizes are little-endian words at bytes 12 and 14.
  // The last two bytes are 32 bits per pixel and a descriptor whose bit 5 says that the top row
  // comes first.
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kWidth, 0, kHeight, 0, 32, 32};
  EXPECT_TRUE(std::equal(header, header + 18, tga.begin()));
  for (int32_t i = 0; i < kWidth * kHeight; i++) {
    const uint8_t* p = tga.data() + 18 + i * 4;
    EXPECT_EQ(p[0], frame_[i] & 0xFF);
    EXPECT_EQ(p[1], (frame_[i] >> 8) & 0xFF);
    EXPECT_EQ(p[2], (frame_[i] >> 16) & 0xFF);
    // Alpha is written as opaque although the top byte of the frame's pixels is zero.
    EXPECT_EQ(p[3], 255);
  }
}

// A build whose frame is not the software screen (moxgl's window) gives its
// own size: the shot holds that many pixels, whatever ScreenWidth says.
TEST_F(ScreenShot, AShotIsTheSizeOfItsSource) {
  // The source keeps the addresses of the two sizes, and the lambda can read them without a
  // capture because they are static.
  static const int32_t width = 3, height = 2;
  TKeep<TScreenShotSource> keep(M_ScreenShotSource);
  M_ScreenShotSource = {&width, &height, [](uint32_t* buffer) { std::fill_n(buffer, width * height, 0x00FF8040u); }};
  ASSERT_TRUE(M_WriteScreenTGA("b.tga"));
  const std::vector<uint8_t> tga = ReadBytes("b.tga");
  ASSERT_EQ(tga.size(), 18u + width * height * 4);
  EXPECT_EQ(tga[12], width);
  EXPECT_EQ(tga[14], height);
  // The last pixel, 0x00FF8040, is stored as blue 0x40, green 0x80, red 0xFF and alpha 255.
  EXPECT_EQ((std::vector<uint8_t>(tga.end() - 4, tga.end())), (std::vector<uint8_t>{0x40, 0x80, 0xFF, 255}));
  ASSERT_TRUE(M_WriteScreenPNG("b.png"));
}

TEST_F(ScreenShot, PNGHoldsTheFrame) {
  ASSERT_TRUE(M_WriteScreenPNG("a.png"));
  TFile file("a.png", 1);
  TPNGObject png;
  png.LoadFromStream(file);
  ASSERT_EQ(png.FetchLastError(), "");
  ASSERT_EQ(png.Width(), kWidth);
  ASSERT_EQ(png.Height(), kHeight);
  EXPECT_EQ(png.Header()->colortype, PNG_RGB);
  EXPECT_EQ(png.Header()->bitdepth, 8);
  for (int32_t y = 0; y < kHeight; y++)
    for (int32_t x = 0; x < kWidth; x++) {
      const uint32_t c = frame_[y * kWidth + x];
      // GetPixel returns red in the lowest byte, so the expected value swaps the outer channels:
      // 0x102030 becomes 0x302010.
      const uint32_t rgb = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
      EXPECT_EQ(png.GetPixel(x, y), rgb) << x << "," << y;
    }
}

TEST_F(ScreenShot, FormatIsNormalised) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{".jpg", "JPG"}, {"BMP", "PNG"}, {"  tga ", "TGA"}, {"", "PNG"},
               {"..png", "PNG"}, {"Png", "PNG"}};
  // Leading dots and surrounding blanks are removed and the rest is raised to upper case. What is
  // then not a supported format, such as BMP or an empty setting, becomes PNG.
  for (const auto& c : cases) {
    screenshotformat = c.in;
    M_FixScreenShotFormat();
    EXPECT_EQ(screenshotformat, c.out) << c.in;
  }
}

// A bare name goes into the folder of each format, while a name with its own folder goes directly
// below SCREENSHOTS. A known extension chooses the format and keeps its spelling for that format;
// the other names replace it, so "Pic.Tga" gives Pic.jpg and Pic.png.
TEST_F(ScreenShot, NamesByExtensionAndFolder) {
  screenshotnames_t n;
  ASSERT_TRUE(M_ScreenShotNames("shot", n));
  EXPECT_EQ(n.format, "PNG");
  EXPECT_EQ(n.png, "DATA\\SCREENSHOTS\\PNG\\shot.png");
  EXPECT_EQ(n.tga, "DATA\\SCREENSHOTS\\TGA\\shot.tga");
  ASSERT_TRUE(M_ScreenShotNames("Pic.Tga", n));
  EXPECT_EQ(n.format, "TGA");
  EXPECT_EQ(n.tga, "DATA\\SCREENSHOTS\\TGA\\Pic.Tga");
  EXPECT_EQ(n.jpg, "DATA\\SCREENSHOTS\\JPG\\Pic.jpg");
  EXPECT_EQ(n.png, "DATA\\SCREENSHOTS\\PNG\\Pic.png");
  ASSERT_TRUE(M_ScreenShotNames("sub/x.jpg", n));
  EXPECT_EQ(n.format, "JPG");
  EXPECT_EQ(n.jpg, "DATA\\SCREENSHOTS\\sub/x.jpg");
  EXPECT_EQ(n.tga, "DATA\\SCREENSHOTS\\sub/x.tga");
}

TEST_F(ScreenShot, NamesOutsideTheFolderAreRefused) {
  // The list mixes rooted paths, a drive letter and climbs through "..". "a\..\..\x" goes one
  // level down and two up, and "sub/.." names the folder itself instead of a file.
  for (const char* name : {"/tmp/x.png", "\\x.png", "C:\\x.png", "../x.png", "a\\..\\..\\x",
                           "sub/.."}) {
    screenshotnames_t n;
    EXPECT_FALSE(M_ScreenShotNames(name, n)) << name;
    // Clearing here leaves just the message of the save below for the comparison.
    messages.clear();
    EXPECT_FALSE(M_SaveScreenShot(name, false)) << name;
    EXPECT_EQ(messages, std::vector<std::string>{"Couldn't create a screenshot"});
  }
  EXPECT_TRUE(Files(".").size() == 1u);  // only DATA
  EXPECT_FALSE(IsFile("../x.png"));
}

TEST_F(ScreenShot, DefaultNameIsTimeStamped) {
  screenshotnames_t n;
  ASSERT_TRUE(M_ScreenShotNames("", n));
  EXPECT_EQ(n.format, "PNG");
  // Only the pattern is compared, since a later call may produce another stamp. In the raw string
  // a doubled backslash matches one backslash of the name.
  const std::regex stamp(R"(DATA\\SCREENSHOTS\\PNG\\SSHOT_Tarno_\d{8}_\d{9}\.png)");
  EXPECT_TRUE(std::regex_match(n.png, stamp)) << n.png;
  ASSERT_TRUE(M_SaveScreenShot("", false));
  // Names are built with backslashes but listed here with forward slashes, so both spellings have
  // to lead to the same folder.
  const auto files = Files("DATA/SCREENSHOTS/PNG");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(SSHOT_Tarno_\d{8}_\d{9}\.png)")));
  EXPECT_EQ(messages, std::vector<std::string>{"screen shot"});
}

TEST_F(ScreenShot, GivenNameWithPNGGoesToThePNGFolder) {
  // The second argument silences the success message, as the empty list at the end confirms.
  ASSERT_TRUE(M_SaveScreenShot("shot", true));
  EXPECT_TRUE(IsFile("DATA\\SCREENSHOTS\\PNG\\shot.png"));
  EXPECT_TRUE(Files("DATA/SCREENSHOTS/TGA").empty());
  EXPECT_TRUE(Files("DATA/SCREENSHOTS/JPG").empty());
  EXPECT_TRUE(messages.empty());  // quiet
}

// The mirror option adds a JPG next to the chosen format. An intermediate TGA must not remain
// unless TGA is the format, hence the false in that column for PNG and JPG.
TEST_F(ScreenShot, FilesLeftByFormatAndMirror) {
  const struct {
    const char* format;
    bool mirror;
    bool tga, jpg, png;
  } cases[] = {{"PNG", false, false, false, true}, {"PNG", true, false, true, true},
               {"JPG", false, false, true, false}, {"TGA", false, true, false, false},
               {"TGA", true, true, true, false}};
  for (const auto& c : cases) {
    screenshotformat = c.format;
    mirrorjpgsshot = c.mirror;
    // Each case gets its own base name, such as s_PNG and s_PNGm, so a file left by one case
    // cannot satisfy or spoil the checks of another.
    const std::string name = std::string("s_") + c.format + (c.mirror ? "m" : "");
    ASSERT_TRUE(M_SaveScreenShot(name + "." + c.format, false));
    EXPECT_EQ(IsFile("DATA\\SCREENSHOTS\\TGA\\" + name + ".tga"), c.tga) << name;
    EXPECT_EQ(IsFile("DATA\\SCREENSHOTS\\JPG\\" + name + ".jpg"), c.jpg) << name;
    EXPECT_EQ(IsFile("DATA\\SCREENSHOTS\\PNG\\" + name + ".png"), c.png) << name;
  }
}

TEST_F(ScreenShot, JPGShowsTheFrame) {
  // Flat colour blocks survive JPEG at quality 100 within a few steps.
  for (int32_t i = 0; i < kWidth * kHeight; i++) frame_[i] = i % kWidth < 3 ? 0xC02010 : 0x1040E0;
  ASSERT_TRUE(M_SaveScreenShot("c.jpg", true));
  TFile file("DATA/SCREENSHOTS/JPG/c.jpg", 1);
  jpegimage_t image;
  std::string error;
  ASSERT_TRUE(JPG_Decode(file, image, error)) << error;
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  for (int32_t x = 0; x < kWidth; x++) {
    const uint32_t want = x < 3 ? 0xC02010 : 0x1040E0;
    // The decoded picture holds three bytes per pixel in the order red, green, blue. The loop
    // walks the first row, where columns 0 to 2 have one colour and 3 to 5 the other.
    const uint8_t* p = image.pixels.data() + x * 3;
    EXPECT_NEAR(p[0], (want >> 16) & 0xFF, 8) << x;
    EXPECT_NEAR(p[1], (want >> 8) & 0xFF, 8) << x;
    EXPECT_NEAR(p[2], want & 0xFF, 8) << x;
  }
}

TEST_F(ScreenShot, TGAToJPGRefusesWhatItCannotRead) {
  const struct {
    // Each case departs from plain 24 or 32-bit true colour in one way: a colour map, type 3 for
    // grey, 16-bit depth, or type 10 for run-length coding.
    uint8_t maptype, type, depth;
  } cases[] = {{1, 2, 32}, {0, 3, 32}, {0, 2, 16}, {0, 10, 24}};
  for (const auto& c : cases) {
    // The 16 bytes after the header are enough for 2 x 2 pixels at the depths used, so the refusal
    // has to come from the header and not from a short file.
    std::vector<uint8_t> tga(18 + 4 * 4, 0);
    tga[1] = c.maptype;
    tga[2] = c.type;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = c.depth;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the conversion opens the file.
    std::ofstream("bad.tga", std::ios::binary)
        .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    EXPECT_FALSE(M_TGAToJPG("bad.tga", "bad.jpg", 100)) << int(c.type);
  }
  // The length is given explicitly because the text starts with zero bytes, which would end a C
  // string at once.
  std::ofstream("short.tga", std::ios::binary).write("\0\0\2", 3);
  EXPECT_FALSE(M_TGAToJPG("short.tga", "bad.jpg", 100));
  EXPECT_FALSE(M_TGAToJPG("missing.tga", "bad.jpg", 100));
  EXPECT_FALSE(IsFile("bad.jpg"));
}

TEST_F(ScreenShot, TGAToJPGReadsBottomUpRows) {
  // A 1 x 2 24-bit TGA, descriptor 0: the first stored row is the bottom one.
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 2;
  tga[12] = 1;
  tga[14] = 2;
  tga[16] = 24;
  // Pixels are stored as blue, green, red, so 0, 0, 255 is red and 255, 0, 0 is blue.
  for (uint8_t b : {0, 0, 255, 255, 0, 0}) tga.push_back(b);  // red (bottom), blue (top)
  std::ofstream("up.tga", std::ios::binary)
      .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
  ASSERT_TRUE(M_TGAToJPG("up.tga", "up.jpg", 100));
  TFile file("up.jpg", 1);
  jpegimage_t image;
  std::string error;
  ASSERT_TRUE(JPG_Decode(file, image, error)) << error;
  ASSERT_EQ(image.pixels.size(), 6u);
  // Channels are compared with each other and not with fixed values, because JPEG may blend the
  // colours of two neighbouring pixels. Bytes 0 to 2 are the top pixel and 3 to 5 the bottom one.
  EXPECT_GT(image.pixels[2], image.pixels[0]);  // top blue
  EXPECT_GT(image.pixels[3], image.pixels[5]);  // bottom red
}

TEST_F(ScreenShot, UnwritableTargetGivesTheFailureMessage) {
  ASSERT_TRUE(MakeDir("DATA"));
  // The temporary stream creates and closes the file here, so creating the folder of the same name
  // has to fail in the save below.
  std::ofstream("DATA/SCREENSHOTS").put('x');  // a file where the folder should be
  EXPECT_FALSE(M_SaveScreenShot("shot", false));
  EXPECT_EQ(messages, std::vector<std::string>{"Couldn't create a screenshot"});
}

}  // namespace
