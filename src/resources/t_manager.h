// The picture readers ("texture managers"), one per file extension, and the
// registry that finds a reader by extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TDStream;
class TDStrings;
class TTexture;

class TTextureManager {
 public:
  // Registers the reader: its extension joins the extension list and the
  // reader becomes the head of the chain. Readers made with new are owned by
  // the registry; one destroyed earlier leaves the chain.
  explicit TTextureManager(std::string_view extension);
  TTextureManager(const TTextureManager&) = delete;
  TTextureManager& operator=(const TTextureManager&) = delete;
  virtual ~TTextureManager();

  // Sizes the attached picture; LoadFromStream ignores the answer.
  virtual bool LoadHeader(TDStream& stream) = 0;
  virtual bool LoadImage(TDStream& stream) = 0;

  // The picture the next load fills (not owned).
  void SetTexture(TTexture* texture) { texture_ = texture; }
  TTexture* GetTexture() const { return texture_; }
  // False without a picture or when the header gave it no image block.
  bool LoadFromStream(TDStream& stream);

  int32_t ExtensionIndex() const { return extensionindex_; }
  const std::string& Extension() const;
  TTextureManager* Next() const { return next_; }

 protected:
  int32_t extensionindex_ = -1;
  TTexture* texture_ = nullptr;
  int32_t readervalue_ = 0;  // reset before every load
  int32_t readerfield_ = 0;
  TTextureManager* next_ = nullptr;
};

// Registers every reader, in the order their extensions are tried.
void T_Init();
// Destroys every reader and the extension list.
void T_ShutDown();

// The registered extensions, upper-case, in registration order.
const TDStrings& T_TextureExtensions();
// The most recently registered reader whose extension is the text (compared
// without case); nil when none. Whole extensions only, so ".PNG" never
// reaches the ".PNGSPRITE" reader.
TTextureManager* T_FindTextureManager(std::string_view text);

// Where the game-directory folders come from for the preferred search of
// external pictures; the game flow sets it. Nil: no preference folders.
using TFolderListHook = const TDStrings* (*)();
extern TFolderListHook T_GameDirectoriesHook;

// The picture of that name in any registered format: the archive file
// system or the TEXTURES folder, extensions in registration order. Nil when
// none loads.
std::unique_ptr<TTexture> T_LoadExternalTexture(std::string_view name);
