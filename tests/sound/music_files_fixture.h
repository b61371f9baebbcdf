// Music beside the game data: archives made in the test whose files the
// game directory MYGAME ranks.
#pragma once

#include <string>
#include <vector>

#include "Base/m_stringlist.h"
#include "music_fixture.h"
#include "resources/pak_fixtures.h"
#include "resources/t_manager.h"

class MusicFilesTest : public MusicDeviceTest {
 protected:
  void SetUp() override {
    MusicDeviceTest::SetUp();
    // The base SetUp shuts the archives down, so this has to follow it.
    PAK_InitFileSystem();
    T_GameDirectoriesHook = GameFolders;
  }
  void TearDown() override {
    T_GameDirectoriesHook = nullptr;
    MusicDeviceTest::TearDown();
  }
  void Archive(const std::vector<pakfix::TItem>& items) {
    // The running number gives each archive in a test its own path.
    const std::string path = dir_.File("music" + std::to_string(paks_++) + ".pak");
    pakfix::WriteFile(path, pakfix::PackBytes(items));
    TCapturePrint quiet;
    ASSERT_TRUE(PAK_AddFile(path));
  }

 private:
  static const TDStrings* GameFolders() {
    // Static because the caller gets a pointer that must outlive this call; the count check keeps
    // later calls from adding the folder again.
    static TDStringList folders;
    if (folders.Count() == 0) folders.Add("MYGAME\\");
    return &folders;
  }
  int paks_ = 0;
};
