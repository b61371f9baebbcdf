/*
 * Checks that a child forked while a TDialogChildGuard lives doesn't outlast its parent: after a
 * quit signal, when the signal came before the fork, and when the parent is killed. ForkWaiter
 * makes a child that waits without end, and Ends polls for its end and fetches the wait status.
 * The fixture installs its own signal handler before the guard exists, which shows whether the
 * guard passes signals on and puts the old handler back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Base/platform/i_dialogchild.h"

namespace {

// A signal handler may write this type while the code it interrupts reads it.
volatile sig_atomic_t handled = 0;

void Handler(int) { handled = 1; }

// A stand-in for the dialog's process: it waits until something ends it.
// Returns once the child runs.
pid_t ForkWaiter() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const char ready = 1;
    // _exit leaves the forked copy without running the exit handlers of the test program or
    // flushing its buffers a second time.
    if (write(fds[1], &ready, 1) != 1) _exit(2);
    for (;;) pause();
  }
  char ready = 0;
  if (pid > 0 && read(fds[0], &ready, 1) != 1) ready = 0;
  close(fds[0]);
  close(fds[1]);
  return pid;
}

// True when the child ends within the deadline, with its wait status; when
// it does not, it is killed.
bool Ends(pid_t pid, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // WNOHANG makes waitpid return 0 while the child runs, so a child that stays alive costs the
    // test 20 seconds and doesn't hang it.
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

class DialogChild : public ::testing::Test {
 protected:
  void SetUp() override {
    handled = 0;
    struct sigaction mine {};
    mine.sa_handler = Handler;
    // The comparison serves as the index: SIGTERM is kept in slot 0 and SIGINT in slot 1.
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &mine, &previous_[signal == SIGINT]);
  }
  void TearDown() override {
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &previous_[signal == SIGINT], nullptr);
  }
  struct sigaction previous_[2] {};
};

TEST_F(DialogChild, AQuitSignalEndsTheChildAndStillReachesTheHandler) {
  for (int signal : {SIGTERM, SIGINT}) {
    handled = 0;
    {
      TDialogChildGuard guard;
      const pid_t child = ForkWaiter();
      raise(signal);
      int status = 0;
      ASSERT_TRUE(Ends(child, status)) << signal;
      EXPECT_TRUE(KilledBySigkill(status)) << signal;
      EXPECT_EQ(handled, 1);
    }
    struct sigaction now {};
    // The guard ended with the block above. Without a new action sigaction just reads the current
    // one.
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &Handler) << "the handler from before is back";
  }
}

TEST_F(DialogChild, AChildForkedAfterTheSignalEndsAtOnce) {
  TDialogChildGuard guard;
  // There is no child to kill yet, so the guard has to remember the signal. The child then exits
  // by itself with status 1 and isn't killed, as the check below shows.
  raise(SIGTERM);
  const pid_t child = fork();
  if (child == 0)
    for (;;) pause();
  int status = 0;
  ASSERT_TRUE(Ends(child, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST_F(DialogChild, TheChildDiesWithAKilledGame) {
  // Orphans come to this process, so that the dialog's end can be awaited.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t game = fork();
  if (game == 0) {
    TDialogChildGuard guard;
    const pid_t dialog = ForkWaiter();
    // The dialog is a grandchild of the test, so its process id has to come back through the pipe.
    if (write(fds[1], &dialog, sizeof dialog) != sizeof dialog) _exit(1);
    for (;;) pause();
  }
  pid_t dialog = 0;
  ASSERT_EQ(read(fds[0], &dialog, sizeof dialog), static_cast<ssize_t>(sizeof dialog));
  close(fds[0]);
  close(fds[1]);
  // SIGKILL can't be caught, so neither a handler nor the guard's destructor runs in the game. The
  // dialog has to end without their help.
  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  int status = 0;
  const bool ended = Ends(dialog, status);
  // Undone before the assertion, which may leave the test early.
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(KilledBySigkill(status));
}

// Without a guard a fork is left alone.
TEST_F(DialogChild, OnlyForksInsideTheGuardAreTied) {
  { TDialogChildGuard guard; }
  const pid_t child = ForkWaiter();
  raise(SIGTERM);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "still running";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace
