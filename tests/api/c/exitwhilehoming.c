/* An application whose main returns while another of its threads waits for
   a home without a limit, the library never shut down: unloading shuts it
   down, which ends the wait (ZORV_ResultCode_TransportClosed), and the
   process exits at once rather than when the home would have ended (about
   6 s on this stage).

   The application runs in a child process; this program times its exit from
   its last line of main, and checks that it exits with 0 (a sanitizer's
   report makes it fail) and that the waiting call, when it got to say so,
   ended with 16. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "zorv_qv_native.h"

static const char* const Description =
    "{\"PartNumber\": \"DADAZA\", \"SerialNumber\": 27000001, \"ActuatorType\": \"Q5KA\"}";
static const unsigned MoveHomeId = 0x0443;
/* The shutdown at unload takes a fraction of a second; the home it cuts
   short would take about 6 s more. Generous for a loaded machine under the
   sanitizers (whose leak check at exit stops the process for a while),
   and still short of the home. */
static const double ExitLimitSeconds = 5.0;
/* Far longer than the whole application should take (and within the test's
   own limit): a child still running then counts as hung. */
static const int PatienceSeconds = 15;

static const char ReturnLine[] = "main returns\n";
static const char HomeLine[] = "home returned ";

static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t g_homeSentChanged = PTHREAD_COND_INITIALIZER;
static int g_homeSent = 0;
static uint32_t g_device = 0;
/* The child's end of the pipe to this program. */
static int g_report = -1;

static void Report(const char* text) {
    const ssize_t written = write(g_report, text, strlen(text));
    (void)written;
}

static void OnPackets(const unsigned char* packet, unsigned length, ZORV_PacketDirection direction,
                      unsigned userData) {
    (void)userData;
    if (direction == ZORV_PacketDirection_Sent && length >= 2 && (packet[0] | (packet[1] << 8)) == (int)MoveHomeId) {
        pthread_mutex_lock(&g_mutex);
        g_homeSent = 1;
        pthread_cond_broadcast(&g_homeSentChanged);
        pthread_mutex_unlock(&g_mutex);
    }
}

static void* Home(void* unused) {
    char line[64];
    const ZORV_ResultCode result = ZORV_Home(g_device, ZORV_InfiniteWait);
    (void)unused;
    snprintf(line, sizeof(line), "%s%u\n", HomeLine, (unsigned)result);
    Report(line);
    return NULL;
}

#define CHECK(call)                                                                  \
    do {                                                                             \
        const ZORV_ResultCode result_ = (call);                                      \
        if (result_ != ZORV_ResultCode_Success) {                                    \
            fprintf(stderr, "%s gave %u\n", #call, (unsigned)result_);               \
            return 1;                                                                \
        }                                                                            \
    } while (0)

/* The application: main of the child. */
static int RunApplication(void) {
    pthread_t waiter;
    struct timespec deadline;
    int sent;

    CHECK(ZORV_Startup("{\"logging.consoleOutput.level\": \"None\"}"));
    CHECK(ZORV_CreateSimulation(Description));
    CHECK(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &g_device));
    CHECK(ZORV_RegisterPacketsTransceivedHandler(g_device, OnPackets, 0));
    if (pthread_create(&waiter, NULL, Home, NULL) != 0 || pthread_detach(waiter) != 0) {
        fprintf(stderr, "no thread for the home\n");
        return 1;
    }
    /* Once the home has gone out, its call waits for the completion. */
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += PatienceSeconds;
    pthread_mutex_lock(&g_mutex);
    while (!g_homeSent && pthread_cond_timedwait(&g_homeSentChanged, &g_mutex, &deadline) != ETIMEDOUT) {
    }
    sent = g_homeSent;
    pthread_mutex_unlock(&g_mutex);
    if (!sent) {
        fprintf(stderr, "the home was not sent\n");
        return 1;
    }
    Report(ReturnLine);
    return 0;
}

static double Seconds(const struct timespec* from, const struct timespec* to) {
    return (double)(to->tv_sec - from->tv_sec) + (double)(to->tv_nsec - from->tv_nsec) / 1e9;
}

/* Reads what the child reports until it has exited (its end of the pipe
   closes with it): `returned` is when its main returned, `ended` when it
   was gone. 0 when it ended in time. */
static int FollowChild(int pipeEnd, char* text, size_t size, struct timespec* returned, struct timespec* ended) {
    size_t used = 0;
    int sawReturn = 0;
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        struct pollfd wanted;
        struct timespec now;
        ssize_t count;
        int waited;
        int ready;
        clock_gettime(CLOCK_MONOTONIC, &now);
        waited = (int)(Seconds(&start, &now) * 1000.0);
        if (waited >= PatienceSeconds * 1000) {
            return 1;
        }
        wanted.fd = pipeEnd;
        wanted.events = POLLIN;
        wanted.revents = 0;
        ready = poll(&wanted, 1, PatienceSeconds * 1000 - waited);
        if (ready < 0 && errno != EINTR) {
            return 1;
        }
        if (ready <= 0) {
            continue;
        }
        count = read(pipeEnd, text + used, size - 1 - used);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return 1;
        }
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (count == 0) {
            *ended = now;
            text[used] = '\0';
            return 0;
        }
        used += (size_t)count;
        text[used] = '\0';
        if (!sawReturn && strstr(text, ReturnLine) != NULL) {
            sawReturn = 1;
            *returned = now;
        }
        if (used + 1 == size) {
            return 1;
        }
    }
}

int main(void) {
    int ends[2];
    pid_t child;
    char text[256];
    struct timespec returned = {0, 0};
    struct timespec ended = {0, 0};
    int status = 0;
    const char* home;
    double seconds;

    if (pipe(ends) != 0) {
        perror("pipe");
        return 1;
    }
    child = fork();
    if (child < 0) {
        perror("fork");
        return 1;
    }
    if (child == 0) {
        close(ends[0]);
        g_report = ends[1];
        return RunApplication();
    }
    close(ends[1]);
    text[0] = '\0';
    if (FollowChild(ends[0], text, sizeof(text), &returned, &ended) != 0) {
        fprintf(stderr, "the application did not exit within %d s; it said: %s\n", PatienceSeconds, text);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return 1;
    }
    if (waitpid(child, &status, 0) != child) {
        perror("waitpid");
        return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "the application ended with status 0x%x\n", (unsigned)status);
        return 1;
    }
    if (strstr(text, ReturnLine) == NULL) {
        fprintf(stderr, "the application's main did not return\n");
        return 1;
    }
    seconds = Seconds(&returned, &ended);
    printf("exited %.3f s after main returned\n", seconds);
    if (seconds > ExitLimitSeconds) {
        fprintf(stderr, "the exit took %.3f s, more than %.1f s: the home was waited for\n", seconds,
                ExitLimitSeconds);
        return 1;
    }
    home = strstr(text, HomeLine);
    if (home != NULL) {
        const unsigned result = (unsigned)strtoul(home + strlen(HomeLine), NULL, 10);
        printf("the waiting home returned %u\n", result);
        if (result != ZORV_ResultCode_TransportClosed) {
            fprintf(stderr, "the waiting home returned %u, not %u\n", result,
                    (unsigned)ZORV_ResultCode_TransportClosed);
            return 1;
        }
    }
    return 0;
}
