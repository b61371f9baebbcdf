// The host generator of the built-in tables: it reads the readable state and
// type files and writes the C++ rows the world library is built from.
#pragma once

#include <string>
#include <string_view>

struct infogen_source_t {
  std::string_view name;  // for the messages: "<name>:<line>: <text>"
  std::string_view text;
};

struct infogen_result_t {
  std::string error;  // empty on success
  std::string states;
  std::string types;
  std::string bindings;
};

infogen_result_t InfoGen_Generate(const infogen_source_t& states, const infogen_source_t& types);
