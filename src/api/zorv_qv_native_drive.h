/* Drive records and types of the public C interface of libzorv_qv_native.so:
   drive parameters, solenoids and the stage axis.
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_DRIVE_H
#define ZORV_QV_NATIVE_DRIVE_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Stage axis parameters ---- */

/* ---- Solenoids ---- */

/* The notifications of a solenoid controller's features (param1 and param2
   are 0). */
enum {
    ZORV_NotificationId_SolenoidOperatingModeChanged = 91,
    ZORV_NotificationId_SolenoidCycleParamsChanged = 92,
    ZORV_NotificationId_SolenoidInterlockModeChanged = 93,
    ZORV_NotificationId_SolenoidStateChanged = 94
};

/* The switching cycle of a solenoid output, in the controller's units
   (little-endian): on and off times in milliseconds, and the number of
   on/off cycles, 0 cycling without end. */
#pragma pack(push, 1)
typedef struct ZORV_SolenoidCycleParams {
    uint32_t onTime;
    uint32_t offTime;
    uint32_t numberOfCycles;
} ZORV_SolenoidCycleParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_SolenoidCycleParams) == 12, "ZORV_SolenoidCycleParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_SolenoidCycleParams, onTime) == 0, "ZORV_SolenoidCycleParams.onTime at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_SolenoidCycleParams, offTime) == 4, "ZORV_SolenoidCycleParams.offTime at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_SolenoidCycleParams, numberOfCycles) == 8,
                   "ZORV_SolenoidCycleParams.numberOfCycles at 8");

/* How a solenoid controller drives its output: following the solenoid
   state, one cycle, repeated cycles, or on a trigger. Other values are
   passed to the controller unchanged. */
typedef uint8_t ZORV_SolenoidOperatingMode;
enum {
    ZORV_SolenoidOperatingMode_Manual = 1,
    ZORV_SolenoidOperatingMode_Single = 2,
    ZORV_SolenoidOperatingMode_Auto = 3,
    ZORV_SolenoidOperatingMode_Trigger = 4
};

/* Whether a solenoid controller's interlock is enabled. */
typedef uint8_t ZORV_SolenoidInterlockMode;
enum {
    ZORV_SolenoidInterlockMode_Enabled = 1,
    ZORV_SolenoidInterlockMode_Disabled = 2
};

/* The state of a solenoid output. */
typedef uint8_t ZORV_SolenoidState;
enum {
    ZORV_SolenoidState_On = 1,
    ZORV_SolenoidState_Off = 2
};

/* The status bits of a solenoid controller (ZORV_SolenoidStatus.statusBits
   and the status-bits request); the bits not named here carry no status
   item. Flag13 has no known meaning beyond its status item. */
typedef uint32_t ZORV_SolenoidStatusBit;
enum {
    ZORV_SolenoidStatusBit_OutputOn = 0x00000001,
    ZORV_SolenoidStatusBit_CounterclockwiseHardLimit = 0x00000002,
    ZORV_SolenoidStatusBit_CounterclockwiseSoftLimit = 0x00000008,
    ZORV_SolenoidStatusBit_MovingClockwise = 0x00000010,
    ZORV_SolenoidStatusBit_MovingCounterclockwise = 0x00000020,
    ZORV_SolenoidStatusBit_JoggingClockwise = 0x00000040,
    ZORV_SolenoidStatusBit_JoggingCounterclockwise = 0x00000080,
    ZORV_SolenoidStatusBit_Connected = 0x00000100,
    ZORV_SolenoidStatusBit_Homing = 0x00000200,
    ZORV_SolenoidStatusBit_Homed = 0x00000400,
    ZORV_SolenoidStatusBit_Interlock = 0x00001000,
    ZORV_SolenoidStatusBit_Flag13 = 0x00002000,
    ZORV_SolenoidStatusBit_DigitalInput1 = 0x00100000,
    ZORV_SolenoidStatusBit_DigitalInput2 = 0x00200000,
    ZORV_SolenoidStatusBit_DigitalInput3 = 0x00400000,
    ZORV_SolenoidStatusBit_DigitalInput4 = 0x00800000,
    ZORV_SolenoidStatusBit_DigitalInput5 = 0x01000000,
    ZORV_SolenoidStatusBit_DigitalInput6 = 0x02000000,
    ZORV_SolenoidStatusBit_PowerOk = 0x10000000,
    ZORV_SolenoidStatusBit_Active = 0x20000000,
    ZORV_SolenoidStatusBit_Error = 0x40000000
};
#define ZORV_SolenoidStatusBit_Enabled ((ZORV_SolenoidStatusBit)0x80000000u)

/* The status items of a solenoid controller that have no id elsewhere:
   the output state (ZORV_SolenoidStatusBit_OutputOn) and
   ZORV_SolenoidStatusBit_Flag13. */
enum {
    ZORV_StatusItemId_SolenoidOutputOn = 68,
    ZORV_StatusItemId_SolenoidFlag13 = 70
};

/* The status of a solenoid controller, byte for byte as the controller
   sends it (little-endian). The first two words are passed through
   uninterpreted. */
#pragma pack(push, 1)
typedef struct ZORV_SolenoidStatus {
    uint32_t firstWord;
    uint32_t secondWord;
    ZORV_SolenoidStatusBit statusBits;
} ZORV_SolenoidStatus;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_SolenoidStatus) == 12, "ZORV_SolenoidStatus is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_SolenoidStatus, firstWord) == 0, "ZORV_SolenoidStatus.firstWord at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_SolenoidStatus, secondWord) == 4, "ZORV_SolenoidStatus.secondWord at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_SolenoidStatus, statusBits) == 8, "ZORV_SolenoidStatus.statusBits at 8");
ZORV_STATIC_ASSERT(sizeof(ZORV_SolenoidStatusBit) == 4, "ZORV_SolenoidStatusBit is 4 bytes");
ZORV_STATIC_ASSERT(sizeof(ZORV_SolenoidOperatingMode) == 1 && sizeof(ZORV_SolenoidInterlockMode) == 1 &&
                       sizeof(ZORV_SolenoidState) == 1,
                   "the solenoid modes and state are one byte each");

/* ---- Drive parameters: power, profile, track and settle, position loop, triggers, rack bays, power options, potentiometer ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_DRIVE_H */
