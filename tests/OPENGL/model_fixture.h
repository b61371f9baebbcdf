// What the model tests share: model files in archives of their own, the
// text of a fatal error, and a small GL scene to draw a model into.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>

#include <functional>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/png_codec.h"
#include "support/test_support.h"

class TModelFiles {
 public:
  TModelFiles() {
    PAK_ShutDown();
    PAK_InitFileSystem();
  }
  ~TModelFiles() { PAK_ShutDown(); }
  // Later archives' entries are newer.
  void Archive(const std::vector<pakfix::TItem>& items) {
    const std::string path = dir_.File("models" + std::to_string(count_++) + ".pak");
    pakfix::WriteFile(path, pakfix::PackBytes(items));
    // Quiet without a capture of its own: a test's capture stays whole.
    const TPrintHook previous = PrintHook;
    PrintHook = [](const std::string&) {};
    const bool added = PAK_AddFile(path);
    PrintHook = previous;
    ASSERT_TRUE(added);
  }
  const TTempDir& Dir() const { return dir_; }

 private:
  TTempDir dir_;
  int32_t count_ = 0;
};

// The message of the fatal error the call raises; empty when none.
inline std::string FatalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const TFatalError& error) {
    return error.what();
  }
  return {};
}

// A black 320 × 200 frame with depth, looked at from above and aside, so a
// model at the origin shows three faces; orthographic, 1.6 GL units wide.
inline void BeginModelScene() {
  glViewport(0, 0, 320, 200);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.8, 0.8, -0.5, 0.5, -4, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(30, 1, 0, 0);
  glRotatef(60, 0, 1, 0);
  glColor4f(1, 1, 1, 1);
}

// The ship's 8 x 8 skin as PNG bytes, written through the file at path.
inline std::string SkinPNG(const std::string& path) {
  TPNGObject png;
  png.CreateImage(2, 8, 8, 8);
  for (int32_t y = 0; y < 8; y++)
    for (int32_t x = 0; x < 8; x++) {
      uint8_t* p = png.ScanLine(y) + 3 * x;
      const bool band = y == 3 || y == 4;
      p[0] = band ? 255 : y < 3 ? 255 : 30;
      p[1] = band ? 255 : y < 3 ? 140 : 90;
      p[2] = band ? 255 : y < 3 ? 20 : 230;
    }
  png.SaveToFile(path);
  FILE* f = fopen(path.c_str(), "rb");
  std::string bytes;
  for (int c; f && (c = fgetc(f)) != EOF;) bytes += static_cast<char>(c);
  if (f) fclose(f);
  return bytes;
}
