/* A first program: start the library, create a simulated compact DC servo
   controller with a Q5KA stage, open it, home it, move it to 1 mm, read its
   position and status back, then close, remove and shut down. Any failing
   call prints its name and result code and ends the program with 1.

   Built as C99 against zorv_qv_native.h and the shared library only. */
#define _POSIX_C_SOURCE 199309L
#include <stdio.h>
#include <time.h>

#include "zorv_qv_native.h"

/* The test scripts' own programs take this macro from here, as written. */
#define CHECK(call)                                                                 \
    do {                                                                            \
        const ZORV_ResultCode result_ = (call);                                     \
        if (result_ != ZORV_ResultCode_Success) {                                   \
            printf("%s failed with %u\n", #call, (unsigned)result_);                \
            return 1;                                                               \
        }                                                                           \
    } while (0)

static const char* const Description =
    "{\"PartNumber\": \"DADAZA\", \"SerialNumber\": 27000001, \"ActuatorType\": \"Q5KA\"}";
/* Homing drives to the far end and back: about 6 s for this stage. */
static const int64_t HomeWait = 60000;
static const int64_t MoveWait = 30000;
static const int64_t StatusWait = 2000;

static int ReadFlag(uint32_t device, ZORV_StatusItemId id, uint8_t* value) {
    ZORV_StatusItem item;
    const ZORV_ResultCode result = ZORV_GetStatusItem(device, id, &item);
    if (result != ZORV_ResultCode_Success) {
        printf("ZORV_GetStatusItem(%u) failed with %u\n", (unsigned)id, (unsigned)result);
        return 1;
    }
    *value = item.value.booleanValue;
    return 0;
}

static int Run(uint32_t device) {
    int64_t target = 0;
    int attempt;
    uint8_t clockwise = 1;
    uint8_t counterclockwise = 1;
    int stopped = 0;
    const struct timespec pause = {0, 50000000L};
    uint8_t homed = 0;
    ZORV_StatusItem position;
    double millimetres = 0.0;
    ZORV_Unit unit = ZORV_Unit_Unspecified;

    /* Said first, so that the wait that follows is not taken for a hang. */
    printf("Homing...\n");
    fflush(stdout);
    CHECK(ZORV_Home(device, HomeWait));
    printf("Homed\n");
    CHECK(ZORV_ConvertFromPhysicalToDevice(device, ZORV_ScaleType_Distance, ZORV_Unit_Millimetres, 1.0, &target));
    CHECK(ZORV_Move(device, ZORV_MoveMode_Absolute, (int32_t)target, MoveWait));

    /* The completion still shows the stage moving; it comes to rest on the
       controller's next tick (100 ms), so ask again for up to 5 s. */
    for (attempt = 0; attempt < 100 && !stopped; ++attempt) {
        if (attempt > 0) {
            nanosleep(&pause, NULL);
        }
        CHECK(ZORV_RequestStatus(device, StatusWait));
        if (ReadFlag(device, ZORV_StatusItemId_MovingClockwise, &clockwise) != 0 ||
            ReadFlag(device, ZORV_StatusItemId_MovingCounterclockwise, &counterclockwise) != 0) {
            return 1;
        }
        stopped = !clockwise && !counterclockwise;
    }
    if (ReadFlag(device, ZORV_StatusItemId_Homed, &homed) != 0) {
        return 1;
    }
    CHECK(ZORV_GetStatusItem(device, ZORV_StatusItemId_Position, &position));
    CHECK(ZORV_ConvertFromDeviceToPhysical(device, ZORV_ScaleType_Distance, position.value.integerValue,
                                           &millimetres, &unit));
    printf("Position: %.3f mm\n", millimetres);
    printf("Homed: %s\n", homed ? "yes" : "no");
    printf("Moving: %s\n", stopped ? "no" : "yes");
    return 0;
}

int main(void) {
    uint32_t device = 0;
    int failed;

    /* The library prints its warnings and errors on standard output; they
       are turned off here so that only this program's lines show. Its log
       file (under $HOME/Corvelin/QV/Logs) still records every call. */
    CHECK(ZORV_Startup("{\"logging.consoleOutput.level\": \"None\"}"));
    CHECK(ZORV_CreateSimulation(Description));
    printf("Created the simulated DADAZA 27000001 with a Q5KA stage\n");
    CHECK(ZORV_Open("27000001", "", ZORV_OperatingMode_Default, &device));
    printf("Opened\n");
    failed = Run(device);
    CHECK(ZORV_Close(device));
    CHECK(ZORV_RemoveSimulation(Description));
    CHECK(ZORV_Shutdown());
    if (!failed) {
        printf("Closed, removed and shut down\n");
    }
    return failed;
}
