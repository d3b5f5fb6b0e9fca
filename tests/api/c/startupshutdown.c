/* An application's view of start-up, settings, shutdown and version, built
   as strict C99 against the public header and the shared library. */
#include <stdio.h>
#include <string.h>

#include "expectresult.h"
#include "zorv_qv_native.h"

int main(void) {
    ZORV_ApiVersion version;
    /* A non-zero fill keeps untouched fields from passing: an unwritten label would begin with
       0xAA, not with the terminator. */
    memset(&version, 0xAA, sizeof(version));
    /* Both version calls come before any start-up, so they must work without one. */
    EXPECT_RESULT(ZORV_GetApiVersion(NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_GetApiVersion(&version), ZORV_ResultCode_Success);
    if (version.major != 1 || version.minor != 12 || version.patch != 1 || version.build != 28941 ||
        version.prereleaseLabel[0] != '\0' || strcmp(version.versionText, "1.12.1+28941") != 0) {
        fprintf(stderr, "unexpected version %s\n", version.versionText);
        return 1;
    }

    /* Shutting down a library that was never started must succeed, as must the repeated shutdown
       further down. */
    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_UpdateSystemSettings("logging.interval=100"), ZORV_ResultCode_StartRequired);
    EXPECT_RESULT(ZORV_Startup(NULL), ZORV_ResultCode_Success);
    /* The refused second start must leave the library running, as the accepted settings update
       after it shows. */
    EXPECT_RESULT(ZORV_Startup(NULL), ZORV_ResultCode_AlreadyStarted);
    EXPECT_RESULT(ZORV_UpdateSystemSettings("logging.interval=100"), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_UpdateSystemSettings("logging.interval=100"), ZORV_ResultCode_StartRequired);
    /* The library is down here, so InvalidArgument in place of StartRequired shows that the NULL
       is judged before the state. */
    EXPECT_RESULT(ZORV_UpdateSystemSettings(NULL), ZORV_ResultCode_InvalidArgument);

    /* A second life after a shutdown. */
    EXPECT_RESULT(ZORV_Startup("{\"logging.interval\": 50}"), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    return 0;
}
