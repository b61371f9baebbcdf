/*
 * Maps upper-cased aliases to lump numbers through 16 string lists, picked by the first character
 * of the alias. Initialising frees the old table, hooks the look-up into the lump directory and
 * then parses the alias lumps in order. Insertion and look-up both fold case before picking a
 * list, or an entry could land where no search goes.
 */
#include "resources/w_aliases.h"

#include <array>
#include <memory>
#include <string>

#include "Base/m_object.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/w_wad.h"

namespace {

// Empty before TZ_InitTarnoAlias and after the shut-down.
std::array<std::unique_ptr<TDStringList>, TARNOALIAS_BUCKETS> aliasbuckets;

// The low four bits of the first byte pick the list: 'A' (65) and 'Q' (81) both give 1. An empty
// name uses list 0. The result is nil until CreateBuckets has run.
TDStringList* Bucket(std::string_view name) {
  const int32_t index = name.empty() ? 0 : static_cast<unsigned char>(name[0]) & 15;
  return aliasbuckets[index].get();
}

void CreateBuckets() {
  for (auto& bucket : aliasbuckets)
    if (!bucket) bucket = std::make_unique<TDStringList>();
}

void FreeBuckets() {
  for (auto& bucket : aliasbuckets) {
    if (!bucket) continue;
    // The table owns the TInteger of each entry, so these go before their list.
    for (int32_t i = 0; i < bucket->Count(); i++) delete bucket->GetObject(i);
    bucket.reset();
  }
}

}  // namespace

void TZ_InitTarnoAlias() {
  TZ_ShutDownTarnoAlias();
  CreateBuckets();
  W_LumpAliasHook = TZ_FindTarnoAlias;
  const name8_t tarnoinf = stringtochar8("TARNOINF");
  for (int32_t lump = 0; lump < numlumps; lump++)
    if (W_GetNameForNum(lump) == tarnoinf) TZ_ParseTarnoAliasText(W_TextLumpNum(lump));
}

void TZ_ParseTarnoAliasText(std::string_view text) {
  CreateBuckets();
  TDStringList lines;
  lines.SetTextStr(text);
  std::string existing, alias;
  for (int32_t i = lines.Count() - 1; i >= 0; i--) {
    SplitAtChar(lines[i], existing, alias, '=');
    TrimInPlace(existing);
    const int32_t lump = W_CheckNumForName(existing, 0);
    if (lump < 0) continue;
    const std::string upper = UpperCaseAscii(alias);
    Bucket(upper)->AddObject(upper, new TInteger(lump));
  }
}

int32_t TZ_FindTarnoAlias(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  const TDStringList* bucket = Bucket(upper);
  if (!bucket) return -1;
  const int32_t index = bucket->IndexOf(upper);
  if (index < 0) return -1;
  return static_cast<const TInteger*>(bucket->GetObject(index))->value;
}

void TZ_ShutDownTarnoAlias() {
  if (W_LumpAliasHook == TZ_FindTarnoAlias) W_LumpAliasHook = nullptr;
  FreeBuckets();
}
