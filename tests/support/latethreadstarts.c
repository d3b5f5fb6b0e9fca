/*
 * Thread starts that come late or are refused, for a test process this is
 * preloaded into (LD_PRELOAD): while a delay is set, every thread made
 * through pthread_create begins that long after it was made, as on a machine
 * so loaded that the system runs a new thread only seconds later (the
 * creation itself returns at once, as it does there); while refusing (for
 * good, or for a window from when it was asked), every creation fails with
 * EAGAIN, as when the system is out of threads.
 *
 * The new thread waits before anything else runs on it, the sanitizers'
 * own start of the thread included where this comes below them: so it
 * calls nothing a sanitizer intercepts (no malloc, no sleep function), only
 * the system call, and takes its record from a fixed pool.
 *
 * It also lets a test run an action of its own on the thread that is about
 * to write given bytes (a send or write whose bytes begin so), just before
 * the write: a connection dropped exactly when the library's own write of a
 * message is due, so that write, not the reader, meets the drop.
 *
 * Any thread may call the functions; the process finds them with
 * dlsym(RTLD_DEFAULT, ...), which also tells it whether this is loaded.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

typedef int (*CreateFunction)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct LateStart {
    atomic_int taken;
    void* (*start)(void*);
    void* argument;
    unsigned delay;
};

/* More threads than a test makes while its delay is set; beyond them a
 * thread begins at once. */
#define LATE_STARTS 256
static struct LateStart lateStarts[LATE_STARTS];

static atomic_uint delayMilliseconds;
static atomic_int refusing;
static atomic_ulong created;
static atomic_ulong delayed;
static atomic_ulong refused;
/* CLOCK_MONOTONIC nanoseconds until which creations are refused; 0: none. */
static atomic_ullong refusingUntil;

/* Sets the delay of every thread made from now on; 0: none. */
void zorv_late_thread_starts_delay(unsigned milliseconds);
/* Non-zero: every creation from now on is refused. */
void zorv_late_thread_starts_refuse(int refuse);
/* Refuses every creation for `milliseconds` from now. */
void zorv_late_thread_starts_refuse_for(unsigned milliseconds);
/* Non-zero while a window set by zorv_late_thread_starts_refuse_for lasts. */
int zorv_late_thread_starts_refusing(void);
/* How many creations were refused: tells a test that a start has asked
 * again. */
unsigned long zorv_late_thread_starts_refused(void);
/* How many threads were made through this interposition (refusals left
 * out), and how many of them were delayed. */
unsigned long zorv_late_thread_starts_created(void);
unsigned long zorv_late_thread_starts_delayed(void);

void zorv_late_thread_starts_delay(unsigned milliseconds) { atomic_store(&delayMilliseconds, milliseconds); }

void zorv_late_thread_starts_refuse(int refuse) { atomic_store(&refusing, refuse); }

static unsigned long long Now(void) {
    struct timespec now;
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
    return (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec;
}

void zorv_late_thread_starts_refuse_for(unsigned milliseconds) {
    atomic_store(&refusingUntil, Now() + (unsigned long long)milliseconds * 1000000ull);
}

int zorv_late_thread_starts_refusing(void) { return Now() < atomic_load(&refusingUntil); }

unsigned long zorv_late_thread_starts_refused(void) { return atomic_load(&refused); }

unsigned long zorv_late_thread_starts_created(void) { return atomic_load(&created); }

unsigned long zorv_late_thread_starts_delayed(void) { return atomic_load(&delayed); }

/* Runs `action` once, on the thread that next sends or writes bytes
 * beginning with the `length` bytes at `start` (at most 8), before those
 * bytes go; a null action disarms. */
void zorv_late_thread_starts_before_write(const void* start, unsigned length, void (*action)(void));

#define WRITE_PREFIX_MAX 8
/* The prefix's bytes in one word, so that a writer comparing them while a
 * test arms anew reads a whole prefix, old or new. */
static _Atomic(unsigned long long) writePrefix;
static atomic_uint writePrefixLength;
static _Atomic(void (*)(void)) writeAction;

void zorv_late_thread_starts_before_write(const void* start, unsigned length, void (*action)(void)) {
    atomic_store(&writeAction, NULL);
    if (action == NULL || start == NULL || length == 0 || length > WRITE_PREFIX_MAX) {
        return;
    }
    unsigned long long prefix = 0;
    memcpy(&prefix, start, length);
    atomic_store(&writePrefix, prefix);
    atomic_store(&writePrefixLength, length);
    atomic_store(&writeAction, action);
}

static void BeforeWrite(const void* bytes, size_t count) {
    if (atomic_load(&writeAction) == NULL || bytes == NULL) {
        return;
    }
    const unsigned length = atomic_load(&writePrefixLength);
    const unsigned long long prefix = atomic_load(&writePrefix);
    if (count < length || memcmp(bytes, &prefix, length) != 0) {
        return;
    }
    void (*const action)(void) = atomic_exchange(&writeAction, NULL);
    if (action != NULL) {
        action();
    }
}

/* The next definition of `name` after this one; NULL when there is none. */
static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

typedef ssize_t (*SendFunction)(int, const void*, size_t, int);
typedef ssize_t (*WriteFunction)(int, const void*, size_t);

ssize_t send(int handle, const void* bytes, size_t count, int flags) {
    static _Atomic(SendFunction) next;
    SendFunction real = atomic_load(&next);
    if (real == NULL) {
        void* const found = Next("send");
        if (found == NULL) {
            errno = ENOSYS;
            return -1;
        }
        memcpy(&real, &found, sizeof real);
        atomic_store(&next, real);
    }
    BeforeWrite(bytes, count);
    return real(handle, bytes, count, flags);
}

ssize_t write(int handle, const void* bytes, size_t count) {
    static _Atomic(WriteFunction) next;
    WriteFunction real = atomic_load(&next);
    if (real == NULL) {
        void* const found = Next("write");
        if (found == NULL) {
            errno = ENOSYS;
            return -1;
        }
        memcpy(&real, &found, sizeof real);
        atomic_store(&next, real);
    }
    BeforeWrite(bytes, count);
    return real(handle, bytes, count);
}

static void SleepFor(unsigned milliseconds) {
    struct timespec left;
    left.tv_sec = (time_t)(milliseconds / 1000u);
    left.tv_nsec = (long)(milliseconds % 1000u) * 1000000L;
    while (syscall(SYS_nanosleep, &left, &left) != 0 && errno == EINTR) {
    }
}

static void* BeginLate(void* record) {
    struct LateStart* late = record;
    void* (*start)(void*) = late->start;
    void* argument = late->argument;
    const unsigned delay = late->delay;
    atomic_store(&late->taken, 0);
    SleepFor(delay);
    return start(argument);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
    static _Atomic(CreateFunction) next;
    CreateFunction create = atomic_load(&next);
    if (create == NULL) {
        /* Copied: ISO C has no cast from an object pointer to a function
         * pointer. */
        void* const found = dlsym(RTLD_NEXT, "pthread_create");
        if (found == NULL) {
            return EAGAIN;
        }
        memcpy(&create, &found, sizeof create);
        if (create == NULL) {
            return EAGAIN;
        }
        atomic_store(&next, create);
    }
    if (atomic_load(&refusing) != 0 || zorv_late_thread_starts_refusing()) {
        atomic_fetch_add(&refused, 1);
        return EAGAIN;
    }
    atomic_fetch_add(&created, 1);
    const unsigned delay = atomic_load(&delayMilliseconds);
    if (delay == 0) {
        return create(thread, attributes, start, argument);
    }
    for (size_t index = 0; index < LATE_STARTS; ++index) {
        struct LateStart* late = &lateStarts[index];
        int expected = 0;
        if (atomic_compare_exchange_strong(&late->taken, &expected, 1)) {
            late->start = start;
            late->argument = argument;
            late->delay = delay;
            const int result = create(thread, attributes, &BeginLate, late);
            if (result != 0) {
                atomic_store(&late->taken, 0);
            } else {
                atomic_fetch_add(&delayed, 1);
            }
            return result;
        }
    }
    return create(thread, attributes, start, argument);
}
