/* The device exports as an application sees them without a device: the
   answers that need no lookup, before and after start-up, built as strict
   C99 against the public header and the shared library. */
#include <stdio.h>

#include "expectresult.h"
#include "zorv_qv_native.h"

int main(void) {
    uint32_t length = 0;
    double physical = 0.0;
    ZORV_Unit unit = 0;

    if (ZORV_GetSettingDisplayNamePathSeparator() != '|') {
        fprintf(stderr, "separator before start-up\n");
        return 1;
    }
    EXPECT_RESULT(ZORV_Home(1, ZORV_InfiniteWait), ZORV_ResultCode_StartRequired);
    EXPECT_RESULT(ZORV_GetConnectedProductsSupported(1, NULL, 0, &length), ZORV_ResultCode_StartRequired);

    EXPECT_RESULT(ZORV_Startup(NULL), ZORV_ResultCode_Success);
    if (ZORV_GetSettingDisplayNamePathSeparator() != '|') {
        fprintf(stderr, "separator after start-up\n");
        return 1;
    }
    EXPECT_RESULT(ZORV_Move(0x77, 8, 1000, ZORV_NoWait), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_Move(0x77, ZORV_MoveMode_Relative, 1000, ZORV_NoWait), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_GetConnectedProductsSupported(0x77, NULL, 0, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_ConvertFromDeviceToPhysical(0x77, 1, 100, &physical, &unit), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_Stop(0, ZORV_StopMode_Profiled, ZORV_NoWait), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    return 0;
}
