// The root of the engine's own objects, and the boxed values stored as the
// objects of string-list entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TObject {
 public:
  virtual ~TObject() = default;
};

class TString : public TObject {
 public:
  explicit TString(std::string_view v) : value(v) {}
  std::string value;
};

class TInteger : public TObject {
 public:
  explicit TInteger(int32_t v) : value(v) {}
  int32_t value;
};

class TFloat : public TObject {
 public:
  explicit TFloat(float v) : value(v) {}
  float value;
};
