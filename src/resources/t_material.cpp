/*
 * Builds a picture from text lines that name other pictures. LoadHeader does most of the work: it
 * loads the colour picture, merges the optional alpha picture into it, sizes the target and keeps
 * the result in colour_, from which LoadImage copies the pixels. The named pictures may be
 * materials too, so this reader can be entered again while its own LoadHeader is still running.
 */
#include "resources/t_material.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"
#include "resources/t_texture.h"

namespace {

int32_t depth = 0;  // materials being loaded, one inside the other

// A named picture of a material; nil when absent or refused.
std::unique_ptr<TTexture> LoadPart(const std::string& name) {
  if (PAK_RefusedDataName(name, "TMaterialTextureManager.LoadHeader()")) return nullptr;
  return T_LoadExternalTexture(name);
}

}  // namespace

TMaterialTextureManager::TMaterialTextureManager() : TTextureManager(".MATERIAL") {}

TMaterialTextureManager::~TMaterialTextureManager() = default;

bool TMaterialTextureManager::LoadHeader(TDStream& stream) {
  colour_.reset();
  stream.Seek(0, 0);
  TDStringList lines;
  lines.LoadFromStream(stream);
  const std::string texture = TrimText(lines.GetValue("texture"));
  const std::string alpha = TrimText(lines.GetValue("alpha"));
  if (texture.empty()) return false;
  if (depth >= MATERIAL_MAXDEPTH) {
    I_Warning("TMaterialTextureManager.LoadHeader(): materials nested deeper than %d at %s\r\n",
              MATERIAL_MAXDEPTH, texture);
    return false;
  }
  // The nested loads may come back through this reader and re-attach it.
  TTexture* const target = texture_;
  // The outermost material runs at depth 0, so with a limit of 8 the depths 0 to 7 load and the
  // next is refused; this also ends a material that names itself.
  depth++;
  std::unique_ptr<TTexture> colour = LoadPart(texture);
  std::unique_ptr<TTexture> alphapicture = colour && !alpha.empty() ? LoadPart(alpha) : nullptr;
  depth--;
  texture_ = target;
  // An alpha picture that is named but does not load refuses the whole material; leaving the name
  // out is fine.
  if (!colour || (!alpha.empty() && !alphapicture)) return false;
  if (alphapicture) {
    colour->ConvertTo32bit();
    colour->SetAlphaFromTexture(*alphapicture);
  }
  target->SetBytesPerPixel(4);
  target->SetWidth(colour->GetWidth());
  target->SetHeight(colour->GetHeight());
  // Stored after the nested loads, since a nested material read by this same object resets colour_
  // at its start.
  colour_ = std::move(colour);
  return true;
}

bool TMaterialTextureManager::LoadImage(TDStream&) {
  if (!colour_) return false;
  colour_->ConvertTo32bit();
  TTexture* target = texture_;
  if (target->GetImageData() && colour_->GetImageSize() == target->GetImageSize())
    std::memcpy(target->GetImageData(), colour_->GetImageData(), static_cast<size_t>(target->GetImageSize()) - 4);
  target->SetHasAlpha(colour_->HasAlpha());
  colour_.reset();
  return true;
}
