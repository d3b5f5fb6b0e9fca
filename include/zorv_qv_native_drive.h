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

/* The product id of a stage as its controller reports it. */
typedef uint16_t ZORV_StageProductId;

/* Which axis of a stage a channel drives. */
typedef uint16_t ZORV_StageAxisId;
enum {
    ZORV_StageAxisId_Unknown = 1,
    ZORV_StageAxisId_Rotary = 3,
    ZORV_StageAxisId_X = 16,
    ZORV_StageAxisId_Y = 17,
    ZORV_StageAxisId_Single = 18,
    ZORV_StageAxisId_Pitch = 19,
    ZORV_StageAxisId_Roll = 20,
    ZORV_StageAxisId_Yaw = 21,
    ZORV_StageAxisId_Z = 22,
    ZORV_StageAxisId_Goniometer = 33
};

/* The stage attached to a brushless, inertial piezo or universal stepper
   channel, as its controller describes it. Positions, velocities and
   accelerations are in device units. Only minPosition and maxPosition may be
   written through the settings; a whole record is sent as it is. */
#pragma pack(push, 1)
typedef struct ZORV_StageAxisParams {
    /* Bits 0-14: the stage product id. On universal stepper channels bit 15
       set means the stage does not identify itself. */
    uint16_t stageProductId;
    ZORV_StageAxisId stageAxisId;
    char partNumber[16]; /* zero-terminated unless all 16 bytes are used */
    uint32_t serialNumber;
    uint32_t countsPerUnit; /* encoder counts per millimetre, or per revolution on rotary axes */
    int32_t minPosition;
    int32_t maxPosition;
    uint32_t maxAcceleration;
    uint32_t maxDeceleration;
    uint32_t maxVelocity;
    uint16_t gearboxRatio; /* motor turns per output turn */
    uint8_t reserved1[2];
    /* Universal stepper channels: device units per physical unit (per
       revolution for distance on rotary axes). */
    float distanceScaleFactor;
    float velocityScaleFactor;
    float accelerationScaleFactor;
    uint8_t reserved2[8];
} ZORV_StageAxisParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_StageAxisParams) == 72, "ZORV_StageAxisParams is 72 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, stageAxisId) == 2, "ZORV_StageAxisParams.stageAxisId at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, partNumber) == 4, "ZORV_StageAxisParams.partNumber at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, serialNumber) == 20, "ZORV_StageAxisParams.serialNumber at 20");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, countsPerUnit) == 24, "ZORV_StageAxisParams.countsPerUnit at 24");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, minPosition) == 28, "ZORV_StageAxisParams.minPosition at 28");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxPosition) == 32, "ZORV_StageAxisParams.maxPosition at 32");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxAcceleration) == 36,
                   "ZORV_StageAxisParams.maxAcceleration at 36");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxDeceleration) == 40,
                   "ZORV_StageAxisParams.maxDeceleration at 40");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxVelocity) == 44, "ZORV_StageAxisParams.maxVelocity at 44");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, gearboxRatio) == 48, "ZORV_StageAxisParams.gearboxRatio at 48");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, distanceScaleFactor) == 52,
                   "ZORV_StageAxisParams.distanceScaleFactor at 52");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, velocityScaleFactor) == 56,
                   "ZORV_StageAxisParams.velocityScaleFactor at 56");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, accelerationScaleFactor) == 60,
                   "ZORV_StageAxisParams.accelerationScaleFactor at 60");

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

/* Notifications of the drive parameter features; param1 and param2 are 0
   unless said otherwise. */
enum {
    /* param1: address (below 4 GiB, or 0) of a uint16_t copy of the
       ZORV_PositionLoopScenario whose record changed; param2: 2. */
    ZORV_NotificationId_PositionLoopParamsChanged = 39,
    ZORV_NotificationId_PowerParamsChanged = 40,
    ZORV_NotificationId_ProfileModeParamsChanged = 41,
    ZORV_NotificationId_TrackSettleParamsChanged = 45,
    ZORV_NotificationId_TriggerParamsForDcBrushlessChanged = 46,
    ZORV_NotificationId_TriggerParamsForStepperChanged = 55,
    ZORV_NotificationId_PotentiometerParamsChanged = 58,
    ZORV_NotificationId_PowerOptionsChanged = 96
};

/* The phase power of a stepper channel, in percent of full power. */
#pragma pack(push, 1)
typedef struct ZORV_PowerParams {
    uint16_t restFactor;
    uint16_t moveFactor;
} ZORV_PowerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PowerParams) == 4, "ZORV_PowerParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PowerParams, restFactor) == 0, "ZORV_PowerParams.restFactor at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_PowerParams, moveFactor) == 2, "ZORV_PowerParams.moveFactor at 2");

/* The velocity profile of a channel's moves. */
typedef uint16_t ZORV_ProfileMode;
enum {
    ZORV_ProfileMode_Trapezoidal = 0,
    ZORV_ProfileMode_VelocityContouring = 1,
    ZORV_ProfileMode_SCurve = 2,
    ZORV_ProfileMode_ElectronicGear = 3
};

/* The move profile and the jerk of its S-curve, in device units; the
   reserved bytes pass unchanged. */
#pragma pack(push, 1)
typedef struct ZORV_ProfileModeParams {
    ZORV_ProfileMode profile;
    uint32_t jerk;
    uint8_t reserved[4];
} ZORV_ProfileModeParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_ProfileModeParams) == 10, "ZORV_ProfileModeParams is 10 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_ProfileModeParams, profile) == 0, "ZORV_ProfileModeParams.profile at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_ProfileModeParams, jerk) == 2, "ZORV_ProfileModeParams.jerk at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_ProfileModeParams, reserved) == 6, "ZORV_ProfileModeParams.reserved at 6");

/* Track and settle of a servo channel: settle time in control cycles,
   windows in encoder counts; the reserved bytes pass unchanged. */
#pragma pack(push, 1)
typedef struct ZORV_TrackSettleParams {
    uint16_t settleTime;
    uint16_t settleWindow;
    uint16_t trackWindow;
    uint8_t reserved[4];
} ZORV_TrackSettleParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_TrackSettleParams) == 10, "ZORV_TrackSettleParams is 10 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_TrackSettleParams, settleTime) == 0, "ZORV_TrackSettleParams.settleTime at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_TrackSettleParams, settleWindow) == 2, "ZORV_TrackSettleParams.settleWindow at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_TrackSettleParams, trackWindow) == 4, "ZORV_TrackSettleParams.trackWindow at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_TrackSettleParams, reserved) == 6, "ZORV_TrackSettleParams.reserved at 6");

/* The motion state a set of position-loop coefficients applies to. */
typedef uint16_t ZORV_PositionLoopScenario;
enum {
    ZORV_PositionLoopScenario_Single = 0,
    ZORV_PositionLoopScenario_Stationary = 1,
    ZORV_PositionLoopScenario_Accelerating = 2,
    ZORV_PositionLoopScenario_AtConstantVelocity = 3
};

/* The coefficients of a position loop, in controller units. */
#pragma pack(push, 1)
typedef struct ZORV_PositionLoopParams {
    uint16_t proportional;
    uint16_t integral;
    uint32_t integralLimit;
    uint16_t derivative;
    uint16_t servoCycles;
    uint16_t scale;
    uint16_t velocityFeedForward;
    uint16_t accelerationFeedForward;
    uint32_t errorLimit;
} ZORV_PositionLoopParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PositionLoopParams) == 22, "ZORV_PositionLoopParams is 22 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, proportional) == 0, "ZORV_PositionLoopParams.proportional at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, integral) == 2, "ZORV_PositionLoopParams.integral at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, integralLimit) == 4,
                   "ZORV_PositionLoopParams.integralLimit at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, derivative) == 8, "ZORV_PositionLoopParams.derivative at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, servoCycles) == 10, "ZORV_PositionLoopParams.servoCycles at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, scale) == 12, "ZORV_PositionLoopParams.scale at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, velocityFeedForward) == 14,
                   "ZORV_PositionLoopParams.velocityFeedForward at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, accelerationFeedForward) == 16,
                   "ZORV_PositionLoopParams.accelerationFeedForward at 16");
ZORV_STATIC_ASSERT(offsetof(ZORV_PositionLoopParams, errorLimit) == 18, "ZORV_PositionLoopParams.errorLimit at 18");

/* The trigger byte of a brushless controller: bit fields. */
typedef uint8_t ZORV_TriggerParamsForDcBrushless;
enum {
    /* Set: the input is active at logic high. */
    ZORV_TriggerParamsForDcBrushless_InputPolarityHigh = 0x01,
    /* The move the input starts (mask 0x0E). */
    ZORV_TriggerParamsForDcBrushless_InputRelativeMove = 0x02,
    ZORV_TriggerParamsForDcBrushless_InputAbsoluteMove = 0x04,
    ZORV_TriggerParamsForDcBrushless_InputHomeMove = 0x08,
    /* Set: the output is active at logic high. */
    ZORV_TriggerParamsForDcBrushless_OutputPolarityHigh = 0x10,
    /* When the output is active (mask 0xE0). */
    ZORV_TriggerParamsForDcBrushless_OutputDuringMotion = 0x20,
    ZORV_TriggerParamsForDcBrushless_OutputMotionComplete = 0x40,
    ZORV_TriggerParamsForDcBrushless_OutputAtMaxVelocity = 0x80
};

/* The trigger byte of a stepper channel: bit fields. */
typedef uint8_t ZORV_TriggerParamsForStepper;
enum {
    ZORV_TriggerParamsForStepper_InputEnabled = 0x01,
    ZORV_TriggerParamsForStepper_OutputEnabled = 0x02,
    /* What drives the output (mask 0x8C, bits 2, 3 and 7). */
    ZORV_TriggerParamsForStepper_OutputFollowsInput = 0x04,
    ZORV_TriggerParamsForStepper_OutputUntilMoveEnd = 0x08,
    ZORV_TriggerParamsForStepper_OutputSoftwareInitiated = 0x80,
    /* The move the input starts (mask 0x70). */
    ZORV_TriggerParamsForStepper_InputRelativeMove = 0x10,
    ZORV_TriggerParamsForStepper_InputAbsoluteMove = 0x20,
    ZORV_TriggerParamsForStepper_InputHomeMove = 0x40
};

/* Whether a rack bay holds a card, as the controller reports it. */
typedef uint16_t ZORV_RackBayOccupiedState;
enum {
    ZORV_RackBayOccupiedState_Occupied = 1,
    ZORV_RackBayOccupiedState_Empty = 2
};

/* A controller's power option. */
typedef uint8_t ZORV_PowerOptions;
enum {
    ZORV_PowerOptions_Standby = 128,
    ZORV_PowerOptions_On = 192
};

/* The knob of an integrated stage: four deflection thresholds (knob units),
   each with the velocity (controller units) beyond it. */
#pragma pack(push, 1)
typedef struct ZORV_PotentiometerParams {
    uint16_t knobDeflection0;
    int32_t knobVelocity1;
    uint16_t knobDeflection1;
    int32_t knobVelocity2;
    uint16_t knobDeflection2;
    int32_t knobVelocity3;
    uint16_t knobDeflection3;
    int32_t knobVelocity4;
} ZORV_PotentiometerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PotentiometerParams) == 24, "ZORV_PotentiometerParams is 24 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobDeflection0) == 0,
                   "ZORV_PotentiometerParams.knobDeflection0 at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobVelocity1) == 2,
                   "ZORV_PotentiometerParams.knobVelocity1 at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobDeflection1) == 6,
                   "ZORV_PotentiometerParams.knobDeflection1 at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobVelocity2) == 8,
                   "ZORV_PotentiometerParams.knobVelocity2 at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobDeflection2) == 12,
                   "ZORV_PotentiometerParams.knobDeflection2 at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobVelocity3) == 14,
                   "ZORV_PotentiometerParams.knobVelocity3 at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobDeflection3) == 18,
                   "ZORV_PotentiometerParams.knobDeflection3 at 18");
ZORV_STATIC_ASSERT(offsetof(ZORV_PotentiometerParams, knobVelocity4) == 20,
                   "ZORV_PotentiometerParams.knobVelocity4 at 20");

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_DRIVE_H */
