/*
 * Turns a parameter text into entries that hold the same constant as text, integer, float and
 * fixed value, all worked out once when the list is built. The getters then just read the stored
 * form, with Valid guarding each index. The setters overwrite numeric forms and mark the entry
 * computed, but leave its text alone.
 */
#include "world/info_params.h"

#include <limits>

#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/sc_tokens.h"

namespace {

// A number beyond the single range is an infinity, as the rounding gives it.
float SingleOf(long double x) {
  // The limit is tested before the cast because converting a value outside the float range is
  // undefined.
  constexpr long double big = std::numeric_limits<float>::max();
  if (x > big) return std::numeric_limits<float>::infinity();
  if (x < -big) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);
}

}  // namespace

TCustomParamList::TCustomParamList(std::string_view text) : sourcetext_(text) {
  const auto pieces = SC_SplitParams(text);
  for (int32_t i = 0; i < pieces->Count(); i++) {
    const std::string piece = TrimText(pieces->Get(i));
    if (piece.empty()) continue;
    // The view points into piece, which outlives the call, and AddConstant copies it. A quoted "5"
    // therefore becomes the same entry as a bare 5.
    AddConstant(SC_IsQuotedString(piece) ? std::string_view(piece).substr(1, piece.size() - 2) : piece);
  }
}

void TCustomParamList::AddConstant(std::string_view text) {
  entry_t& e = items_.emplace_back();
  e.text = std::string(text);
  e.intvalue = TextToInt(text);
  // Only a text that survives the round trip counts as an integer: "5" does, "1.5" takes the float
  // path below.
  e.computed = IntToText(e.intvalue) == e.text;
  if (e.computed) {
    e.floatvalue = static_cast<float>(e.intvalue);
    // Shifting as unsigned avoids overflowing a signed value; 5 becomes 327680, and bits above the
    // low 16 are lost.
    e.fixedvalue = static_cast<fixed_t>(static_cast<uint32_t>(e.intvalue) << 16);
  } else {
    e.floatvalue = SingleOf(TextToFloat(text));
    e.fixedvalue = FloatToFixed(e.floatvalue);
  }
}

bool TCustomParamList::IsComputed(int32_t index) const { return Valid(index) && items_[index].computed; }

int32_t TCustomParamList::IntVal(int32_t index) { return Valid(index) ? items_[index].intvalue : 0; }

void TCustomParamList::SetIntVal(int32_t index, int32_t value) {
  if (!Valid(index)) return;
  items_[index].intvalue = value;
  items_[index].computed = true;
}

float TCustomParamList::FloatVal(int32_t index) { return Valid(index) ? items_[index].floatvalue : 0.0f; }

void TCustomParamList::SetFloatVal(int32_t index, float value) {
  if (!Valid(index)) return;
  items_[index].floatvalue = value;
  items_[index].fixedvalue = FloatToFixed(value);
  items_[index].computed = true;
}

fixed_t TCustomParamList::FixedVal(int32_t index) { return Valid(index) ? items_[index].fixedvalue : 0; }

// Reads through the virtual StrVal, so a derived list's text is what gets compared.
bool TCustomParamList::BoolVal(int32_t index) { return UpperCaseAscii(StripQuotes(StrVal(index))) == "TRUE"; }

std::string TCustomParamList::StrVal(int32_t index) { return Valid(index) ? StripQuotes(items_[index].text) : std::string(); }

std::string TCustomParamList::EvaluatedStrVal(int32_t index) { return StrVal(index); }
