// Helpers shared by every test program.
#pragma once

#include <stdexcept>
#include <string>
#include <tuple>

// Every I_Error in a test throws this instead of ending the process.
struct TFatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Collects everything printed through ConsolePrint while it lives.
class TCapturePrint {
 public:
  TCapturePrint();
  ~TCapturePrint();
  const std::string& Text() const;
  void Clear();

 private:
  void* previous_;
};

// A fresh empty folder under the system's temporary folder, removed afterwards.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Gives the variables back the values they had when it was made.
template <class... T>
class TKeep {
 public:
  explicit TKeep(T&... variables) : variables_(variables...), values_(variables...) {}
  ~TKeep() { variables_ = values_; }
  TKeep(const TKeep&) = delete;
  TKeep& operator=(const TKeep&) = delete;

 private:
  std::tuple<T&...> variables_;
  std::tuple<T...> values_;
};
