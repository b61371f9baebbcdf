// The text expression evaluator of action parameters: every value is a text,
// read as a number only where an operator or a function needs one. Each
// evaluation validates, rewrites, parses and walks the expression anew.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stringlist.h"

// An item a TEvalList owns.
class TEvalItem {
 public:
  virtual ~TEvalItem() = default;
};

// An ordered list of owned items.
class TEvalList : public TEvalItem {
 public:
  TEvalList() = default;
  TEvalList(const TEvalList&) = delete;
  TEvalList& operator=(const TEvalList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Nil outside 0..Count()-1.
  virtual TEvalItem* Get(int32_t i) const;
  // Unchecked; the old item is freed.
  virtual void Put(int32_t i, TEvalItem* item);
  virtual int32_t Add(TEvalItem* item);
  virtual int32_t IndexOf(const TEvalItem* item) const;
  // Fatal outside 0..Count(); later items move up.
  void Insert(int32_t i, TEvalItem* item);
  bool Delete(int32_t i);
  void Clear();

 protected:
  // Capacity 8 from below 8, 32 from below 32, then +32 below 128, else +64.
  virtual void Grow();

 private:
  std::vector<std::unique_ptr<TEvalItem>> items_;
};

class TEvaluator;

// One function: a method of the evaluator that registered it, or a plain
// procedure. ParamCount -1 takes any number of arguments.
class TEvalFunction : public TEvalItem {
 public:
  using method_t = void (TEvaluator::*)(const TDStringList& args, std::string& result);
  using proc_t = void (*)(const TDStringList& args, std::string& result);

  TEvalFunction(std::string_view name, int32_t paramcount, TEvaluator* owner, method_t method);
  TEvalFunction(std::string_view name, int32_t paramcount, proc_t proc);

  const std::string& Name() const { return name_; }
  int32_t ParamCount() const { return paramcount_; }
  void SetName(std::string_view name);
  // The count check, then the call; a wrong count warns and gives "".
  std::string Value(const TDStringList& args) const;
  // The arguments joined by commas, cut again with empty pieces dropped.
  std::string ValueFromText(std::string_view args) const;

 private:
  std::string name_;
  int32_t paramcount_;
  TEvaluator* owner_ = nullptr;
  method_t method_ = nullptr;
  proc_t proc_ = nullptr;
};

// A node of the tree: an operator with two children, a call whose children are
// its arguments, or a leaf text.
class TEvalNode : public TEvalList {
 public:
  char Op = 0;
  std::string Text;
  const TEvalFunction* Function = nullptr;  // not owned
  bool IsCall = false;

  TEvalNode* AddChild();
  TEvalNode* Child(int32_t i) const { return static_cast<TEvalNode*>(Get(i)); }
};

class TEvaluator : public TEvalList {
 public:
  // Registers the 35 built-in functions.
  TEvaluator();
  ~TEvaluator() override;

  // Fatal for an invalid or a repeated name; keeps the list sorted by name.
  virtual void AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::method_t method);
  virtual void AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::proc_t proc);
  // Binary search; names compare byte by byte, so pass them upper-cased.
  const TEvalFunction* FindFunction(std::string_view name) const;
  int32_t FindInsertIndex(std::string_view name) const;

  std::string Evaluate(std::string_view text);
  std::string ValidateExpression(std::string_view text) const;
  void Parse(std::string_view text);
  const std::string& ExprText() const { return exprtext_; }
  const TEvalNode* Root() const { return root_.get(); }

 protected:
  std::string EvaluateNode(const TEvalNode* node);
  void FreeTree() { root_.reset(); }
  const TEvalFunction* Function(int32_t i) const { return static_cast<const TEvalFunction*>(Get(i)); }

 private:
  void BuildTree();
  void ProcessExpression(std::string text, TEvalNode* node, int32_t depth);
  void Register(std::string_view name, TEvalFunction* function);

  // The operators.
  void OP_Add(const std::string& l, const std::string& r, std::string& result);
  void OP_Subtract(const std::string& l, const std::string& r, std::string& result);
  void OP_Multiply(const std::string& l, const std::string& r, std::string& result);
  void OP_Divide(const std::string& l, const std::string& r, std::string& result);
  void OP_And(const std::string& l, const std::string& r, std::string& result);
  void OP_OR(const std::string& l, const std::string& r, std::string& result);
  void OP_XOR(const std::string& l, const std::string& r, std::string& result);
  void OP_Equal(const std::string& l, const std::string& r, std::string& result);
  void OP_NotEqual(const std::string& l, const std::string& r, std::string& result);
  void OP_Less(const std::string& l, const std::string& r, std::string& result);
  void OP_Greater(const std::string& l, const std::string& r, std::string& result);

  // The built-in functions.
  void PF_strcat(const TDStringList& a, std::string& result);
  void PF_strlen(const TDStringList& a, std::string& result);
  void PF_strins(const TDStringList& a, std::string& result);
  void PF_strdef(const TDStringList& a, std::string& result);
  void PF_strpos(const TDStringList& a, std::string& result);
  void PF_if(const TDStringList& a, std::string& result);
  void PF_val(const TDStringList& a, std::string& result);
  void PF_abs(const TDStringList& a, std::string& result);
  void PF_min(const TDStringList& a, std::string& result);
  void PF_max(const TDStringList& a, std::string& result);
  void PF_exp(const TDStringList& a, std::string& result);
  void PF_log(const TDStringList& a, std::string& result);
  void PF_log10(const TDStringList& a, std::string& result);
  void PF_log2(const TDStringList& a, std::string& result);
  void PF_ceil(const TDStringList& a, std::string& result);
  void PF_floor(const TDStringList& a, std::string& result);
  void PF_round(const TDStringList& a, std::string& result);
  void PF_trunc(const TDStringList& a, std::string& result);
  void PF_sqr(const TDStringList& a, std::string& result);
  void PF_sqrt(const TDStringList& a, std::string& result);
  void PF_frac(const TDStringList& a, std::string& result);
  void PF_power(const TDStringList& a, std::string& result);
  void PF_sin(const TDStringList& a, std::string& result);
  void PF_cos(const TDStringList& a, std::string& result);
  void PF_tan(const TDStringList& a, std::string& result);
  void PF_asin(const TDStringList& a, std::string& result);
  void PF_acos(const TDStringList& a, std::string& result);
  void PF_atan(const TDStringList& a, std::string& result);
  void PF_sinh(const TDStringList& a, std::string& result);
  void PF_cosh(const TDStringList& a, std::string& result);
  void PF_tanh(const TDStringList& a, std::string& result);
  void PF_atan2(const TDStringList& a, std::string& result);
  void PF_vectorangle(const TDStringList& a, std::string& result);

  std::unique_ptr<TEvalNode> root_;
  std::string exprtext_;
};

// Non-empty; a letter or '_' first, then letters, digits and '_'.
bool SC_IsValidFunctionName(std::string_view name);
// Replaces the keyword where blanks or brackets delimit it (strings included).
std::string SC_ReplaceWord(std::string_view text, std::string_view word, std::string_view replacement);
// Every occurrence outside double-quoted strings.
std::string SC_ReplaceSymbol(std::string_view text, std::string_view symbol, std::string_view replacement);
// 1-based position of the rightmost character of the set at depth 0 outside
// strings, or -1.
int32_t SC_FindTopLevelOperator(std::string_view text, std::string_view set);
// Cuts the text before the first comma at depth 0 off `text`; the last
// character is never taken as the comma.
std::string SC_NextParam(std::string& text);
std::unique_ptr<TDStringList> SC_SplitEvalParams(std::string_view text);

// The text without its first and its last character.
std::string SC_InnerText(std::string_view text);
// A computed number as the evaluator writes it: rounded to a single, then the
// single's exact value in 15 digits.
std::string SC_EvalNumberText(long double x);
