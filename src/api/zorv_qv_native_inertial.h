/* Inertial piezo motor records and types of the public C interface of
   libzorv_qv_native.so: the status of one motor channel and the parameter
   blocks the controller keeps per channel. Include zorv_qv_native.h rather
   than this header. */
#ifndef ZORV_QV_NATIVE_INERTIAL_H
#define ZORV_QV_NATIVE_INERTIAL_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Notifications an inertial motor channel raises (ZORV_NotificationId
   values); both parameters are 0. */
enum {
    /* A new current position arrived. */
    ZORV_NotificationId_PiezoInertialMotorCurrentPositionChanged = 67,
    /* The channel's status record changed. */
    ZORV_NotificationId_PiezoInertialMotorStatusChanged = 73,
    /* The drive operation parameters changed. */
    ZORV_NotificationId_PiezoInertialMotorDriveOperationsParamsChanged = 81,
    /* The conversion factor arrived or changed. */
    ZORV_NotificationId_PiezoInertialMotorConversionFactorsChanged = 89
};

/* ---- Status ---- */

/* The status of one inertial motor channel. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_Status {
    int32_t position;    /* device units */
    int32_t counter;     /* the controller's second counter (status item 22) */
    uint32_t statusBits; /* ZORV_PZIM_StatusBit flags */
} ZORV_PZIM_Status;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_Status) == 12, "ZORV_PZIM_Status is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_Status, position) == 0, "ZORV_PZIM_Status.position at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_Status, counter) == 4, "ZORV_PZIM_Status.counter at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_Status, statusBits) == 8, "ZORV_PZIM_Status.statusBits at 8");

/* The flags of ZORV_PZIM_Status.statusBits. Bits 0x4, 0x8, 0x1000 to
   0x80000 and 0x800000 carry no meaning here; they are kept as reported. */
typedef uint32_t ZORV_PZIM_StatusBit;
enum {
    ZORV_PZIM_StatusBit_ClockwiseHardLimit = 0x00000001,
    ZORV_PZIM_StatusBit_CounterclockwiseHardLimit = 0x00000002,
    ZORV_PZIM_StatusBit_MovingClockwise = 0x00000010,
    ZORV_PZIM_StatusBit_MovingCounterclockwise = 0x00000020,
    ZORV_PZIM_StatusBit_JoggingClockwise = 0x00000040,
    ZORV_PZIM_StatusBit_JoggingCounterclockwise = 0x00000080,
    ZORV_PZIM_StatusBit_Connected = 0x00000100,
    ZORV_PZIM_StatusBit_Homing = 0x00000200,
    ZORV_PZIM_StatusBit_Homed = 0x00000400,
    ZORV_PZIM_StatusBit_ClosedLoopPositionControl = 0x00000800,
    ZORV_PZIM_StatusBit_DigitalInput1 = 0x00100000,
    /* A pulse-parameter acquisition is running (status item 66). */
    ZORV_PZIM_StatusBit_PulseParamsAcquiring = 0x00200000,
    /* A pulse-parameter acquisition has finished (status item 65). */
    ZORV_PZIM_StatusBit_PulseParamsAcquired = 0x00400000,
    ZORV_PZIM_StatusBit_Overcurrent = 0x01000000,
    ZORV_PZIM_StatusBit_Overtemperature = 0x02000000,
    /* Reported as status item 64. */
    ZORV_PZIM_StatusBit_Reserved26 = 0x04000000,
    /* Reported as status item 67. */
    ZORV_PZIM_StatusBit_Reserved27 = 0x08000000,
    ZORV_PZIM_StatusBit_PowerOk = 0x10000000,
    ZORV_PZIM_StatusBit_Active = 0x20000000,
    ZORV_PZIM_StatusBit_Error = 0x40000000
};
/* Outside the range of a C enumeration constant. */
#define ZORV_PZIM_StatusBit_Enabled ((ZORV_PZIM_StatusBit)0x80000000u)

/* ---- Drive operation parameters ---- */

/* The stepping drive of one channel. A set sends the values as they are;
   only writes through the named settings are held to the ranges below. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_DriveOperationsParams {
    uint16_t maximumVoltage;   /* volts, 85 to 125 */
    uint32_t stepRate;         /* steps per second, 1 to 2000 */
    uint32_t stepAcceleration; /* steps per second squared, 1 to 100000 */
} ZORV_PZIM_DriveOperationsParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_DriveOperationsParams) == 10, "ZORV_PZIM_DriveOperationsParams is 10 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_DriveOperationsParams, stepRate) == 2,
                   "ZORV_PZIM_DriveOperationsParams.stepRate at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_DriveOperationsParams, stepAcceleration) == 6,
                   "ZORV_PZIM_DriveOperationsParams.stepAcceleration at 6");

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_INERTIAL_H */
