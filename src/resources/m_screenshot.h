// Screenshots: the frame saved as a PNG, JPG or TGA file in a folder per
// format under DATA\SCREENSHOTS, named by the time or by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Tells the player how a screenshot went; set by the game, nothing while unset.
extern void (*M_ScreenShotMessage)(const char* text);
// Where a shot's frame comes from: its size and a reader of width x height
// 0x00RRGGBB pixels, top row first. The software screen (ScreenWidth x
// ScreenHeight, I_ReadScreen32) unless a build shows another frame.
struct TScreenShotSource {
  const int32_t* width;
  const int32_t* height;
  void (*read)(uint32_t* buffer);
};
extern TScreenShotSource M_ScreenShotSource;

// Trims, upper-cases and drops one leading '.' from screenshotformat; anything
// but "PNG", "JPG" or "TGA" becomes "PNG".
void M_FixScreenShotFormat();

struct screenshotnames_t {
  std::string format;  // "PNG", "JPG" or "TGA"
  std::string tga, jpg, png;
};

// The three target names of a shot and its format (from screenshotformat when
// the name is empty). A name holding a folder stays inside DATA\SCREENSHOTS:
// absolute names and ".." parts are refused (false).
bool M_ScreenShotNames(std::string_view name, screenshotnames_t& names);

// The time-stamped file name of this moment with the given extension.
std::string M_ScreenShotStamp(std::string_view extension);

// The frame as an uncompressed 32-bit top-down TGA file.
bool M_WriteScreenTGA(std::string_view file);
// The frame as an 8-bit RGB PNG file.
bool M_WriteScreenPNG(std::string_view file);
// Converts a 24- or 32-bit uncompressed TGA file into a JPG file; false (with
// a warning) when the TGA cannot be read or the JPG cannot be written.
bool M_TGAToJPG(std::string_view tgafile, std::string_view jpgfile, int32_t quality);

// Saves a screenshot; unless `quiet` the player is told the result.
bool M_SaveScreenShot(std::string_view name, bool quiet);
