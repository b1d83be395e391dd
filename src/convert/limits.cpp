// SPDX-License-Identifier: MIT
#include "limits.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace pictavo::convert {

namespace {

#ifdef PICTAVO_SANITIZED
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

void timeUp(int) {
    static const char message[] = "pictavo-convert: time limit reached\n";
    // Only async-signal-safe calls here.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(TimeLimitExit);
}

// The address space mapped so far: libraries, fonts, the heap.
qint64 mappedBytes() {
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    long long pages = -1;
    const int read = std::fscanf(statm, "%lld", &pages);
    std::fclose(statm);
    return read == 1 ? pages * sysconf(_SC_PAGESIZE) : -1;
}

// Qt scales and converts large images on a pool of threads and waits for them; a thread the
// system cannot start under the cap is a task never run and a wait that never ends. So
// threads take no address space of their own beyond a small stack: no malloc arena each
// (64 MB reserved apiece), and no 8 MB stack.
bool keepRoomForThreads() {
    constexpr size_t WorkerStack = 256 * 1024;
    if (mallopt(M_ARENA_MAX, 1) != 1) return false;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool ok = pthread_attr_setstacksize(&attributes, WorkerStack) == 0 &&
                    pthread_setattr_default_np(&attributes) == 0;
    pthread_attr_destroy(&attributes);
    return ok;
}

// The limit the first cap replaced, and the resource it was set on.
struct Uncapped {
    int resource = -1;
    rlimit limit = {};
} uncapped;

}  // namespace

bool startClock(int seconds) {
    struct sigaction action = {};
    action.sa_handler = timeUp;
    sigemptyset(&action.sa_mask);
    bool ok =
        sigaction(SIGALRM, &action, nullptr) == 0 && sigaction(SIGXCPU, &action, nullptr) == 0;
    // Processor time catches a busy loop, the alarm a read that blocks (a pipe, a stalled mount).
    rlimit cpu = {};
    ok = ok && getrlimit(RLIMIT_CPU, &cpu) == 0;
    if (ok && (cpu.rlim_max == RLIM_INFINITY || rlim_t(seconds) < cpu.rlim_max)) {
        cpu.rlim_cur = rlim_t(seconds);
        ok = setrlimit(RLIMIT_CPU, &cpu) == 0;
    }
    alarm(unsigned(seconds));
    return ok;
}

bool capMemory(qint64 memoryBytes) {
    // The sanitizer's shadow memory needs terabytes of address space; it checks memory itself.
    if (AddressSanitizer) return true;
    if (!keepRoomForThreads()) return false;
    const qint64 mapped = mappedBytes();
    // Without /proc (some sandboxes) the heap and private mappings are capped instead.
    const int resource = mapped < 0 ? RLIMIT_DATA : RLIMIT_AS;
    rlimit memory = {};
    if (getrlimit(resource, &memory) != 0) return false;
    const rlim_t wanted = rlim_t(std::max<qint64>(mapped, 0) + memoryBytes);
    if (memory.rlim_max != RLIM_INFINITY && wanted > memory.rlim_max) return true;
    if (uncapped.resource < 0) uncapped = {resource, memory};
    memory.rlim_cur = wanted;
    return setrlimit(resource, &memory) == 0;
}

void uncapMemory() {
    if (uncapped.resource >= 0) setrlimit(uncapped.resource, &uncapped.limit);
}

void stopClock() {
    alarm(0);
    rlimit cpu = {};
    if (getrlimit(RLIMIT_CPU, &cpu) == 0) {
        cpu.rlim_cur = cpu.rlim_max;
        setrlimit(RLIMIT_CPU, &cpu);
    }
}

}  // namespace pictavo::convert
