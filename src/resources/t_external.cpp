// External pictures: a name tried with every registered extension.
#include "Base/c_print.h"
#include "Base/i_system.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"

// May stay null; OpenExternal then passes on a null folder list.
TFolderListHook T_GameDirectoriesHook = nullptr;

namespace {

// Compares case as it stands, so the caller passes a name already in upper case.
bool EndsWithText(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::unique_ptr<TPakStream> OpenExternal(const std::string& filename) {
  std::unique_ptr<TPakStream> stream;
  if (preferetexturesnamesingamedirectory) {
    const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
    stream = std::make_unique<TPakStream>(filename, "", folders, 2);
  } else {
    stream = std::make_unique<TPakStream>(filename, "TEXTURES", nullptr, 1);
  }
  stream->SetBeforeHook(I_MarkDiskBusy);
  return stream;
}

}  // namespace

// Tries the extensions in list order and returns the first picture that loads, or null if none
// does. The caller owns the result.
std::unique_ptr<TTexture> T_LoadExternalTexture(std::string_view name) {
  auto texture = std::make_unique<TTexture>();
  const std::string upper = UpperCaseAscii(name);
  const TDStrings& extensions = T_TextureExtensions();
  for (int32_t i = 0; i < extensions.Count(); i++) {
    const std::string extension = extensions.Get(i);
    TTextureManager* manager = T_FindTextureManager(extension);
    if (!manager) continue;
    manager->SetTexture(texture.get());
    // A name that already ends in the extension is used as it is: "SKY.BMP" stays so for ".BMP",
    // while any other extension is appended to it.
    const std::string filename = EndsWithText(upper, extension) ? upper : upper + extension;
    std::unique_ptr<TPakStream> stream = OpenExternal(filename);
    // The stream's error state is checked first, so the manager is not run on a stream that failed
    // to open.
    const bool found = stream->IOResult() == 0 && manager->LoadFromStream(*stream);
    // The managers outlive this call, so the pointer is taken back before the texture is returned
    // or destroyed.
    manager->SetTexture(nullptr);
    if (found) {
      ConsolePrintf("  Found external texture %s\r\n", filename);
      return texture;
    }
  }
  return nullptr;
}
