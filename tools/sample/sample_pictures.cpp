// The sample's pictures: the palette, wall and sky textures, the HUD, menus
// and screens (the object pictures are in sample_objects.cpp).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "resources/tz_datwriter.h"
#include "sample_canvas.h"
#include "sample_font.h"
#include "sample_parts.h"

namespace {

// Wall textures.
TCanvas Bricks(int32_t w, int32_t h, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(w, h, kBrick + 4);
  for (int32_t row = 0; row * 8 < h; row++)
    for (int32_t col = -1; col * 16 < w; col++) {
      // Odd rows start half a brick, 8 pixels, further right. Column -1 and the last column paint
      // the same seam, because (x + w) % w wraps: in a 64-pixel wall the brick at 56 runs on into
      // columns 0 to 7. The texture thus repeats sideways without a break, provided w is a
      // multiple of 16.
      const int32_t x0 = col * 16 + (row & 1) * 8, y0 = row * 8;
      const uint8_t base = static_cast<uint8_t>(kBrick + 12 + r.Below(10));
      for (int32_t y = y0 + 1; y < y0 + 8; y++)
        for (int32_t x = x0 + 1; x < x0 + 16; x++) c.Set((x + w) % w, y, static_cast<uint8_t>(base + r.Below(4)));
    }
  return c;
}

TCanvas Panels(int32_t w, int32_t h, uint8_t ramp, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(w, h, ramp + 14);
  for (auto& p : c.px) p = static_cast<uint8_t>(ramp + 12 + r.Below(4));
  for (int32_t y0 = 0; y0 < h; y0 += 32)
    for (int32_t x0 = 0; x0 < w; x0 += 32) {
      c.Frame(x0, y0, x0 + 32, y0 + 32, static_cast<uint8_t>(ramp + 26), static_cast<uint8_t>(ramp + 4));
      for (int32_t k : {3, 28}) c.Set(x0 + k, y0 + 3, ramp + 30), c.Set(x0 + k, y0 + 28, ramp + 30);
    }
  return c;
}

TCanvas Grate(int32_t w, int32_t h) {
  TCanvas c(w, h, 2);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      if (x % 8 < 2 || y % 8 < 2) c.Set(x, y, static_cast<uint8_t>(30 + ((x + y) % 8)));
  c.Frame(0, 0, w, h, 50, 12);
  return c;
}

TCanvas Metal(int32_t w, int32_t h, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(w, h, 0);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) c.Set(x, y, static_cast<uint8_t>(kSteel + 10 + (y * 3 / h) + r.Below(3)));
  // Every 16 rows a dark line with a light one under it makes a seam between plates, with rivets 8
  // rows down. A height that is a multiple of 16 keeps rows y + 1 and y + 8 inside the picture.
  for (int32_t y = 0; y < h; y += 16) {
    for (int32_t x = 0; x < w; x++) c.Set(x, y, kSteel + 4), c.Set(x, y + 1, kSteel + 24);
    for (int32_t x = 4; x < w; x += 16) c.Set(x, y + 8, kSteel + 30);
  }
  return c;
}

TCanvas Light(int32_t w, int32_t h) {
  TCanvas c = Metal(w, h, 9);
  c.Rect(w / 4, h / 4, 3 * w / 4, 3 * h / 4, kYellow + 15);
  c.Frame(w / 4, h / 4, 3 * w / 4, 3 * h / 4, 60, 20);
  return c;
}

// A screen: a dark blue gradient with a framed title.
TCanvas Screen(int32_t w, int32_t h, const std::string& title, uint8_t ramp) {
  TCanvas c(w, h, 0);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) c.Set(x, y, static_cast<uint8_t>(ramp + (y * 12 / h)));
  c.Frame(4, 4, w - 4, h - 4, ramp + 15, ramp + 1);
  // The width alone sets the size of the title and the height alone its row: a 160 x 24 button
  // gets scale 1 at row 2, a full screen scale 3 at row 14.
  const int32_t scale = w >= 200 ? 3 : 1;
  if (!title.empty()) Text(c, (w - TextWidth(title, scale)) / 2, h >= 60 ? 14 : 2, title, scale, kYellow + 15, 0);
  return c;
}

// A screen with its title where the page's items leave room: centred on x,
// its top at y.
TCanvas Screen(const std::string& title, uint8_t ramp, int32_t x, int32_t y, int32_t scale) {
  // The empty title keeps the other Screen from writing one at its own place.
  TCanvas c = Screen(320, 200, "", ramp);
  Text(c, x - TextWidth(title, scale) / 2, y, title, scale, kYellow + 15, 0);
  return c;
}

TCanvas Title() {
  TCanvas c(320, 200, 0);
  TRandom r{77};
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 320; x++) c.Set(x, y, static_cast<uint8_t>(kMenu + y * 10 / 200));
  for (int i = 0; i < 120; i++) {
    // Two statements fix the order of the random draws; as arguments of one call they could be
    // evaluated either way round, and the picture would depend on the compiler. Stars keep above
    // row 140, where the ground begins.
    const int32_t x = r.Below(320);
    const int32_t y = r.Below(140);
    c.Set(x, y, 63);
  }
  // Ground horizon with a metal grid.
  for (int32_t y = 140; y < 200; y++)
    for (int32_t x = 0; x < 320; x++)
      c.Set(x, y, ((x - 160) * 140 / (y - 120) % 24 == 0 || (y * y / 40) % 12 == 0) ? kSky + 12 : kSteel + 2);
  Text(c, (320 - TextWidth("MOX", 12)) / 2, 30, "MOX", 12, kOrange + 14, kRed + 4);
  return c;
}

// The run-length planes of the cockpit overlay: a frame around the view.
TBytes Cockpit() {
  TCanvas c(320, 200, 0);
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 320; x++) {
      // The frame is 6 pixels at the top, 20 at the bottom and 8 at each side. The last term fills
      // the lower corners with wedges that widen by two pixels a row: the left one from 40 at row
      // 160 to 78 at row 179.
      const bool frame = y < 6 || y >= 180 || x < 8 || x >= 312 || (y >= 160 && (x < 40 + (y - 160) * 2 || x >= 280 - (y - 160) * 2));
      if (frame) c.Set(x, y, static_cast<uint8_t>(kSteel + 8 + (x + y) % 6));
    }
  TBytes header(12, 0), body;
  // Plane n holds every fourth column from column n on, 80 x 200 = 16000 pixels, and its pixel p
  // lies at x = 4 * (p % 80) + n, y = p / 80: in plane 1, pixel 81 is x 5, y 1.
  for (int32_t plane = 0; plane < 4; plane++) {
    TBytes records;
    int32_t skip = 0;
    for (int32_t p = 0; p < 16000; p++) {
      const uint8_t v = c.Get(4 * (p % 80) + plane, p / 80);
      // Colour 0 marks the open view and is stored as a 0 and a count. The count is one byte, so a
      // run is cut at 255: 600 such pixels become 0 255, 0 255, 0 90.
      if (v == 0) {
        if (++skip == 255) records.push_back(0), records.push_back(255), skip = 0;
        continue;
      }
      if (skip) records.push_back(0), records.push_back(static_cast<uint8_t>(skip)), skip = 0;
      // A 255 where a colour is due ends the plane, so colour 255 itself has to be written as 254.
      records.push_back(v == 255 ? 254 : v);
    }
    records.push_back(255);
    // The size of each plane, end mark included, goes low byte first into the first 8 header
    // bytes; the other 4 stay 0. Sixteen bits are enough: even with skipped and drawn pixels
    // alternating, a plane takes 24001 bytes.
    header[2 * plane] = static_cast<uint8_t>(records.size());
    header[2 * plane + 1] = static_cast<uint8_t>(records.size() >> 8);
    body.insert(body.end(), records.begin(), records.end());
  }
  header.insert(header.end(), body.begin(), body.end());
  return header;
}

// 8 bytes of header, then 369 columns of 6 rows, column-major: glyph j in
// columns 5 j to 5 j + 3 (the last glyph ends on the last column). Yellow,
// so that text stays readable over white, the -norender view fill.
TBytes SmallFont() {
  constexpr size_t kStart = 8, kRows = 6;
  // 2222 is 8 + 369 * 6, room for 74 glyphs: the last pixel of glyph 73 lands at 8 + (5 * 73 + 3)
  // * 6 + 5 = 2221, the final byte. The glyph table must not grow beyond that unless this size
  // grows too.
  TBytes font(2222, 0);
  for (size_t j = 0; j < std::size(kSampleSmallFont); j++)
    for (size_t x = 0; x < 4; x++)
      for (size_t y = 0; y < kRows; y++)
        if (kSampleSmallFont[j].rows[y][x] == '#') font[kStart + (5 * j + x) * kRows + y] = kYellow + 15;
  return font;
}

TBytes Raw(const TCanvas& c) { return TarnoDatWriter::RowMajorPicture(c.w, c.h, c.RowMajor()); }
TBytes Own(const TCanvas& c, const TBytes& palette) { return TarnoDatWriter::OwnPalettePicture(c.w, c.h, palette, c.RowMajor()); }

TCanvas Gauge(int32_t w, int32_t h, uint8_t colour) {
  TCanvas c(w, h, 4);
  c.Rect(1, 1, w - 1, h - 1, colour);
  c.Frame(0, 0, w, h, 40, 8);
  return c;
}

TCanvas Icon(int32_t side, uint8_t colour, int32_t shape) {
  TCanvas c(side, side, 0);
  const int32_t m = side / 2;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const int32_t dx = std::abs(x - m), dy = std::abs(y - m);
      // Shape 0 is a disc, 1 a diamond and any other number an upright cross that reaches the
      // edges. With side 16 the middle is 8, and the arms are 3 pixels wide because dx must be
      // below 8 / 3 = 2.
      const bool in = shape == 0 ? dx * dx + dy * dy < m * m : shape == 1 ? dx + dy < m : (dx < m / 3 || dy < m / 3);
      if (in) c.Set(x, y, static_cast<uint8_t>(colour + (dx + dy < m / 2 ? 15 : 8)));
    }
  return c;
}

TCanvas Cross(int32_t side, int32_t gap, uint8_t colour) {
  TCanvas c(side, side, 0);
  // An odd side has a true middle pixel, 7 for 15. A gap of 2 then leaves the five pixels from 5
  // to 9 open.
  const int32_t m = side / 2;
  for (int32_t k = 0; k < side; k++)
    if (std::abs(k - m) > gap) c.Set(k, m, colour), c.Set(m, k, colour);
  return c;
}

// A digit strip: seven 8 x 9 digits 1-7 side by side.
TBytes DigitStrip(uint8_t colour, uint8_t back) {
  static const char* const kDigits[7] = {"0110011100100010001000111", "1110000010111010000011111",
                                         "1111000010011100000111110", "1001010010111110001000010",
                                         "1111110000111100000111110", "0111010000111101000101110",
                                         "1111100010001000100001000"};
  TCanvas c(56, 9, back);
  for (int32_t d = 0; d < 7; d++)
    for (int32_t y = 0; y < 5; y++)
      for (int32_t x = 0; x < 5; x++)
        if (kDigits[d][y * 5 + x] == '1') c.Set(d * 8 + 1 + x, 2 + y, colour);
  return Raw(c);
}

}  // namespace

void AddSamplePictures(TarnoDatWriter& dat) {
  const TBytes palette = Palette6();
  dat.Add("Palette[1]", palette);

  // Walls: 0 bricks, 1 panels, 2 metal, 3 grate (32 x 32), 4 light, 5 green
  // panels, 6 wide bricks (128 x 64).
  std::vector<TarnoDatWriter::TTableBitmap> walls;
  // The place in this list is the number given above, so a new wall belongs at the end; one put in
  // between would shift the numbers after it.
  auto wall = [&](const std::string& name, const TCanvas& c) { walls.push_back({name, c.w, c.h, c.ColumnMajor()}); };
  wall("Bricks", Bricks(64, 64, 1));
  wall("Panels", Panels(64, 64, kSteel, 2));
  wall("Metal", Metal(64, 64, 3));
  wall("Grate", Grate(32, 32));
  wall("Light", Light(64, 64));
  wall("GreenPanels", Panels(64, 64, kGreen - 8, 4));
  wall("WideBricks", Bricks(128, 64, 5));
  dat.AddBitmapTable("WallBitmaps", walls);

  TCanvas sky(256, 128, 0), fill(256, 128, 0);
  TRandom r{11};
  for (int32_t x = 0; x < 256; x++)
    for (int32_t y = 0; y < 128; y++) {
      // Two waves of different lengths and a little noise make the clouds: where the sum passes 8,
      // the sky goes four shades up. The clamp keeps it within sixteen shades: at row 127 a cloud
      // would give 127 / 9 + 4 = 18 and becomes 15.
      const int32_t cloud = (int32_t(std::sin(x * 0.07) * 8 + std::sin(x * 0.19 + y * 0.1) * 6) + r.Below(3));
      sky.Set(x, y, static_cast<uint8_t>(kSky + std::clamp(y / 9 + (cloud > 8 ? 4 : 0), 0, 15)));
      fill.Set(x, y, static_cast<uint8_t>(kSky + std::clamp(12 - y / 12, 0, 15)));
    }
  // The hills go over the finished sky, a dark outline whose top moves between rows 118 and 111.
  for (int32_t x = 0; x < 256; x++)
    for (int32_t y = 128 - 10 - int32_t(8 * std::abs(std::sin(x * 0.05))); y < 128; y++) sky.Set(x, y, 6);
  dat.Add("MainEpisodeImage[1]", TarnoDatWriter::SkyPicture(128, 256, sky.ColumnMajor()));
  dat.Add("FillEpisodeImage[1]", TarnoDatWriter::SkyPicture(128, 256, fill.ColumnMajor()));
  {
    TCanvas tile = Grate(64, 64);
    // The tile gets its header by hand: width and height as 16-bit numbers, low byte first, then
    // 4096 pixels row by row.
    TBytes bytes = {64, 0, 64, 0};
    const TBytes px = tile.RowMajor();
    bytes.insert(bytes.end(), px.begin(), px.end());
    dat.Add("TileBitmap", bytes);
  }
  dat.Add("SmallFont", SmallFont());

  // The HUD.
  dat.Add("CockPitOverlay", Cockpit());
  {
    TCanvas bar = Screen(320, 32, "", kSteel);
    dat.Add("StatusBarImage", Raw(bar));
  }
  for (int32_t k = 1; k <= 7; k++) {
    // Weapons 5 to 7 show the digits 2 to 4 again. The orange bar, 4 * k pixels long, tells them
    // apart: weapons 2 and 5 both read "2", with bars of 8 and 20 pixels.
    TCanvas c = Screen(48, 24, std::to_string(k <= 4 ? k : k - 3), kSteel);
    c.Rect(8, 16, 8 + 4 * k, 20, kOrange + 12);
    dat.Add("Weapon" + std::to_string(k) + "Image", Raw(c));
  }
  dat.Add("EnhancedEPCWeaponPicture", Raw(Screen(48, 24, "E", kRed)));
  dat.Add("SuperEPCWeaponPicture", Raw(Screen(48, 24, "S", kRed)));
  dat.Add("WeaponNumOn", DigitStrip(kYellow + 15, 4));
  dat.Add("WeaponNumOff", DigitStrip(20, 4));
  dat.Add("WeaponNumUse", DigitStrip(kGreen + 15, 4));
  dat.Add("ThreatOffMap", Raw(Gauge(16, 8, kGreen + 8)));
  dat.Add("ThreatOnMap", Raw(Gauge(16, 8, kRed + 14)));
  dat.Add("ArmourBar", Raw(Gauge(64, 6, 244)));
  dat.Add("ShieldBar", Raw(Gauge(64, 6, 247)));
  dat.Add("EnergyBar", Raw(Gauge(64, 6, 241)));
  for (int32_t k = 1; k <= 4; k++) dat.Add("StatAmmo" + std::to_string(k), Raw(Gauge(24, 8, 234 + 2 * k)));
  for (int32_t k = 1; k <= 5; k++)
    dat.Add("PowerUpIcon[" + std::to_string(k) + "]", Raw(Icon(16, static_cast<uint8_t>(kRed + 16 * (k - 1)), k % 3)));
  dat.Add("PlasmaIcon", Raw(Icon(16, kMenu, 0)));
  dat.Add("CrossHair", Raw(Cross(15, 2, kGreen + 15)));
  // The gap grows with k, so the arms shrink from 6 pixels in the first picture to a single one in
  // the sixth.
  for (int32_t k = 1; k <= 6; k++) dat.Add("CrossLock" + std::to_string(k), Raw(Cross(15, k, kRed + 15)));

  // Menus and screens.
  dat.Add("MainTitle", Own(Title(), palette));
  dat.Add("DemoDecal", Own(Screen(160, 40, "MOX", kMenu), palette));
  dat.Add("BriefScreen", Own(Screen(320, 200, "BRIEF", kMenu), palette));
  // The episode buttons fill the left two thirds from (36, 22) down, the
  // pilot-name page's box lies at (108, 80): the title goes top right.
  dat.Add("SelectEpisode", Own(Screen("EPISODE", kMenu, 256, 30, 2), palette));
  for (int32_t k = 1; k <= 3; k++)
    dat.Add("EpisodeButton" + std::to_string(k), Own(Screen(160, 24, "EPISODE " + std::to_string(k), kSteel), palette));
  dat.Add("SelectSkill", Own(Screen(320, 200, "SKILL", kMenu), palette));
  static const char* const kSkills[] = {"EASY", "NORMAL", "HARD", "INSANE"};
  for (int32_t k = 1; k <= 4; k++) dat.Add("SkillButton" + std::to_string(k), Own(Screen(160, 24, kSkills[k - 1], kSteel), palette));
  {
    // The name is written at 12, 22 into the box: the label goes above it.
    TCanvas box = Screen(200, 40, "", kSteel);
    // The label is written here because Screen, given it as a title, would take scale 3 for a box
    // 200 wide and start at row 2.
    Text(box, (200 - TextWidth("PILOT NAME", 1)) / 2, 8, "PILOT NAME", 1, kYellow + 15, 0);
    dat.Add("PlayerNameBox", Own(box, palette));
  }
  dat.Add("TopTenScreen", Own(Screen(320, 200, "BEST TEN", kMenu), palette));
  for (int32_t k = 1; k <= 3; k++)
    dat.Add("DebriefScreen" + std::to_string(k), Own(Screen(320, 200, "DEBRIEF", kMenu), palette));
  // The slots run down the left from y 10, the thumbnail lies at (196, 14)
  // and the page's name at (270, 96): the title goes below them.
  dat.Add("SaveLoadScreen", Raw(Screen("SAVE LOAD", kMenu, 160, 170, 3)));
  {
    TCanvas left(16, 16, 0), right(16, 16, 0);
    for (int32_t y = 0; y < 16; y++)
      for (int32_t x = 0; x < 16; x++)
        if (std::abs(y - 8) < x / 2) left.Set(15 - x, y, kYellow + 14), right.Set(x, y, kYellow + 14);
    dat.Add("LeftArrow", Raw(left));
    dat.Add("RightArrow", Raw(right));
  }
  dat.Add("OrderInfo[1]", Raw(Screen(320, 200, "MOX", kMenu)));
  dat.Add("MissionPrimary[1][1]", Raw(Screen(96, 64, "MAIN", kSteel)));
  dat.Add("MissionSecondary[1][1]", Raw(Screen(96, 64, "SIDE", kSteel)));
  dat.Add("MissionText[1][1]", "Reach the far hall of the depot and leave through the lit gate.\r\n");
  // Briefings are command scripts: typed text, pauses, scrolls of the level's
  // outline and marks on it.
  dat.Add("MissionBrief[1][1]",
          "PRINT Welcome, pilot$\r\nPRINTNAME\r\nPRINTLN\r\nPRINTLN The depot has gone quiet.\r\n"
          "PRINTLN Fly in, look around\r\nPRINTLN and get out alive.\r\nDELAY 35\r\nSCROLLMAPX 4000\r\n"
          "POINTMAP 5600 2048 63 0 0\r\nMAPPRINT 5600 2048 EXIT\r\nWAITACTION\r\n");
  dat.Add("MissionText[1][2]", "Cross the yard under the open sky to the control room.\r\n");
  // Each command stands on a line of its own, closed by \r\n. A sentence too long for one line is
  // split by hand over two PRINTLN commands, as the opening is here.
  dat.Add("MissionBrief[1][2]",
          "PRINTLN The yard lies open\r\nPRINTLN to the sky.\r\nDELAY 35\r\nPRINTLN Keep moving.\r\n"
          "SCROLLMAPX 8000\r\nPOINTMAP 8700 2560 0 63 0\r\nWAITACTION\r\n");
}
