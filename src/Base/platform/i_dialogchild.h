// Dialogs that the window system shows from a child process of ours (SDL forks
// one for every message box) while the game waits for them. The body for
// POSIX systems is posix/i_posixdialogchild.cpp.
#pragma once

// While a guard lives, a process forked by this thread's dialog dies with the
// game, even when the game is killed, and SIGTERM or SIGINT end it at once, so
// that the modal wait returns and the game quits in order. The signal still
// reaches the handler installed before the guard.
class TDialogChildGuard {
 public:
  TDialogChildGuard();
  ~TDialogChildGuard();
  TDialogChildGuard(const TDialogChildGuard&) = delete;
  TDialogChildGuard& operator=(const TDialogChildGuard&) = delete;
};
