/*
 * Classifies, trims and changes case byte by byte over plain ASCII ranges, so bytes above 127,
 * such as those of UTF-8 letters, pass unchanged.
 */
#include "scripting/lang/pl_text.h"

bool PL_IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string PL_UpperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string PL_LowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Like Pascal's Trim: every control character and blank at both ends.
std::string PL_Trim(const std::string& s) {
  // The unsigned compare below keeps bytes above 127 from counting as blanks where char is signed.
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}
