// Warnings about damaged input are expected: the fuzz targets print nothing.
#pragma once

#include <string>

namespace fuzzquiet {

inline void Discard(const std::string&) {}

}  // namespace fuzzquiet
