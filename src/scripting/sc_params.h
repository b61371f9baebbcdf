// The full parameter list of a state's action: constants converted once, and
// variables, custom parameters, random ranges and expressions read at every
// access.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/info_params.h"

enum paramkind_t : int32_t {
  PK_CONSTANT,
  PK_MAPSTR,
  PK_MAPINT,
  PK_MAPFLOAT,
  PK_WORLDSTR,
  PK_WORLDINT,
  PK_WORLDFLOAT,
  PK_CUSTOMPARAM,
  PK_TARGETCUSTOMPARAM,
  PK_RANDOM,
  PK_FLOATRANDOM,
  PK_EXPRESSION,
  PK_MASTERCUSTOMPARAM,
  PK_TRACERCUSTOMPARAM,
  PK_EVAL,
};

class TActionParamList : public TCustomParamList {
 public:
  explicit TActionParamList(std::string_view text);

  bool IsComputed(int32_t index) const override;
  int32_t IntVal(int32_t index) override;
  // A constant becomes computed; other kinds only keep the value.
  void SetIntVal(int32_t index, int32_t value) override;
  float FloatVal(int32_t index) override;
  void SetFloatVal(int32_t index, float value) override;
  fixed_t FixedVal(int32_t index) override;
  // The text evaluated for the actor, without its quotes, is TRUE.
  bool BoolVal(int32_t index) override;
  // Unevaluated for an expression.
  std::string StrVal(int32_t index) override;
  std::string EvaluatedStrVal(int32_t index) override;

  // Appends one entry: a head word of its kind picks the bounds or the name
  // out of the text; an unmatched kind becomes an expression.
  void Add(paramkind_t kind, std::string_view text);
  paramkind_t Kind(int32_t index) const { return Valid(index) ? extra_[index].kind : PK_CONSTANT; }

 private:
  // What the base entry does not hold.
  struct extra_t {
    paramkind_t kind = PK_CONSTANT;
    int32_t randommin = 0, randommax = 0;
    float floatrandommin = 0.0f, floatrandommax = 0.0f;
  };
  // One access: the value of a non-constant entry in every form.
  struct value_t {
    int32_t i = 0;
    float f = 0.0f;
    fixed_t fixed = 0;
    std::string str;
    std::string evaluated;
  };
  value_t Read(int32_t index, bool needtext);
  void AddPiece(const std::string& piece);
  std::vector<extra_t> extra_;
};


