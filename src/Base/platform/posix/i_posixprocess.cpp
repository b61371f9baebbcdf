/*
 * Finds programs on PATH and starts them without a shell, so that arguments reach them unsplit and
 * unexpanded. I_StartProcess returns at once and leaves the waiting to a detached thread, while
 * I_RunProcess gathers the standard output and returns the exit code. Both start the child through
 * Spawn and collect it through WaitForExit.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "Base/platform/i_process.h"

extern char** environ;

namespace {

// The pointers borrow from argv's strings, which must outlive the result; the null ends the list
// for posix_spawnp.
std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

int WaitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal has no exit code and gives -1, which no real code (0 to 255) can
  // equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions, pid_t& pid) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args = ArgumentVector(argv);
  return posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ) == 0;
}

}  // namespace

std::string I_FindProgram(const std::string& name) {
  if (name.empty()) return "";
  // A name with a slash is already a path, so PATH is not searched.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    const size_t end = folders.find(':', start);
    // For "/usr/bin::/opt" the rounds give "/usr/bin", an empty entry and "/opt"; the last finds
    // no colon and takes the rest.
    const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry is the current folder.
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

bool I_StartProcess(const std::vector<std::string>& argv) {
  pid_t pid;
  if (!Spawn(argv, nullptr, pid)) return false;
  // Reaped in the background, so that no finished child lingers.
  std::thread([pid] { WaitForExit(pid); }).detach();
  return true;
}

int I_RunProcess(const std::vector<std::string>& argv, std::string& output) {
  output.clear();
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads its input gets end of file at once instead of waiting on our terminal. Its
  // standard error is left as inherited.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  pid_t pid;
  const bool started = Spawn(argv, &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  close(pipefd[1]);
  if (!started) {
    close(pipefd[0]);
    return -1;
  }
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(pipefd[0], chunk, sizeof chunk);
    if (got > 0) output.append(chunk, static_cast<size_t>(got));
    else if (got == 0 || errno != EINTR) break;
  }
  close(pipefd[0]);
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // block in its write and never exit.
  return WaitForExit(pid);
}
