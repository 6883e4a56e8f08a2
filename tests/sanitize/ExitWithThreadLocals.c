/* Exits while threads are alive that hold memory only through a dlopen'ed library's thread-local
   slot, the state a test process is in when the GL driver's threads have touched its compiler's TLS.
   Each thread's first small allocation is its TLS block, which puts it 16 bytes past a page start.
   The leak check at exit must neither crash on those blocks nor report what they hold; with an
   argument the program also drops a block, which the check must still report. */
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

enum { kThreads = 8 };

static void (*keep_block)(void*);
static pthread_barrier_t started;
static pthread_mutex_t never_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t never = PTHREAD_COND_INITIALIZER;
static void* volatile dropped;

__attribute__((noinline)) static void drop_block(void) {
    dropped = malloc(40);
    dropped = NULL;
}

static void* hold(void* unused) {
    keep_block(malloc(24));
    pthread_barrier_wait(&started);
    pthread_mutex_lock(&never_lock);
    for (;;) pthread_cond_wait(&never, &never_lock);
    return unused;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s MODULE [--leak]\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    keep_block = (void (*)(void*))dlsym(module, "velstrand_keep_block");
    if (!keep_block) {
        fprintf(stderr, "%s has no velstrand_keep_block\n", argv[1]);
        return 2;
    }
    pthread_barrier_init(&started, NULL, kThreads + 1);
    for (int i = 0; i < kThreads; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, NULL, hold, NULL) != 0) {
            fprintf(stderr, "cannot start thread %d\n", i);
            return 2;
        }
    }
    pthread_barrier_wait(&started);
    if (argc > 2) drop_block();
    printf("%d threads hold their blocks in dynamic TLS\n", kThreads);
    fflush(stdout);
    exit(0);
}
