// The parameter list of a state: the texts written in parentheses after its
// action's name, read by the action as integers, floats, 16.16 values,
// booleans or texts. This body holds constants only; the definition layer
// derives lists whose entries read variables, ranges and expressions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/d_types.h"

struct mobj_t;

class TCustomParamList {
 public:
  // "(5, -3, 1.5, \"Hello\", Missile2)": one enclosing pair of parentheses
  // dropped, split at commas outside quotes and parentheses, each piece
  // trimmed, empty pieces dropped.
  explicit TCustomParamList(std::string_view text);
  virtual ~TCustomParamList() = default;
  TCustomParamList(const TCustomParamList&) = delete;
  TCustomParamList& operator=(const TCustomParamList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The text the list was built from, as written.
  const std::string& SourceText() const { return sourcetext_; }
  // The object the next reads evaluate for; P_SetMobjState sets it.
  mobj_t* Actor() const { return actor_; }
  void SetActor(mobj_t* actor) { actor_ = actor; }

  // Every getter answers 0, 0.0, "" or false outside 0..Count()-1, and the
  // setters then do nothing.
  virtual bool IsComputed(int32_t index) const;
  virtual int32_t IntVal(int32_t index);
  // Also marks the entry computed: a resolved name is kept.
  virtual void SetIntVal(int32_t index, int32_t value);
  virtual float FloatVal(int32_t index);
  virtual void SetFloatVal(int32_t index, float value);
  virtual fixed_t FixedVal(int32_t index);
  // The text without its quotes, upper-cased, is "TRUE".
  virtual bool BoolVal(int32_t index);
  virtual std::string StrVal(int32_t index);
  virtual std::string EvaluatedStrVal(int32_t index);

 protected:
  struct entry_t {
    std::string text;  // without the quotes of a quoted string
    int32_t intvalue = 0;
    float floatvalue = 0.0f;
    fixed_t fixedvalue = 0;
    bool computed = false;
  };
  TCustomParamList() = default;
  // A constant entry: an integer text is computed at once.
  void AddConstant(std::string_view text);
  bool Valid(int32_t index) const { return index >= 0 && index < Count(); }
  std::vector<entry_t> items_;
  std::string sourcetext_;

 private:
  mobj_t* actor_ = nullptr;
};
