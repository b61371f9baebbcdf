/*
 * Turns a parameter text into a list of typed entries and reads each back as an integer, a float,
 * a fixed-point number or a text. The constructor cuts the text, AddPiece picks a kind for each
 * piece, and Add stores it under one index in two lists: items_ has the text and the stored
 * values, extra_ the kind and the random bounds. The accessors check the index and mostly go
 * through Read. Constants keep their values; the other kinds are looked up, drawn or evaluated at
 * each read, so two reads of one entry can differ.
 */
#include "scripting/sc_params.h"

#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "Base/sc_tokens.h"
#include "scripting/sc_actorevaluator.h"
#include "world/p_customparams.h"
#include "world/p_mobjrecord.h"
#include "world/p_scriptvars.h"

namespace {

// Texts of an entry are short strings.
constexpr size_t kMaxParamText = 255;

// Keywords must be upper case: NamedKind compares exactly, and its callers pass upper-cased words.
const struct {
  const char* keyword;
  paramkind_t kind;
} kNamedKinds[] = {
    {"MAPSTR", PK_MAPSTR},
    {"WORLDSTR", PK_WORLDSTR},
    {"MAPINT", PK_MAPINT},
    {"WORLDINT", PK_WORLDINT},
    {"MAPFLOAT", PK_MAPFLOAT},
    {"WORLDFLOAT", PK_WORLDFLOAT},
    {"CUSTOMPARAM", PK_CUSTOMPARAM},
    {"TARGETCUSTOMPARAM", PK_TARGETCUSTOMPARAM},
    {"MASTERCUSTOMPARAM", PK_MASTERCUSTOMPARAM},
    {"TRACERCUSTOMPARAM", PK_TRACERCUSTOMPARAM},
};

// The kind a variable or custom-parameter keyword stands for, or PK_CONSTANT.
paramkind_t NamedKind(std::string_view keyword) {
  for (const auto& k : kNamedKinds)
    if (keyword == k.keyword) return k.kind;
  return PK_CONSTANT;
}

int32_t Rounded(long double x) { return static_cast<int32_t>(static_cast<uint32_t>(M_RoundExtended(x))); }

// True when the keyword stands alone, so RANDOM without arguments passes and gets the default
// bounds.
bool AllAfterFirst(const TDStringList& words, bool (*test)(std::string_view)) {
  for (int32_t i = 1; i < words.Count(); i++)
    if (!test(words.Get(i))) return false;
  return true;
}

}  // namespace

TActionParamList::TActionParamList(std::string_view text) {
  sourcetext_ = text;
  const auto pieces = SC_SplitParams(text);
  for (int32_t i = 0; i < pieces->Count(); i++) AddPiece(TrimText(pieces->Get(i)));
}

void TActionParamList::AddPiece(const std::string& piece) {
  // Numbers and quoted strings are settled before the keywords are looked at, so a quoted "RANDOM"
  // stays plain text.
  if (IsIntegerText(piece) || IsFloatText(piece)) {
    Add(PK_CONSTANT, piece);
    return;
  }
  if (SC_IsQuotedString(piece)) {
    Add(PK_CONSTANT, std::string_view(piece).substr(1, piece.size() - 2));
    return;
  }
  static const TCharSet kDelimiters(std::string_view("\a\t\n\r ()[],"));
  const auto words = SplitByCharSet(piece, kDelimiters);
  // A piece made only of delimiters, such as (), adds no entry, and the pieces after it take lower
  // indexes.
  if (words->Count() == 0) return;
  const std::string k = UpperCaseAscii(words->Get(0));
  if (k == "RANDOM" || k == "FRANDOM" || k == "FLOATRANDOM") {
    const bool integer = k == "RANDOM";
    // Bounds that are not plain numbers, or more than two of them, leave the whole piece to the
    // expression evaluator.
    if (words->Count() <= 3 && AllAfterFirst(*words, integer ? &IsIntegerText : &IsFloatText))
      Add(integer ? PK_RANDOM : PK_FLOATRANDOM,
          std::string(integer ? "RANDOM " : "FRANDOM ") + words->Get(1) + " " + words->Get(2));
    else Add(PK_EXPRESSION, piece);
  } else if (k == "EVAL") {
    Add(PK_EVAL, piece);
  } else if (const paramkind_t kind = NamedKind(k); kind != PK_CONSTANT) {
    if (words->Count() == 2 && SC_IsQuotedString(words->Get(1))) Add(kind, k + " " + StripQuotes(words->Get(1)));
    else Add(PK_EXPRESSION, piece);
  } else if (words->Count() == 1 && !SC_IsZeroParamFunction(words->Get(0))) {
    // A lone word is a constant unless it names a function without parameters, which has to be
    // evaluated to give its value.
    Add(PK_CONSTANT, words->Get(0));
  } else {
    Add(PK_EXPRESSION, piece);
  }
}

// The text is cut to kMaxParamText before it is parsed. Each path must append to both items_ and
// extra_, or the indexes of the later entries no longer match. The keyword in the text has to
// agree with the kind; otherwise the entry becomes an expression.
void TActionParamList::Add(paramkind_t kind, std::string_view text) {
  text = text.substr(0, kMaxParamText);
  std::string head, rest;
  SplitAtChar(text, head, rest, ' ');
  head = TrimText(head);
  const std::string h = UpperCaseAscii(head);
  extra_t x;
  if (kind == PK_CONSTANT) {
    AddConstant(text);
    extra_.push_back(x);
    return;
  }
  entry_t e;
  if (h == "RANDOM" && kind == PK_RANDOM) {
    std::string a, b;
    SplitAtChar(rest, a, b, ' ');
    x.kind = PK_RANDOM;
    // A single number is the maximum: "RANDOM 5" gives 0 to 5, "RANDOM 2 5" gives 2 to 5, and no
    // number at all gives 0 to 255.
    x.randommin = rest.empty() || b.empty() ? 0 : TextToIntDef(a, 0);
    x.randommax = rest.empty() ? 255 : TextToIntDef(b.empty() ? a : b, 255);
  } else if ((h == "FRANDOM" || h == "FLOATRANDOM") && kind == PK_FLOATRANDOM) {
    std::string a, b;
    SplitAtChar(rest, a, b, ' ');
    x.kind = PK_FLOATRANDOM;
    x.floatrandommin = rest.empty() || b.empty() ? 0.0f : TextToFloatDef(a, 0.0f);
    x.floatrandommax = rest.empty() ? 255.0f : TextToFloatDef(b.empty() ? a : b, 255.0f);
  } else if (h == "EVAL" && kind == PK_EVAL) {
    x.kind = PK_EVAL;
    e.text = std::string(text);
  } else if (NamedKind(h) == kind) {
    // Only the name after the keyword is kept, since Read looks it up by kind.
    x.kind = kind;
    e.text = rest;
  } else {
    x.kind = PK_EXPRESSION;
    e.text = std::string(text);
  }
  items_.push_back(e);
  extra_.push_back(x);
}

// Does not check the index, so callers must test Valid first. Each call on a random kind draws a
// new number.
TActionParamList::value_t TActionParamList::Read(int32_t index, bool needtext) {
  value_t v;
  const entry_t& e = items_[index];
  const extra_t& x = extra_[index];
  const std::string& name = e.text;
  auto fromint = [&](int32_t i) {
    v.i = i;
    v.f = static_cast<float>(i);
    // Shifted as unsigned, so integers outside -32768 to 32767 wrap: 3 becomes 196608, but 40000
    // reads as -25536.0.
    v.fixed = static_cast<fixed_t>(static_cast<uint32_t>(i) << 16);
    v.str = IntToText(i);
  };
  auto fromfloat = [&](float f) {
    v.i = Rounded(f);
    v.f = f;
    v.fixed = FloatToFixed(f);
    v.str = FloatToText(f);
  };
  auto fromstring = [&](std::string s) {
    v.i = TextToIntDef(s, 0);
    v.f = TextToFloatDef(s, 0.0f);
    v.fixed = FloatToFixed(v.f);
    v.str = std::move(s);
  };
  auto customparam = [&](const mobj_t* mo) {
    // Without an object or a parameter of that name, v stays as it was constructed.
    if (const mobjcustomparam_t* p = mo ? P_GetMobjCustomParam(mo, name) : nullptr) fromint(p->value);
  };
  const mobj_t* actor = Actor();
  switch (x.kind) {
    case PK_CONSTANT:
      v.i = e.intvalue;
      v.f = e.floatvalue;
      v.fixed = e.fixedvalue;
      v.str = StripQuotes(e.text);
      break;
    case PK_MAPSTR: fromstring(GetMapString(name)); break;
    case PK_WORLDSTR: fromstring(GetWorldString(name)); break;
    case PK_MAPINT: fromint(GetMapInteger(name)); break;
    case PK_WORLDINT: fromint(GetWorldInteger(name)); break;
    case PK_MAPFLOAT: fromfloat(GetMapFloat(name)); break;
    case PK_WORLDFLOAT: fromfloat(GetWorldFloat(name)); break;
    case PK_CUSTOMPARAM: customparam(actor); break;
    case PK_TARGETCUSTOMPARAM: customparam(actor ? actor->target : nullptr); break;
    case PK_MASTERCUSTOMPARAM: customparam(actor ? actor->master : nullptr); break;
    case PK_TRACERCUSTOMPARAM: customparam(actor ? actor->tracer : nullptr); break;
    case PK_RANDOM: {
      const int64_t r = P_ExtRandom();
      const int64_t span = int64_t{x.randommax} - x.randommin + 1;
      // For bounds 1 and 6 and r = 100 the span is 6: the integer is 1 + 600 / 256 = 3, while the
      // fixed value 153600 + 65536 = 219136 keeps the fraction, 3.34375. The 64-bit span avoids
      // overflow with wide bounds.
      v.i = static_cast<int32_t>(x.randommin + r * span / 256);
      // 16.16 in 32-bit words, wrapping as the original arithmetic does.
      const uint32_t fixed = static_cast<uint32_t>(r) * static_cast<uint32_t>(span) * 256u +
                             static_cast<uint32_t>(x.randommin) * 65536u;
      v.fixed = static_cast<fixed_t>(fixed);
      v.f = static_cast<float>(v.fixed / 65536.0L);
      break;
    }
    case PK_FLOATRANDOM: {
      const long double r = P_ExtRandom();
      const long double span = static_cast<long double>(x.floatrandommax) - x.floatrandommin + 1;
      v.i = Rounded(x.floatrandommin + r * span / 256);
      const long double fixed = r * span * 256 + x.floatrandommin * 65536.0L;
      v.f = static_cast<float>(fixed / 65536);
      v.fixed = Rounded(fixed);
      break;
    }
    case PK_EXPRESSION:
    case PK_EVAL: {
      const std::string eval = SC_EvalActorExpression(Actor(), name);
      const long double n = TextToFloat(eval);
      v.i = Rounded(n);
      v.f = static_cast<float>(n);
      v.fixed = ExtendedToFixed(n);
      v.evaluated = StripQuotes(eval);
      // EVAL gives its result as the text, a plain expression its own source. Returning here keeps
      // the evaluated text from being overwritten by str below.
      v.str = x.kind == PK_EVAL ? v.evaluated : StripQuotes(name);
      return v;
    }
  }
  if (needtext) v.evaluated = v.str;
  return v;
}

bool TActionParamList::IsComputed(int32_t index) const {
  return Valid(index) && extra_[index].kind == PK_CONSTANT && items_[index].computed;
}

int32_t TActionParamList::IntVal(int32_t index) { return Valid(index) ? Read(index, false).i : 0; }

// Changes the integer alone; the float and fixed values keep what they had. Read uses stored
// values only for constants, so on other kinds the call has no effect on later reads and sets no
// computed flag.
void TActionParamList::SetIntVal(int32_t index, int32_t value) {
  if (!Valid(index)) return;
  items_[index].intvalue = value;
  if (extra_[index].kind == PK_CONSTANT) items_[index].computed = true;
}

float TActionParamList::FloatVal(int32_t index) { return Valid(index) ? Read(index, false).f : 0.0f; }

void TActionParamList::SetFloatVal(int32_t index, float value) {
  if (!Valid(index)) return;
  items_[index].floatvalue = value;
  // Float and fixed are kept in step; the stored integer is not touched.
  items_[index].fixedvalue = FloatToFixed(value);
  if (extra_[index].kind == PK_CONSTANT) items_[index].computed = true;
}

fixed_t TActionParamList::FixedVal(int32_t index) { return Valid(index) ? Read(index, false).fixed : 0; }

// Evaluates the entry's text directly instead of using Read. Only the word TRUE counts, in any
// case and with or without quotes; a result of 1 is false.
bool TActionParamList::BoolVal(int32_t index) {
  if (!Valid(index)) return false;
  return UpperCaseAscii(StripQuotes(SC_EvalActorExpression(Actor(), items_[index].text))) == "TRUE";
}

std::string TActionParamList::StrVal(int32_t index) {
  if (!Valid(index)) return std::string();
  // Returned without evaluating, as the result would not be used. The random kinds also leave
  // early, so asking for their text draws no number.
  if (extra_[index].kind == PK_EXPRESSION) return StripQuotes(items_[index].text);
  if (extra_[index].kind == PK_RANDOM || extra_[index].kind == PK_FLOATRANDOM) return std::string();
  return Read(index, false).str;
}

std::string TActionParamList::EvaluatedStrVal(int32_t index) {
  if (!Valid(index)) return std::string();
  if (extra_[index].kind == PK_RANDOM || extra_[index].kind == PK_FLOATRANDOM) return std::string();
  // Differs from StrVal for expressions: 1+2 gives its result here and its source there.
  return Read(index, true).evaluated;
}
