/* An application's view of the parameter exports without a device: the
   library's state and the handle decide, and only record setters (and the
   port-count pointer) refuse NULL. Strict C99 against the public header. */
#include <stdio.h>
#include <string.h>

#include "expectresult.h"
#include "zorv_qv_native.h"

/* The checks depend on their order: one call before start-up, the main group while the library is
   started, one after shutdown. A mismatch returns 1 at once, so a check runs only when those
   before it held. No device is opened, so handle 1 is as unknown as handle 0. */
int main(void) {
    ZORV_HomeParams home;
    ZORV_CurrentLoopParams loop;
    ZORV_EnableState state = 0;
    ZORV_RackBayOccupiedState bay = 0;
    uint8_t ports = 7;
    memset(&home, 0, sizeof(home));
    memset(&loop, 0, sizeof(loop));

    /* Handle 1 is unknown here too, yet StartRequired is expected: the library's state outranks
       the handle. */
    EXPECT_RESULT(ZORV_GetHomeParams(1, &home, 0), ZORV_ResultCode_StartRequired);
    EXPECT_RESULT(ZORV_Startup(NULL), ZORV_ResultCode_Success);

    EXPECT_RESULT(ZORV_GetHomeParams(0, &home, -1), ZORV_ResultCode_InvalidHandle);
    /* A getter's NULL record does not matter while the handle is unknown; the setter below, given
       the same handle, must report its NULL first. */
    EXPECT_RESULT(ZORV_GetHomeParams(1, NULL, 0), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_SetHomeParams(1, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_SetCurrentLoopParams(1, 2, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_GetCurrentLoopParams(1, 2, &loop, 0), ZORV_ResultCode_InvalidHandle);
    /* Only the pointer differs between these two calls: NULL gives InvalidArgument, a valid
       pointer lets the handle decide. */
    EXPECT_RESULT(ZORV_GetIoConfigurationNumberOfPortsSupported(1, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_GetIoConfigurationNumberOfPortsSupported(1, &ports), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_SetAuxIoPortMode(1, 5, 1), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_SetEnableState(1, 1, 500), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_GetEnableState(1, &state, 0), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_SetEncoderCounter(1, -1), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_SetPositionLoopParams(1, 2, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_GetRackBayOccupiedState(1, 3, &bay, 0), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_SetSolenoidOperatingMode(1, ZORV_SolenoidOperatingMode_Auto), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_PZ_SetOrbisenseGainParams(1, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_PZ_GetNesbinScanData(1, NULL, -1), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_PZ_SetOrbisenseMode(1, 6), ZORV_ResultCode_InvalidHandle);
    /* Starting from 7, the port count also reveals a stray write of 0. */
    if (ports != 7 || state != 0 || bay != 0) {
        fprintf(stderr, "a failed call wrote through its pointer\n");
        return 1;
    }

    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_SetBowIndex(1, 19), ZORV_ResultCode_StartRequired);
    return 0;
}
