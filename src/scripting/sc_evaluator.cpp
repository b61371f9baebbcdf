/*
 * Evaluates text expressions by turning them into a tree of nodes and then working out each node
 * as text. Validation folds words and two-character operators into single characters,
 * ProcessExpression splits the result at its operators and calls, and EvaluateNode combines the
 * values from the leaves up. Functions sit in an owned list sorted by upper-case name, which the
 * binary search relies on, and the nodes only borrow pointers to them. Values travel as strings
 * throughout, so each operator decides for itself whether it has numbers, booleans, INF or other
 * text.
 */
#include "scripting/sc_evaluator.h"

#include <cmath>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"

namespace {

// Deeper nesting than this comes only from broken definitions.
constexpr int32_t kMaxParseDepth = 256;

bool IsBooleanText(std::string_view t) {
  const std::string u = UpperCaseAscii(t);
  return u == "TRUE" || u == "FALSE";
}
bool IsTrueText(std::string_view t) { return UpperCaseAscii(t) == "TRUE"; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The low 32 bits of the number rounded half to even.
int32_t RoundedLow32(long double x) { return static_cast<int32_t>(static_cast<uint32_t>(M_RoundExtended(x))); }

// Depth and string state of a left-to-right scan, as validation counts them.
struct TScanState {
  int32_t depth = 0;
  bool quoted = false;
  // Whether c stands at depth 0 outside strings; updates the state after.
  bool Step(char c) {
    // A quote only switches the string state. Brackets and operators between quotes are passed
    // over, so "a+(b" in a string changes nothing.
    if (c == '"') {
      quoted = !quoted;
      return false;
    }
    if (quoted) return false;
    if (c == '(') depth++;
    else if (c == ')') depth--;
    // The bracket that brings the depth back to 0 is excluded by name, since it still belongs to
    // the group it closes.
    return depth == 0 && c != '(' && c != ')';
  }
};

// Each operator is one character here, which holds because ValidateExpression has already turned
// "<>" and "!=" into "!" and "==" into "=".
const char* const kOperators = "!&*+-/<=>^|";

}  // namespace

// ---- TEvalList ----

TEvalItem* TEvalList::Get(int32_t i) const { return i >= 0 && i < Count() ? items_[i].get() : nullptr; }

// The list owns its items, so the one replaced is deleted. The index is not checked and must lie
// within the list.
void TEvalList::Put(int32_t i, TEvalItem* item) { items_[i].reset(item); }

// Grows in fixed steps instead of the vector's own factor: from empty the capacity goes 8, 32, 64,
// 96, 128, 192.
void TEvalList::Grow() {
  const size_t cap = items_.capacity();
  size_t next;
  if (cap < 8) next = 8;
  else if (cap < 32) next = 32;
  else if (cap < 128) next = cap + 32;
  else next = cap + 64;
  items_.reserve(next);
}

int32_t TEvalList::Add(TEvalItem* item) {
  // Growing before the insertion keeps the vector from choosing a new capacity itself.
  if (items_.size() >= items_.capacity()) Grow();
  items_.emplace_back(item);
  return Count() - 1;
}

// Compares addresses, not contents.
int32_t TEvalList::IndexOf(const TEvalItem* item) const {
  for (int32_t i = 0; i < Count(); i++)
    if (items_[i].get() == item) return i;
  return -1;
}

void TEvalList::Insert(int32_t i, TEvalItem* item) {
  if (i < 0 || i > Count()) {
    // Ownership passes to the list with the call, so a rejected item is deleted here before the
    // error is raised. An index equal to Count() is accepted and appends.
    delete item;
    I_Error("TEvalList.Insert(): Index (%d) out of bounds", i);
  }
  if (items_.size() >= items_.capacity()) Grow();
  items_.emplace(items_.begin() + i, item);
}

bool TEvalList::Delete(int32_t i) {
  if (i < 0 || i >= Count()) return false;
  // Erasing the entry also deletes the item, so pointers to it obtained earlier must not be used
  // again.
  items_.erase(items_.begin() + i);
  return true;
}

void TEvalList::Clear() {
  items_.clear();
  // Asks for the storage to be given up as well, since clear() alone keeps the capacity.
  items_.shrink_to_fit();
}

// ---- TEvalFunction ----

TEvalFunction::TEvalFunction(std::string_view name, int32_t paramcount, TEvaluator* owner, method_t method)
    : paramcount_(paramcount), owner_(owner), method_(method) {
  SetName(name);
}

TEvalFunction::TEvalFunction(std::string_view name, int32_t paramcount, proc_t proc)
    : paramcount_(paramcount), proc_(proc) {
  SetName(name);
}

// Names are stored in upper case because the lookup compares them exactly.
void TEvalFunction::SetName(std::string_view name) { name_ = UpperCaseAscii(name); }

std::string TEvalFunction::Value(const TDStringList& args) const {
  if (!method_ && !proc_) I_Error("TEvalFunction.Value(): No function assigned for %s()", name_);
  std::string result;
  // A negative count accepts any number of arguments, as MIN and MAX need. Otherwise a mismatch is
  // warned of and yields an empty text without calling the function.
  if (paramcount_ >= 0 && paramcount_ != args.Count()) {
    I_Warning("TEvalFunction.Value(): Wrong number of parameters in function %s\r\n", name_);
    return result;
  }
  // A method runs on the stored owner, which therefore has to outlive this object; a free function
  // needs none.
  if (method_) (owner_->*method_)(args, result);
  else proc_(args, result);
  return result;
}

// The temporary list lives until Value has returned, so passing a reference to it is valid.
std::string TEvalFunction::ValueFromText(std::string_view args) const { return Value(*SC_SplitEvalParams(args)); }

// ---- TEvalNode ----

TEvalNode* TEvalNode::AddChild() {
  // The parent's list takes ownership of the child, and the caller gets a borrowed pointer to fill
  // in.
  auto* child = new TEvalNode;
  Add(child);
  return child;
}

// ---- text helpers ----

bool SC_IsValidFunctionName(std::string_view name) {
  // A name starts with a letter or underscore, and digits may follow from the second character on.
  // ProcessExpression uses the same first-character test to tell a name from a number or a string.
  if (name.empty() || !(IsLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name)
    if (!(IsLetter(c) || IsDigitChar(c) || c == '_')) return false;
  return true;
}

// Replaces a word only where its neighbours set it apart, so the OR inside FLOOR is left alone.
// The word must not be empty, or the search would not advance.
std::string SC_ReplaceWord(std::string_view text, std::string_view word, std::string_view replacement) {
  if (text == word) return std::string(replacement);
  std::string out;
  std::string_view rest = text;
  for (;;) {
    const size_t p = rest.find(word);
    if (p == std::string_view::npos) break;
    const size_t end = p + word.size();
    // A zero stands for no neighbour at the start or end of what is left of the text.
    const char before = p > 0 ? rest[p - 1] : 0;
    const char after = end < rest.size() ? rest[end] : 0;
    // The neighbours are tested as pairs: blanks on both sides, a blank on one side and the edge
    // of the text on the other, or brackets on both sides. "(A)AND(B)" matches through its ")" and
    // "(".
    const bool delimited = (p == 0 && after == ' ') || (end == rest.size() && before == ' ') ||
                           (before == '(' && after == ')') || (before == ')' && after == '(') ||
                           (before == ' ' && after == ' ');
    if (!delimited) {
      out.append(rest.substr(0, end));
      rest.remove_prefix(end);
      continue;
    }
    out.append(rest.substr(0, p));
    out.append(replacement);
    if (end < rest.size()) {
      // The delimiter after the word is copied and skipped too. A word right behind it then starts
      // the remaining text, so both words of "NOT NOT X" are replaced.
      out.push_back(after);
      rest.remove_prefix(end + 1);
    } else {
      rest.remove_prefix(end);
    }
  }
  out.append(rest);
  return out;
}

std::string SC_ReplaceSymbol(std::string_view text, std::string_view symbol, std::string_view replacement) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '"') quoted = !quoted;
    // Symbols between quotes are kept as text. Near the end substr returns a shorter piece, which
    // cannot match. The symbol must not be empty, since the index would then stand still.
    if (!quoted && text.substr(i, symbol.size()) == symbol) {
      out.append(replacement);
      i += symbol.size();
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// Returns the position of the last match, counted from 1, or -1. Taking the last one makes equal
// operators group from the left: "8-3-2" gives 4 and is split into "8-3" and "2".
int32_t SC_FindTopLevelOperator(std::string_view text, std::string_view set) {
  TScanState scan;
  int32_t found = -1;
  for (size_t i = 0; i < text.size(); i++)
    if (scan.Step(text[i]) && set.find(text[i]) != std::string_view::npos) found = static_cast<int32_t>(i) + 1;
  return found;
}

std::string SC_NextParam(std::string& text) {
  int32_t depth = 0;
  bool quoted = false;
  // Commas within brackets or quotes do not separate: "1,(2,3),4" yields "1" and leaves "(2,3),4".
  // The scan stops before the last character, so a comma at the very end stays part of the piece.
  // Each call on a non-empty text shortens it, which ends the callers' loops.
  for (size_t i = 0; i + 1 < text.size(); i++) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    else if (c == '(') depth++;
    else if (c == ')') depth--;
    else if (c == ',' && depth == 0 && !quoted) {
      std::string piece = text.substr(0, i);
      text.erase(0, i + 1);
      return piece;
    }
  }
  std::string piece = std::move(text);
  text.clear();
  return piece;
}

std::unique_ptr<TDStringList> SC_SplitEvalParams(std::string_view text) {
  auto list = std::make_unique<TDStringList>();
  std::string rest(text);
  while (!rest.empty()) {
    const std::string piece = SC_NextParam(rest);
    // Empty pieces are dropped, so "1,,2" counts as two parameters when the function checks their
    // number.
    if (!piece.empty()) list->Add(piece);
  }
  return list;
}

// Removes the first and last character whatever they are, which serves for quotes as well as for
// brackets. Callers make sure that the right characters are there.
std::string SC_InnerText(std::string_view t) {
  return t.size() >= 2 ? std::string(t.substr(1, t.size() - 2)) : std::string();
}

// Results are narrowed to a single before they become text, so a whole number above 2^24 may
// change: 16777217 is rounded to 16777216.
std::string SC_EvalNumberText(long double x) { return FloatToText(static_cast<float>(x)); }

// ---- TEvaluator ----

TEvaluator::TEvaluator() {
  // A parameter count of -1 means any number. IF and IFF share a method, as do TRUNC and INT. The
  // rows need no order, since Register sorts them in.
  const struct {
    const char* name;
    int32_t params;
    TEvalFunction::method_t method;
  } builtins[] = {
      {"STRCAT", 2, &TEvaluator::PF_strcat}, {"STRLEN", 1, &TEvaluator::PF_strlen},
      {"STRINS", 3, &TEvaluator::PF_strins}, {"STRDEF", 3, &TEvaluator::PF_strdef},
      {"STRPOS", 2, &TEvaluator::PF_strpos}, {"IF", 3, &TEvaluator::PF_if},
      {"IFF", 3, &TEvaluator::PF_if},        {"VAL", 1, &TEvaluator::PF_val},
      {"ABS", 1, &TEvaluator::PF_abs},       {"MIN", -1, &TEvaluator::PF_min},
      {"MAX", -1, &TEvaluator::PF_max},      {"EXP", 1, &TEvaluator::PF_exp},
      {"LOG", 1, &TEvaluator::PF_log},       {"LOG10", 1, &TEvaluator::PF_log10},
      {"LOG2", 1, &TEvaluator::PF_log2},     {"CEIL", 1, &TEvaluator::PF_ceil},
      {"FLOOR", 1, &TEvaluator::PF_floor},   {"ROUND", 1, &TEvaluator::PF_round},
      {"TRUNC", 1, &TEvaluator::PF_trunc},   {"INT", 1, &TEvaluator::PF_trunc},
      {"SQR", 1, &TEvaluator::PF_sqr},       {"SQRT", 1, &TEvaluator::PF_sqrt},
      {"FRAC", 1, &TEvaluator::PF_frac},     {"POWER", 2, &TEvaluator::PF_power},
      {"SIN", 1, &TEvaluator::PF_sin},       {"COS", 1, &TEvaluator::PF_cos},
      {"TAN", 1, &TEvaluator::PF_tan},       {"ASIN", 1, &TEvaluator::PF_asin},
      {"ACOS", 1, &TEvaluator::PF_acos},     {"ATAN", 1, &TEvaluator::PF_atan},
      {"SINH", 1, &TEvaluator::PF_sinh},     {"COSH", 1, &TEvaluator::PF_cosh},
      {"TANH", 1, &TEvaluator::PF_tanh},     {"ATAN2", 2, &TEvaluator::PF_atan2},
      {"VECTORANGLE", 2, &TEvaluator::PF_vectorangle},
  };
  // Built-ins go through the non-virtual path: a derived evaluator is not
  // constructed yet and sees only its own registrations.
  for (const auto& b : builtins) Register(b.name, new TEvalFunction(b.name, b.params, this, b.method));
}

TEvaluator::~TEvaluator() {
  // The tree goes first because its nodes hold pointers to the functions that Clear deletes.
  FreeTree();
  Clear();
}

// Takes ownership of the function on each path, deleting it before an error is raised. The
// duplicate check must come before FindInsertIndex, which assumes that the name is new.
void TEvaluator::Register(std::string_view name, TEvalFunction* function) {
  const std::string upper = UpperCaseAscii(name);
  if (!SC_IsValidFunctionName(upper)) {
    delete function;
    I_Error("TEvaluator.AddFunc(): Invalid function name \"%s\"", upper);
  }
  if (FindFunction(upper)) {
    delete function;
    I_Error("TEvaluator.AddFunc(): Function name \"%s\" already used", upper);
  }
  Insert(FindInsertIndex(upper), function);
}

void TEvaluator::AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::method_t method) {
  Register(name, new TEvalFunction(name, paramcount, this, method));
}

void TEvaluator::AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::proc_t proc) {
  Register(name, new TEvalFunction(name, paramcount, proc));
}

// The name must be in upper case already. The search narrows to two neighbouring entries and
// compares both at the end, since the loop itself may skip the ends of the list.
const TEvalFunction* TEvaluator::FindFunction(std::string_view name) const {
  if (Count() == 0) return nullptr;
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    const int cmp = name.compare(Function(mid)->Name());
    if (cmp == 0) return Function(mid);
    if (cmp < 0) hi = mid;
    else lo = mid;
  }
  if (Function(lo)->Name() == name) return Function(lo);
  if (Function(hi)->Name() == name) return Function(hi);
  return nullptr;
}

int32_t TEvaluator::FindInsertIndex(std::string_view name) const {
  // Names before the first or after the last entry are settled here, so the loop can assume that
  // the name lies strictly between lo and hi.
  if (Count() == 0 || name < std::string_view(Function(0)->Name())) return 0;
  if (name > std::string_view(Function(Count() - 1)->Name())) return Count();
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (name < std::string_view(Function(mid)->Name())) hi = mid;
    else lo = mid;
  }
  // Once lo and hi are neighbours the new name belongs at hi. With ABS, IF and MIN in the list,
  // COS compares below IF at index 1 and is inserted there.
  return hi;
}

std::string TEvaluator::ValidateExpression(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  int32_t depth = 0;
  bool quoted = false;
  static const TCharSet kAllowed("_ \"(),.!&*+-/<=>^|");
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    // Quoted text is copied as it is, in its own case and with characters that would be refused
    // outside.
    if (quoted || c == '"') {
      out.push_back(c);
      continue;
    }
    if (c == '(') depth++;
    else if (c == ')') depth--;
    if (IsLetter(c) || IsDigitChar(c) || kAllowed.Has(c)) {
      out.push_back(UpperChar(c));
      continue;
    }
    I_Warning("TEvaluator.ValidateExpression(): Illegal character %s while validating \"%s\"\r\n",
              std::string(1, c), out);
    // An illegal character becomes an underscore and the text is still parsed; the warning shows
    // what had been accepted up to that point.
    out.push_back('_');
  }
  if (depth != 0) I_Warning("TEvaluator.ValidateExpression(): Wrong number of brackets \"%s\"\r\n", out);
  // The words are replaced while the blanks are still there, because SC_ReplaceWord needs them as
  // delimiters.
  out = SC_ReplaceWord(out, "AND", "&");
  out = SC_ReplaceWord(out, "XOR", "^");
  out = SC_ReplaceWord(out, "OR", "|");
  // NOT becomes an exclusive or with TRUE, which OP_XOR handles for both kinds of value: TRUE
  // turns into FALSE, and 5 turns into -6, its bitwise complement.
  out = SC_ReplaceWord(out, "NOT", "TRUE^");
  out = SC_ReplaceSymbol(out, "<>", "!");
  out = SC_ReplaceSymbol(out, "!=", "!");
  out = SC_ReplaceSymbol(out, "==", "=");
  std::string packed;
  quoted = false;
  for (char c : out) {
    if (c == '"') quoted = !quoted;
    // Blanks outside strings go last, so the parser does not have to deal with them.
    if (quoted || c != ' ') packed.push_back(c);
  }
  return packed;
}

void TEvaluator::Parse(std::string_view text) {
  exprtext_ = ValidateExpression(text);
  BuildTree();
}

void TEvaluator::BuildTree() {
  // The previous tree is released first, so nodes from an earlier expression are not valid after
  // this.
  FreeTree();
  root_ = std::make_unique<TEvalNode>();
  ProcessExpression(exprtext_, root_.get(), 0);
}

void TEvaluator::ProcessExpression(std::string text, TEvalNode* node, int32_t depth) {
  if (text.empty()) return;
  if (depth > kMaxParseDepth) {
    I_Warning("TEvaluator.ProcessExpression(): Expression too deep \"%s\"\r\n", text);
    return;
  }
  // Enclosing brackets are removed only if no operator stands outside brackets: "((1+2))" becomes
  // "1+2", while "(1)+(2)" keeps its brackets.
  while (!text.empty() && SC_FindTopLevelOperator(text, kOperators) < 0 && text.front() == '(' &&
         text.back() == ')')
    text = SC_InnerText(text);
  if (text.empty()) return;

  // The group tried first binds loosest, because it is split off at the top of the tree. The order
  // is sums, then comparisons and logic, then products, so "1+2=3" groups as 1+(2=3) and a sum to
  // be compared needs brackets.
  int32_t split = SC_FindTopLevelOperator(text, "+-");
  // A sign in front gets a 0 to its left, so "-5" is worked out as "0-5" and needs no unary
  // operator.
  if (split == 1) {
    text.insert(0, "0");
    split = 2;
  }
  if (split < 0) split = SC_FindTopLevelOperator(text, "!&<=>^|");
  if (split < 0) split = SC_FindTopLevelOperator(text, "*/");
  if (split > 0) {
    // An operator at the end leaves its right operand empty. This is only warned of, and the right
    // child stays a blank node.
    if (split == static_cast<int32_t>(text.size()))
      I_Warning("TEvaluator.ProcessExpression(): Invalid expression \"%s\"\r\n", text);
    node->Op = text[split - 1];
    // Child 0 is the left operand and child 1 the right one; EvaluateNode depends on this order.
    ProcessExpression(text.substr(0, split - 1), node->AddChild(), depth + 1);
    ProcessExpression(text.substr(split), node->AddChild(), depth + 1);
    return;
  }

  if (IsLetter(text[0]) || text[0] == '_') {
    const size_t open = text.find('(');
    const std::string name = text.substr(0, open);
    std::string args;
    if (open != std::string::npos && text.size() >= open + 2) args = text.substr(open + 1, text.size() - open - 2);
    // TRUE, FALSE and INF without arguments are constants and fall through to a leaf. Any other
    // bare name is a call without arguments.
    if (!args.empty() || (name != "TRUE" && name != "FALSE" && name != "INF")) {
      node->IsCall = true;
      // An unknown name leaves a null pointer. The node remains a call, which later evaluates to
      // an empty text.
      node->Function = FindFunction(name);
      if (!node->Function) I_Warning("TEvaluator.ProcessExpression(): Unknown function \"%s\"\r\n", name);
      while (!args.empty()) ProcessExpression(SC_NextParam(args), node->AddChild(), depth + 1);
      return;
    }
  }
  // What is left is a leaf: a number, a quoted string or one of the constants, kept as text.
  node->Text = std::move(text);
}

std::string TEvaluator::EvaluateNode(const TEvalNode* node) {
  std::string result = node->Text;
  if (node->Op != 0) {
    // The right operand is evaluated before the left one, which matters for registered functions
    // with side effects.
    const std::string r = EvaluateNode(node->Child(1));
    const std::string l = EvaluateNode(node->Child(0));
    switch (node->Op) {
      case '+': OP_Add(l, r, result); break;
      case '-': OP_Subtract(l, r, result); break;
      case '*': OP_Multiply(l, r, result); break;
      case '/': OP_Divide(l, r, result); break;
      case '&': OP_And(l, r, result); break;
      case '|': OP_OR(l, r, result); break;
      case '^': OP_XOR(l, r, result); break;
      case '=': OP_Equal(l, r, result); break;
      case '!': OP_NotEqual(l, r, result); break;
      case '<': OP_Less(l, r, result); break;
      case '>': OP_Greater(l, r, result); break;
      default: break;
    }
  } else if (node->IsCall) {
    if (!node->Function) return std::string();
    // The argument values are joined with commas and split again by ValueFromText: MAX(1+1,3)
    // passes "2,3". An argument that evaluates to an empty text is therefore lost from the count.
    std::string args;
    for (int32_t i = 0; i < node->Count(); i++) {
      if (i > 0) args.push_back(',');
      args += EvaluateNode(node->Child(i));
    }
    result = node->Function->ValueFromText(args);
  }
  return result;
}

// Parses afresh on each call, replacing the stored tree, which then stays until the next parse.
std::string TEvaluator::Evaluate(std::string_view text) {
  Parse(text);
  return EvaluateNode(root_.get());
}

// ---- operators ----

namespace {

struct TOperands {
  bool numeric;
  long double l, r;
};

// Both number texts: the left one rounded to a single, the right one kept.
TOperands Numbers(const std::string& l, const std::string& r) {
  // If either text is not a number, both values are placeholders and only the numeric flag counts.
  if (!IsFloatText(l) || !IsFloatText(r)) return {false, 0, 0};
  return {true, static_cast<float>(TextToFloat(l)), TextToFloat(r)};
}

void Incompatible(std::string_view op, const std::string& l, const std::string& r) {
  I_Warning("TEvaluator.%s(): Incompatible types (\"%s\", \"%s)\r\n", op, l, r);
}

using TBitOp = int32_t (*)(int32_t, int32_t);
using TBoolOp = bool (*)(bool, bool);

// The logic operators: two booleans, else two numbers bitwise.
bool Logic(const std::string& l, const std::string& r, TBoolOp logical, TBitOp bitwise, std::string& result) {
  // Booleans are handled only as a pair. A boolean with a number returns false, so that the caller
  // decides: OP_And and OP_OR warn, while OP_XOR has a rule of its own.
  if (IsBooleanText(l) && IsBooleanText(r)) {
    result = BoolToText(logical(IsTrueText(l), IsTrueText(r)));
    return true;
  }
  const TOperands n = Numbers(l, r);
  if (!n.numeric) return false;
  // Both numbers are rounded to integers and cut to 32 bits before the operation: 5 and 3 give 1
  // for "&" and 7 for "|".
  result = IntToText(bitwise(RoundedLow32(n.l), RoundedLow32(n.r)));
  return true;
}

}  // namespace

// INF on either side absorbs the other operand, whatever its text. With incompatible operands
// result is left as the caller passed it; the same goes for the other operators that warn.
void TEvaluator::OP_Add(const std::string& l, const std::string& r, std::string& result) {
  const TOperands n = Numbers(l, r);
  if (n.numeric) result = SC_EvalNumberText(n.l + n.r);
  else if (l == "INF" || r == "INF") result = "INF";
  else Incompatible("OP_Add", l, r);
}

void TEvaluator::OP_Subtract(const std::string& l, const std::string& r, std::string& result) {
  const TOperands n = Numbers(l, r);
  if (n.numeric) result = SC_EvalNumberText(n.l - n.r);
  else if (l == "INF") result = r == "INF" ? "0" : "INF";
  else Incompatible("OP_Subtract", l, r);
}

void TEvaluator::OP_Multiply(const std::string& l, const std::string& r, std::string& result) {
  const TOperands n = Numbers(l, r);
  if (n.numeric) result = SC_EvalNumberText(n.l * n.r);
  else if (l == "INF" || r == "INF") result = "INF";
  else Incompatible("OP_Multiply", l, r);
}

void TEvaluator::OP_Divide(const std::string& l, const std::string& r, std::string& result) {
  const TOperands n = Numbers(l, r);
  if (n.numeric) result = SC_EvalNumberText(n.l / n.r);
  else if (l == "INF" && r == "INF") result = "1";
  else if (l == "INF") result = "INF";
  else if (r == "INF") result = "0";
  else Incompatible("OP_Divide", l, r);
}

void TEvaluator::OP_And(const std::string& l, const std::string& r, std::string& result) {
  if (!Logic(
          l, r, [](bool a, bool b) { return a && b; }, [](int32_t a, int32_t b) { return a & b; }, result))
    Incompatible("OP_And", l, r);
}

void TEvaluator::OP_OR(const std::string& l, const std::string& r, std::string& result) {
  if (!Logic(
          l, r, [](bool a, bool b) { return a || b; }, [](int32_t a, int32_t b) { return a | b; }, result))
    Incompatible("OP_OR", l, r);
}

void TEvaluator::OP_XOR(const std::string& l, const std::string& r, std::string& result) {
  if (Logic(
          l, r, [](bool a, bool b) { return a != b; }, [](int32_t a, int32_t b) { return a ^ b; }, result))
    return;
  // A boolean with a number: TRUE complements it, FALSE leaves it.
  const bool lbool = IsBooleanText(l) && IsFloatText(r);
  // At most one of the two flags can hold, since the other operand must then be a number.
  const bool rbool = IsBooleanText(r) && IsFloatText(l);
  if (!lbool && !rbool) {
    Incompatible("OP_XOR", l, r);
    return;
  }
  const std::string& flag = lbool ? l : r;
  const std::string& number = lbool ? r : l;
  long double x = TextToFloat(number);
  // A number on the left is rounded to a single, as Numbers does it, while one on the right keeps
  // its precision.
  if (rbool) x = static_cast<float>(x);
  const int32_t v = RoundedLow32(x);
  // "TRUE^5" gives -6, the complement of 5, and "FALSE^5" gives 5.
  result = IntToText(IsTrueText(flag) ? ~v : v);
}

void TEvaluator::OP_Equal(const std::string& l, const std::string& r, std::string& result) {
  // Compares the texts and not the values, so "1.0=1" is false as long as both sides are plain
  // constants.
  result = BoolToText(l == r);
}

void TEvaluator::OP_NotEqual(const std::string& l, const std::string& r, std::string& result) {
  result = BoolToText(l != r);
}

void TEvaluator::OP_Less(const std::string& l, const std::string& r, std::string& result) {
  const TOperands n = Numbers(l, r);
  // Numbers are compared by value, so 9 is less than 10. If either side is not a number, the texts
  // are compared character by character, and "10" would come before "9A".
  result = BoolToText(n.numeric ? n.l < n.r : l < r);
}

void TEvaluator::OP_Greater(const std::string& l, const std::string& r, std::string& result) {
  const TOperands n = Numbers(l, r);
  result = BoolToText(n.numeric ? n.l > n.r : l > r);
}
