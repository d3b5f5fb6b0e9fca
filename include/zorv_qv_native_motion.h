/* Motion records and types of the public C interface of libzorv_qv_native.so:
   motor channel status, moves, stops, the motion parameter records and the
   connected product (the stage or actuator a channel drives).
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_MOTION_H
#define ZORV_QV_NATIVE_MOTION_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The status bits of a stepper channel (ZORV_StepperStatus.statusBits); the
   bits not named here carry no status item. */
typedef uint32_t ZORV_StepperStatusBit;
enum {
    ZORV_StepperStatusBit_ClockwiseHardLimit = 0x00000001,
    ZORV_StepperStatusBit_CounterclockwiseHardLimit = 0x00000002,
    ZORV_StepperStatusBit_MovingClockwise = 0x00000010,
    ZORV_StepperStatusBit_MovingCounterclockwise = 0x00000020,
    ZORV_StepperStatusBit_JoggingClockwise = 0x00000040,
    ZORV_StepperStatusBit_JoggingCounterclockwise = 0x00000080,
    ZORV_StepperStatusBit_Homing = 0x00000200,
    ZORV_StepperStatusBit_Homed = 0x00000400,
    ZORV_StepperStatusBit_DigitalInput1 = 0x00100000,
    ZORV_StepperStatusBit_DigitalInput2 = 0x00200000
};
#define ZORV_StepperStatusBit_Enabled ((ZORV_StepperStatusBit)0x80000000u)

/* The status of a stepper channel, byte for byte as the controller sends it
   (little-endian). position is in device units, converted through an active
   stage calibration. */
#pragma pack(push, 1)
typedef struct ZORV_StepperStatus {
    int32_t position;
    int32_t encoderCount;
    ZORV_StepperStatusBit statusBits;
} ZORV_StepperStatus;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_StepperStatus) == 12, "ZORV_StepperStatus is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperStatus, position) == 0, "ZORV_StepperStatus.position at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperStatus, encoderCount) == 4, "ZORV_StepperStatus.encoderCount at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperStatus, statusBits) == 8, "ZORV_StepperStatus.statusBits at 8");

/* The 32 status bits of a motor channel, as the universal and WYBORN status
   and the status-bits request report them; every bit has a status item. */
typedef uint32_t ZORV_UniversalStatusBit;
enum {
    ZORV_UniversalStatusBit_ClockwiseHardLimit = 0x00000001,
    ZORV_UniversalStatusBit_CounterclockwiseHardLimit = 0x00000002,
    ZORV_UniversalStatusBit_ClockwiseSoftLimit = 0x00000004,
    ZORV_UniversalStatusBit_CounterclockwiseSoftLimit = 0x00000008,
    ZORV_UniversalStatusBit_MovingClockwise = 0x00000010,
    ZORV_UniversalStatusBit_MovingCounterclockwise = 0x00000020,
    ZORV_UniversalStatusBit_JoggingClockwise = 0x00000040,
    ZORV_UniversalStatusBit_JoggingCounterclockwise = 0x00000080,
    ZORV_UniversalStatusBit_Connected = 0x00000100,
    ZORV_UniversalStatusBit_Homing = 0x00000200,
    ZORV_UniversalStatusBit_Homed = 0x00000400,
    ZORV_UniversalStatusBit_Initializing = 0x00000800,
    ZORV_UniversalStatusBit_Tracking = 0x00001000,
    ZORV_UniversalStatusBit_Settled = 0x00002000,
    ZORV_UniversalStatusBit_PositionError = 0x00004000,
    ZORV_UniversalStatusBit_InstrumentError = 0x00008000,
    ZORV_UniversalStatusBit_Interlock = 0x00010000,
    ZORV_UniversalStatusBit_Overtemperature = 0x00020000,
    ZORV_UniversalStatusBit_BusVoltageFault = 0x00040000,
    ZORV_UniversalStatusBit_CommutationError = 0x00080000,
    ZORV_UniversalStatusBit_DigitalInput1 = 0x00100000,
    ZORV_UniversalStatusBit_DigitalInput2 = 0x00200000,
    ZORV_UniversalStatusBit_DigitalInput3 = 0x00400000,
    ZORV_UniversalStatusBit_DigitalInput4 = 0x00800000,
    ZORV_UniversalStatusBit_Overload = 0x01000000,
    ZORV_UniversalStatusBit_EncoderFault = 0x02000000,
    ZORV_UniversalStatusBit_Overcurrent = 0x04000000,
    ZORV_UniversalStatusBit_BusCurrentFault = 0x08000000,
    ZORV_UniversalStatusBit_PowerOk = 0x10000000,
    ZORV_UniversalStatusBit_Active = 0x20000000,
    ZORV_UniversalStatusBit_Error = 0x40000000
};
#define ZORV_UniversalStatusBit_Enabled ((ZORV_UniversalStatusBit)0x80000000u)

/* The status of a brushless or DC servo channel, byte for byte as the
   controller sends it (little-endian); position as reported. */
#pragma pack(push, 1)
typedef struct ZORV_UniversalStatus {
    int32_t position;
    int16_t velocity;
    int16_t motorCurrent;
    ZORV_UniversalStatusBit statusBits;
} ZORV_UniversalStatus;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_UniversalStatus) == 12, "ZORV_UniversalStatus is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_UniversalStatus, position) == 0, "ZORV_UniversalStatus.position at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_UniversalStatus, velocity) == 4, "ZORV_UniversalStatus.velocity at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_UniversalStatus, motorCurrent) == 6, "ZORV_UniversalStatus.motorCurrent at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_UniversalStatus, statusBits) == 8, "ZORV_UniversalStatus.statusBits at 8");

/* The status of a WYBORN channel, byte for byte as the controller sends it
   (little-endian). position is in device units, converted through an active
   stage calibration. */
#pragma pack(push, 1)
typedef struct ZORV_WybornStatus {
    int32_t position;
    int32_t encoderCount;
    int16_t velocity;
    int16_t motorCurrent;
    ZORV_UniversalStatusBit statusBits;
} ZORV_WybornStatus;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_WybornStatus) == 16, "ZORV_WybornStatus is 16 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_WybornStatus, position) == 0, "ZORV_WybornStatus.position at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_WybornStatus, encoderCount) == 4, "ZORV_WybornStatus.encoderCount at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_WybornStatus, velocity) == 8, "ZORV_WybornStatus.velocity at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_WybornStatus, motorCurrent) == 10, "ZORV_WybornStatus.motorCurrent at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_WybornStatus, statusBits) == 12, "ZORV_WybornStatus.statusBits at 12");

/* What ZORV_Move does with its parameter. */
typedef uint8_t ZORV_MoveMode;
enum {
    ZORV_MoveMode_Absolute = 0,
    ZORV_MoveMode_AbsoluteToProgrammedPosition = 1,
    ZORV_MoveMode_Relative = 2,
    ZORV_MoveMode_RelativeByProgrammedDistance = 3,
    ZORV_MoveMode_ContinuousForward = 4,
    ZORV_MoveMode_ContinuousReverse = 5,
    ZORV_MoveMode_JogForward = 6,
    ZORV_MoveMode_JogReverse = 7
};

/* How a channel stops: at once, or decelerating along its move profile. */
typedef uint8_t ZORV_StopMode;
enum {
    ZORV_StopMode_Immediate = 1,
    ZORV_StopMode_Profiled = 2
};

/* Whether the controller reports the end of each move. */
typedef uint8_t ZORV_EndOfMoveMessagesMode;
enum {
    ZORV_EndOfMoveMessagesMode_Enabled = 1,
    ZORV_EndOfMoveMessagesMode_Disabled = 2
};

/* Motion parameter records. Each is, byte for byte, the payload of its
   parameter messages after the channel word: packed, little-endian. */

typedef uint16_t ZORV_HomeDirection;
enum {
    ZORV_HomeDirection_Forward = 1,
    ZORV_HomeDirection_Reverse = 2
};

typedef uint16_t ZORV_HomeLimitSwitch;
enum {
    ZORV_HomeLimitSwitch_Reverse = 1,
    ZORV_HomeLimitSwitch_Forward = 4
};

#pragma pack(push, 1)
typedef struct ZORV_HomeParams {
    ZORV_HomeDirection direction;
    ZORV_HomeLimitSwitch limitSwitch;
    uint32_t velocity;      /* device velocity units */
    int32_t offsetDistance; /* device distance units */
} ZORV_HomeParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_HomeParams) == 12, "ZORV_HomeParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_HomeParams, limitSwitch) == 2, "ZORV_HomeParams.limitSwitch at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_HomeParams, velocity) == 4, "ZORV_HomeParams.velocity at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_HomeParams, offsetDistance) == 8, "ZORV_HomeParams.offsetDistance at 8");

typedef uint16_t ZORV_JogMode;
enum {
    ZORV_JogMode_Continuous = 1,
    ZORV_JogMode_SingleStep = 2
};

typedef uint16_t ZORV_JogStopMode;
enum {
    ZORV_JogStopMode_Immediate = 1,
    ZORV_JogStopMode_Profiled = 2
};

#pragma pack(push, 1)
typedef struct ZORV_JogParams {
    ZORV_JogMode mode;
    int32_t stepSize;      /* device distance units */
    uint32_t minVelocity;  /* device velocity units */
    uint32_t acceleration; /* device acceleration units */
    uint32_t maxVelocity;  /* device velocity units */
    ZORV_JogStopMode stopMode;
} ZORV_JogParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_JogParams) == 20, "ZORV_JogParams is 20 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_JogParams, stepSize) == 2, "ZORV_JogParams.stepSize at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_JogParams, minVelocity) == 6, "ZORV_JogParams.minVelocity at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_JogParams, acceleration) == 10, "ZORV_JogParams.acceleration at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_JogParams, maxVelocity) == 14, "ZORV_JogParams.maxVelocity at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_JogParams, stopMode) == 18, "ZORV_JogParams.stopMode at 18");

#pragma pack(push, 1)
typedef struct ZORV_GeneralMoveParams {
    int32_t backlashDistance; /* device distance units */
} ZORV_GeneralMoveParams;
typedef struct ZORV_MoveAbsoluteParams {
    int32_t position; /* preset absolute position, encoder counts */
} ZORV_MoveAbsoluteParams;
typedef struct ZORV_MoveRelativeParams {
    int32_t distance; /* preset relative distance, encoder counts */
} ZORV_MoveRelativeParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_GeneralMoveParams) == 4, "ZORV_GeneralMoveParams is 4 bytes");
ZORV_STATIC_ASSERT(sizeof(ZORV_MoveAbsoluteParams) == 4, "ZORV_MoveAbsoluteParams is 4 bytes");
ZORV_STATIC_ASSERT(sizeof(ZORV_MoveRelativeParams) == 4, "ZORV_MoveRelativeParams is 4 bytes");

typedef uint16_t ZORV_HardLimitOperatingMode;
enum {
    ZORV_HardLimitOperatingMode_Ignored = 1,
    ZORV_HardLimitOperatingMode_ContactMakes = 2,
    ZORV_HardLimitOperatingMode_ContactBreaks = 3,
    ZORV_HardLimitOperatingMode_ContactMakesWhenHoming = 4,
    ZORV_HardLimitOperatingMode_ContactBreaksWhenHoming = 5,
    ZORV_HardLimitOperatingMode_UseIndexMarkForHoming = 6
};

typedef uint16_t ZORV_SoftLimitOperatingMode;
enum {
    ZORV_SoftLimitOperatingMode_Ignored = 1,
    ZORV_SoftLimitOperatingMode_ImmediateStop = 2,
    ZORV_SoftLimitOperatingMode_ProfiledStop = 3,
    ZORV_SoftLimitOperatingMode_RestrictMoves = 4
};

#pragma pack(push, 1)
typedef struct ZORV_LimitSwitchParams {
    /* Operating mode in every bit but 0x80; 0x80 set in both words means the
       hard limit switches are swapped. */
    uint16_t clockwiseHardLimit;
    uint16_t counterclockwiseHardLimit;
    int32_t clockwiseSoftLimit;        /* encoder counts */
    int32_t counterclockwiseSoftLimit; /* encoder counts */
    /* Bits 0-2: ZORV_SoftLimitOperatingMode; bits 6-7: the stage connected
       (0 linear, 64 filter wheel, 128 rotational); other bits pass through. */
    uint16_t softLimitMode;
} ZORV_LimitSwitchParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_LimitSwitchParams) == 14, "ZORV_LimitSwitchParams is 14 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_LimitSwitchParams, counterclockwiseHardLimit) == 2,
                   "ZORV_LimitSwitchParams.counterclockwiseHardLimit at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_LimitSwitchParams, clockwiseSoftLimit) == 4,
                   "ZORV_LimitSwitchParams.clockwiseSoftLimit at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_LimitSwitchParams, counterclockwiseSoftLimit) == 8,
                   "ZORV_LimitSwitchParams.counterclockwiseSoftLimit at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_LimitSwitchParams, softLimitMode) == 12,
                   "ZORV_LimitSwitchParams.softLimitMode at 12");

/* The gains a DC PID set changes. */
typedef uint16_t ZORV_DcPidUpdateFilter;
enum {
    ZORV_DcPidUpdateFilter_IntegralLimit = 1,
    ZORV_DcPidUpdateFilter_Derivative = 2,
    ZORV_DcPidUpdateFilter_Integral = 4,
    ZORV_DcPidUpdateFilter_Proportional = 8
};

#pragma pack(push, 1)
typedef struct ZORV_DcPidParams {
    uint32_t proportional;
    uint32_t integral;
    uint32_t derivative;
    uint32_t integralLimit;
    ZORV_DcPidUpdateFilter updateFilter;
} ZORV_DcPidParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_DcPidParams) == 18, "ZORV_DcPidParams is 18 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_DcPidParams, integral) == 4, "ZORV_DcPidParams.integral at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_DcPidParams, derivative) == 8, "ZORV_DcPidParams.derivative at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_DcPidParams, integralLimit) == 12, "ZORV_DcPidParams.integralLimit at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_DcPidParams, updateFilter) == 16, "ZORV_DcPidParams.updateFilter at 16");

#pragma pack(push, 1)
typedef struct ZORV_VelocityParams {
    uint32_t minVelocity;  /* encoder counts per cycle */
    uint32_t acceleration; /* encoder counts per cycle per cycle */
    uint32_t maxVelocity;  /* encoder counts per cycle */
} ZORV_VelocityParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_VelocityParams) == 12, "ZORV_VelocityParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_VelocityParams, acceleration) == 4, "ZORV_VelocityParams.acceleration at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_VelocityParams, maxVelocity) == 8, "ZORV_VelocityParams.maxVelocity at 8");

/* The stage or actuator attached to a motor channel. */

/* Axis of a multi-axis stage that a connected product is. */
typedef uint16_t ZORV_ConnectedProductAxisType;
enum {
    ZORV_ConnectedProductAxisType_Unspecified = 0,
    ZORV_ConnectedProductAxisType_Single = 1,
    ZORV_ConnectedProductAxisType_Rotary = 2,
    ZORV_ConnectedProductAxisType_X = 3,
    ZORV_ConnectedProductAxisType_Y = 4,
    ZORV_ConnectedProductAxisType_Z = 5,
    ZORV_ConnectedProductAxisType_Pitch = 6,
    ZORV_ConnectedProductAxisType_Roll = 7,
    ZORV_ConnectedProductAxisType_Yaw = 8,
    ZORV_ConnectedProductAxisType_Goniometer = 9
};

/* How a connected product moves; Rotary and Angular both count as rotary. */
typedef uint16_t ZORV_ConnectedProductMovementType;
enum {
    ZORV_ConnectedProductMovementType_Unspecified = 0,
    ZORV_ConnectedProductMovementType_Linear = 1,
    ZORV_ConnectedProductMovementType_Rotary = 2,
    ZORV_ConnectedProductMovementType_Angular = 3 /* pitch, roll, yaw and goniometer axes */
};

/* A stage or actuator: its name, types, the scale factors between physical
   and device units, and its limits in physical units (millimetres or
   degrees). A device value is the physical value times the factor, rounded
   half away from zero. A distance factor of 0 means the product has no unit
   conversion. */
#pragma pack(push, 1)
typedef struct ZORV_ConnectedProductInfo {
    char name[80]; /* zero-terminated; read at most 80 bytes when it is not */
    ZORV_ConnectedProductAxisType axisType;
    ZORV_ConnectedProductMovementType movementType;
    ZORV_Unit unitType; /* unit of position */
    double distanceScaleFactor;     /* device units per physical unit */
    double velocityScaleFactor;     /* device units per physical unit per second */
    double accelerationScaleFactor; /* device units per physical unit per second squared */
    double minPosition;
    double maxPosition;
    double maxVelocity;     /* per second */
    double maxAcceleration; /* per second squared */
} ZORV_ConnectedProductInfo;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_ConnectedProductInfo) == 142, "ZORV_ConnectedProductInfo is 142 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, name) == 0, "ZORV_ConnectedProductInfo.name at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, axisType) == 80, "ZORV_ConnectedProductInfo.axisType at 80");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, movementType) == 82,
                   "ZORV_ConnectedProductInfo.movementType at 82");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, unitType) == 84, "ZORV_ConnectedProductInfo.unitType at 84");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, distanceScaleFactor) == 86,
                   "ZORV_ConnectedProductInfo.distanceScaleFactor at 86");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, velocityScaleFactor) == 94,
                   "ZORV_ConnectedProductInfo.velocityScaleFactor at 94");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, accelerationScaleFactor) == 102,
                   "ZORV_ConnectedProductInfo.accelerationScaleFactor at 102");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, minPosition) == 110,
                   "ZORV_ConnectedProductInfo.minPosition at 110");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, maxPosition) == 118,
                   "ZORV_ConnectedProductInfo.maxPosition at 118");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, maxVelocity) == 126,
                   "ZORV_ConnectedProductInfo.maxVelocity at 126");
ZORV_STATIC_ASSERT(offsetof(ZORV_ConnectedProductInfo, maxAcceleration) == 134,
                   "ZORV_ConnectedProductInfo.maxAcceleration at 134");

/* ---- Synchronised moves, LED modes, bow index, current loop, motor output, stepper loop ---- */

/* Notifications of these records; param1 and param2 are 0 unless stated. */
enum {
    ZORV_NotificationId_BowIndexChanged = 3,
    /* param1: address (below 4 GiB, or 0) of the uint16_t
       ZORV_CurrentLoopScenario that changed; param2: 2. */
    ZORV_NotificationId_CurrentLoopParamsChanged = 4,
    ZORV_NotificationId_MotorOutputParamsChanged = 24,
    ZORV_NotificationId_StepperLoopParamsChanged = 53,
    ZORV_NotificationId_AvModesChanged = 95
};

/* A time-positions array of a synchronised move. The four head words are
   sent as they are; bits 0-3 of axisSelection select the n axes; points holds
   pointCount points of n + 1 32-bit words each, owned by the caller. Natural
   alignment: the record holds a pointer. */
typedef struct ZORV_MoveSyncArray {
    uint16_t headWord0;
    uint16_t axisSelection;
    uint16_t pointCount;
    uint16_t headWord3;
    const void* points;
} ZORV_MoveSyncArray;
ZORV_STATIC_ASSERT(offsetof(ZORV_MoveSyncArray, pointCount) == 4, "ZORV_MoveSyncArray.pointCount at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_MoveSyncArray, points) == sizeof(void*), "ZORV_MoveSyncArray.points aligned");
ZORV_STATIC_ASSERT(sizeof(ZORV_MoveSyncArray) == 2 * sizeof(void*) || sizeof(ZORV_MoveSyncArray) == 12,
                   "ZORV_MoveSyncArray is 16 bytes (12 on 32-bit platforms)");

/* The synchronised-move parameters and start record, passed through to the
   controller unchanged. */
#pragma pack(push, 1)
typedef struct ZORV_MoveSyncParams {
    uint8_t data[20];
} ZORV_MoveSyncParams;
typedef struct ZORV_MoveSyncStartParams {
    uint32_t word0;
    uint16_t word1;
} ZORV_MoveSyncStartParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_MoveSyncParams) == 20, "ZORV_MoveSyncParams is 20 bytes");
ZORV_STATIC_ASSERT(sizeof(ZORV_MoveSyncStartParams) == 6, "ZORV_MoveSyncStartParams is 6 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_MoveSyncStartParams, word1) == 4, "ZORV_MoveSyncStartParams.word1 at 4");

/* What a controller's LED indicates (flags). */
typedef uint16_t ZORV_AvMode;
enum {
    ZORV_AvMode_LedMode_Identify = 1,
    ZORV_AvMode_LedMode_LimitSwitch = 2,
    ZORV_AvMode_LedMode_Moving = 8
};

/* The velocity profile of a stepper channel: trapezoidal or S-curve 1-18. */
typedef uint16_t ZORV_BowIndex;
enum {
    ZORV_BowIndex_Trapezoidal = 0,
    ZORV_BowIndex_SCurve1 = 1,
    ZORV_BowIndex_SCurve2 = 2,
    ZORV_BowIndex_SCurve3 = 3,
    ZORV_BowIndex_SCurve4 = 4,
    ZORV_BowIndex_SCurve5 = 5,
    ZORV_BowIndex_SCurve6 = 6,
    ZORV_BowIndex_SCurve7 = 7,
    ZORV_BowIndex_SCurve8 = 8,
    ZORV_BowIndex_SCurve9 = 9,
    ZORV_BowIndex_SCurve10 = 10,
    ZORV_BowIndex_SCurve11 = 11,
    ZORV_BowIndex_SCurve12 = 12,
    ZORV_BowIndex_SCurve13 = 13,
    ZORV_BowIndex_SCurve14 = 14,
    ZORV_BowIndex_SCurve15 = 15,
    ZORV_BowIndex_SCurve16 = 16,
    ZORV_BowIndex_SCurve17 = 17,
    ZORV_BowIndex_SCurve18 = 18
};

/* Which current-loop record: 0 for a controller with a single set. */
typedef uint16_t ZORV_CurrentLoopScenario;
enum {
    ZORV_CurrentLoopScenario_Normal = 1,
    ZORV_CurrentLoopScenario_Settled = 2
};

/* The motor phases a current-loop record applies to; records built from a
   setting change carry ZORV_CurrentLoopPhase_AB. */
typedef uint16_t ZORV_CurrentLoopPhase;
enum {
    ZORV_CurrentLoopPhase_A = 0,
    ZORV_CurrentLoopPhase_B = 1,
    ZORV_CurrentLoopPhase_AB = 2
};

#pragma pack(push, 1)
typedef struct ZORV_CurrentLoopParams {
    ZORV_CurrentLoopPhase phase;
    uint16_t proportional;
    uint16_t integral;
    uint16_t integralLimit;
    uint16_t integralDeadBand; /* encoder counts */
    uint16_t feedForward;
    float scalingFactor; /* 0 to 15.999755859375 in steps of 1/4096 */
} ZORV_CurrentLoopParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_CurrentLoopParams) == 16, "ZORV_CurrentLoopParams is 16 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_CurrentLoopParams, integralDeadBand) == 8,
                   "ZORV_CurrentLoopParams.integralDeadBand at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_CurrentLoopParams, feedForward) == 10, "ZORV_CurrentLoopParams.feedForward at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_CurrentLoopParams, scalingFactor) == 12,
                   "ZORV_CurrentLoopParams.scalingFactor at 12");

#pragma pack(push, 1)
typedef struct ZORV_MotorOutputParams {
    uint16_t continuousCurrentLimit;
    uint16_t energyLimit;
    uint16_t motorLimit;
    uint16_t motorBias;
    uint8_t reserved[4];
} ZORV_MotorOutputParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_MotorOutputParams) == 12, "ZORV_MotorOutputParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_MotorOutputParams, motorBias) == 6, "ZORV_MotorOutputParams.motorBias at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_MotorOutputParams, reserved) == 8, "ZORV_MotorOutputParams.reserved at 8");

/* The position loop of a stepper channel with an encoder. */
#pragma pack(push, 1)
typedef struct ZORV_StepperLoopParams {
    uint16_t loopMode; /* 1 open loop, 2 closed loop */
    int32_t proportional;
    int32_t integral;
    int32_t differential;
    int32_t outputClip;
    int32_t outputTolerance;
    int32_t microstepsPerEncoderCount; /* fixed point, 16 fraction bits */
    uint8_t reserved[8];
} ZORV_StepperLoopParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_StepperLoopParams) == 34, "ZORV_StepperLoopParams is 34 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperLoopParams, proportional) == 2, "ZORV_StepperLoopParams.proportional at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperLoopParams, outputClip) == 14, "ZORV_StepperLoopParams.outputClip at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperLoopParams, microstepsPerEncoderCount) == 22,
                   "ZORV_StepperLoopParams.microstepsPerEncoderCount at 22");
ZORV_STATIC_ASSERT(offsetof(ZORV_StepperLoopParams, reserved) == 26, "ZORV_StepperLoopParams.reserved at 26");

/* ---- Stage calibration ---- */

/* Whether a device's stage calibration file exists and is in use. */
typedef uint8_t ZORV_CalibrationState;
enum {
    ZORV_CalibrationState_NoFile = 1,
    ZORV_CalibrationState_Active = 2,
    ZORV_CalibrationState_Inactive = 3
};

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_MOTION_H */
