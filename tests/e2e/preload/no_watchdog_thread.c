// Put in LD_PRELOAD by the end-to-end tests: the program's signal watchdog
// finds no thread to be had (EAGAIN, as when the process is out of address
// space or threads), and every other thread starts as usual.
//
// The watchdog is told apart by how it is started: it is the one thread made
// while every signal that can be blocked is blocked, so that none is taken on
// it. The GL driver's threads leave SIGSYS open and come before it; the sound
// library's keep the caller's mask and come after it. Only the first such
// thread is refused.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>

typedef int (*CreateThread)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static int everySignalBlocked(void) {
  sigset_t mask;
  if (pthread_sigmask(SIG_BLOCK, NULL, &mask) != 0) return 0;
  // The standard signals, 1 to 31.
  for (int signal = 1; signal < 32; signal++) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;  // never blocked
    if (!sigismember(&mask, signal)) return 0;
  }
  return 1;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
  static int refused = 0;
  if (everySignalBlocked() && !__atomic_exchange_n(&refused, 1, __ATOMIC_SEQ_CST)) return EAGAIN;
  CreateThread next = (CreateThread)dlsym(RTLD_NEXT, "pthread_create");
  if (!next) return EAGAIN;
  return next(thread, attributes, start, argument);
}
