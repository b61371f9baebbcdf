// infogen <states.txt> <mobjtypes.txt> <states.cpp> <mobjtypes.cpp> <bindings.cpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "infogen.h"

namespace {

bool ReadText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Binary mode and assign give exactly the file's bytes, which the comparison in WriteText
  // depends on.
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Unchanged outputs keep their time, so the world library is not rebuilt.
bool WriteText(const char* path, const std::string& text) {
  std::string old;
  // An output that does not exist yet fails the read and falls through to the write.
  if (ReadText(path, old) && old == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: infogen states.txt mobjtypes.txt states.cpp mobjtypes.cpp bindings.cpp\n");
    return 2;
  }
  std::string states, types;
  for (int i : {1, 2}) {
    if (!ReadText(argv[i], i == 1 ? states : types)) {
      std::fprintf(stderr, "%s: cannot read\n", argv[i]);
      return 1;
    }
  }
  // The sources are only views, so states and types must live until the call returns; the paths
  // serve as names in messages.
  const infogen_result_t result = InfoGen_Generate({argv[1], states}, {argv[2], types});
  // Stopping here, before any output is opened, leaves the earlier files as they were.
  if (!result.error.empty()) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return 1;
  }
  // Same order as argv[3] to argv[5].
  const std::string* outputs[] = {&result.states, &result.types, &result.bindings};
  for (int i = 0; i < 3; i++) {
    if (!WriteText(argv[3 + i], *outputs[i])) {
      std::fprintf(stderr, "%s: cannot write\n", argv[3 + i]);
      return 1;
    }
  }
  return 0;
}
