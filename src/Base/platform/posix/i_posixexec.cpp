/*
 * Runs a program to its end with its standard output and error joined in one pipe, and prints the
 * text as it arrives unless told to be quiet. The call blocks until the pipe's last writer has
 * closed it, then reaps the child. The exit status is not looked at: true means the program
 * started and its output was read to the end.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "Base/c_print.h"
#include "Base/i_execprogram.h"

extern char** environ;

namespace {

void Reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool I_ExecProgram(const std::vector<std::string>& argv, bool quiet) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipefd[2];
  // O_CLOEXEC keeps both original ends out of the child; the copies dup2 makes as 1 and 2 lack the
  // flag and stay open.
  if (pipe2(pipefd, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end must go, else the read below never sees EOF.
  close(pipefd[1]);
  if (!started) {
    close(pipefd[0]);
    return false;
  }

  bool ended = false;
  char block[1024];
  for (;;) {
    const ssize_t got = read(pipefd[0], block, sizeof block);
    if (got > 0) {
      // Printed as text, never as a format: the output may hold '%'.
      if (!quiet) ConsolePrint(std::string(block, static_cast<size_t>(got)));
      continue;
    }
    if (got == 0) {
      ended = true;
      break;
    }
    if (errno != EINTR) break;
  }
  close(pipefd[0]);
  Reap(pid);
  return ended;
}
