// Definition texts as the whole lump directory or as one more archive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Base/m_stringlist.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"

class TTextFiles {
 public:
  // The lumps (and any others) in this order.
  void Lumps(const std::vector<std::pair<std::string, std::string>>& lumps) {
    TWadWriter wad;
    for (const auto& [name, text] : lumps) wad.AddString(name, text);
    const std::string path = NextFile(".wad");
    ASSERT_TRUE(wad.SaveToFile(path));
    TDStringList files;
    files.Add(path);
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }
  // Later archives' entries are newer.
  void Archive(const std::vector<pakfix::TItem>& items) {
    const std::string path = NextFile(".pak");
    pakfix::WriteFile(path, pakfix::PackBytes(items));
    TCapturePrint quiet;
    ASSERT_TRUE(PAK_AddFile(path));
  }

 private:
  std::string NextFile(const char* extension) { return dir_.File("texts" + std::to_string(count_++) + extension); }

  TTempDir dir_;
  int32_t count_ = 0;
};
