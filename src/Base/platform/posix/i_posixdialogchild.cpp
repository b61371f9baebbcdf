#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <new>

#include "Base/platform/i_dialogchild.h"

namespace {

// Shared with the dialog's process, so that a quit signal in the game and the
// start of the child cannot miss each other: each side writes its own word,
// then reads the other's.
struct TDialogWords {
  std::atomic<pid_t> child;
  std::atomic<int> closing;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

TDialogWords* words = nullptr;
volatile sig_atomic_t guarding = 0;
pid_t guardthread = 0;
pid_t gamepid = 0;
// Set in the forking thread just before the fork; the child inherits it.
bool forkguarded = false;

struct sigaction previousterm {};
struct sigaction previousint {};

pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void BeforeFork() { forkguarded = guarding && ThreadId() == guardthread; }

void InForkedChild() {
  if (!forkguarded) return;
  forkguarded = false;
  guarding = 0;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have died before the line above armed the signal.
  if (getppid() != gamepid) _exit(1);
  words->child.store(getpid());
  if (words->closing.load()) _exit(1);
}

void PassOn(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = signal == SIGTERM ? previousterm : previousint;
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
}

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
  words->closing.store(1);
  const pid_t child = words->child.load();
  if (child > 0) kill(child, SIGKILL);
  PassOn(signal, info, context);
}

bool Prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* shared = mmap(nullptr, sizeof(TDialogWords), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    words = new (shared) TDialogWords{};
    pthread_atfork(BeforeFork, nullptr, InForkedChild);
  });
  return words != nullptr;
}

}  // namespace

TDialogChildGuard::TDialogChildGuard() {
  if (!Prepare()) return;
  words->child.store(0);
  words->closing.store(0);
  gamepid = getpid();
  guardthread = ThreadId();
  struct sigaction action {};
  action.sa_sigaction = OnQuitSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &previousterm);
  sigaction(SIGINT, &action, &previousint);
  guarding = 1;
}

TDialogChildGuard::~TDialogChildGuard() {
  if (!guarding) return;
  guarding = 0;
  sigaction(SIGTERM, &previousterm, nullptr);
  sigaction(SIGINT, &previousint, nullptr);
}
