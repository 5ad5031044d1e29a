/* Preloaded by scripts/kill-soak.sh: every fsync and fdatasync takes SLOW_SYNC_MS milliseconds
 * longer (default 15), as on a slow phone's flash, so kills often land between two writes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void pause_a_little(void) {
    const char* ms = getenv("SLOW_SYNC_MS");
    const long n = ms ? atol(ms) : 15;
    struct timespec t = {n / 1000, (n % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    pause_a_little();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    pause_a_little();
    return real(fd);
}
