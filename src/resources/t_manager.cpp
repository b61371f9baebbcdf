/*
 * Keeps the chain of picture readers and finds them by extension. A reader links itself in when
 * constructed and unlinks itself when destroyed, so T_Init just creates the readers and T_ShutDown
 * deletes the head until the chain is empty. LoadFromStream drives a reader in two steps:
 * LoadHeader sizes the attached picture, then LoadImage fills it.
 */
#include "resources/t_manager.h"

#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"
#include "resources/t_bmp.h"
#include "resources/t_fullscreen.h"
#include "resources/t_jpg.h"
#include "resources/t_material.h"
#include "resources/t_patch.h"
#include "resources/t_pcx.h"
#include "resources/t_pcxdecode.h"
#include "resources/t_png.h"
#include "resources/t_tarno32.h"
#include "resources/t_texture.h"
#include "resources/t_tga.h"

namespace {

TDStringList extensions;
TTextureManager* managers = nullptr;  // the most recently registered first

}  // namespace

TTextureManager::TTextureManager(std::string_view extension)
    : extensionindex_(extensions.Add(UpperCaseAscii(extension))), next_(managers) {
  managers = this;
}

TTextureManager::~TTextureManager() {
  // A reader destroyed by its owner leaves the chain; its extension stays
  // listed and is skipped.
  for (TTextureManager** link = &managers; *link; link = &(*link)->next_)
    if (*link == this) {
      *link = next_;
      break;
    }
}

const std::string& TTextureManager::Extension() const { return extensions[extensionindex_]; }

bool TTextureManager::LoadFromStream(TDStream& stream) {
  if (!texture_) return false;
  readervalue_ = 0;
  LoadHeader(stream);
  return texture_->GetImage() != nullptr && LoadImage(stream);
}

void T_Init() {
  // Does nothing while any reader is registered, so a second call is harmless, but this call has
  // to come before other readers are constructed.
  if (managers) return;
  extensions.Clear();  // what readers destroyed by their owners left
  PAK_IsPatchInFile = T_IsPatchInFile;
  PAK_IsPCXHeader = T_IsPCXHeader;
  T_RegisterPNGChunks();
  new TPNGTextureManager(".PNG", false);
  new TPNGTextureManager(".PNGSPRITE", true);
  new TJPGTextureManager(".JPG");
  new TJPGTextureManager(".JPEG");
  new TPCXTextureManager();
  new TTGATextureManager();
  new TBMPTextureManager();
  new TMaterialTextureManager();
  new TPatchTextureManager();
  new TTarno32TextureManager();
  T_InitPictureCache();
}

void T_ShutDown() {
  while (managers) delete managers;
  // Cleared after the readers are gone, because Extension() looks its text up here by index.
  extensions.Clear();
  T_UnregisterPNGChunks();
  T_ShutDownPictureCache();
}

const TDStrings& T_TextureExtensions() { return extensions; }

TTextureManager* T_FindTextureManager(std::string_view text) {
  const std::string upper = UpperCaseAscii(text);
  for (TTextureManager* m = managers; m; m = m->Next())
    if (m->Extension() == upper) return m;
  return nullptr;
}
