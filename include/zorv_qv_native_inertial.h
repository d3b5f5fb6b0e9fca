/* Inertial piezo motor records and types of the public C interface of
   libzorv_qv_native.so: the status of one motor channel and the parameter
   blocks the controller keeps per channel. Include zorv_qv_native.h rather
   than this header. */
#ifndef ZORV_QV_NATIVE_INERTIAL_H
#define ZORV_QV_NATIVE_INERTIAL_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"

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

/* ---- Stage controller blocks: closed loop, amplifier, detection, network,
   external trigger ---- */

/* Notifications of the stage controllers' parameter blocks (ZORV_NotificationId
   values); both parameters are 0. */
enum {
    /* The abnormal move detection state changed. */
    ZORV_NotificationId_PiezoInertialMotorAbnormalMoveDetectionParamsChanged = 63,
    /* The amplifier output parameters changed. */
    ZORV_NotificationId_PiezoInertialMotorAmplifierOutputParamsChanged = 64,
    /* The preset closed-loop position changed. */
    ZORV_NotificationId_PiezoInertialMotorClosedLoopMoveParamsChanged = 65,
    /* The closed-loop control parameters changed. */
    ZORV_NotificationId_PiezoInertialMotorClosedLoopParamsChanged = 66,
    /* The controller's network set-up changed. */
    ZORV_NotificationId_PiezoInertialMotorEthernetParamsChanged = 68,
    /* The external trigger mode changed. */
    ZORV_NotificationId_PiezoInertialMotorExternalTriggerConfigChanged = 69,
    /* The external trigger distances, positions or analog scaling changed. */
    ZORV_NotificationId_PiezoInertialMotorExternalTriggerParamsChanged = 70
};

/* Closed-loop control of one channel. A set sends the values as they are;
   only writes through the named settings are held to the ranges below. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_ClosedLoopParams {
    uint32_t maxVelocity;  /* encoder counts per cycle, 0 to 20000000 */
    uint32_t proportional; /* 0 to 32767 */
    uint32_t integral;     /* 0 to 32767 */
    uint32_t derivative;   /* 0 to 32767 */
    uint32_t acceleration; /* encoder counts per cycle per cycle, 0 to 1000000000 */
} ZORV_PZIM_ClosedLoopParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_ClosedLoopParams) == 20, "ZORV_PZIM_ClosedLoopParams is 20 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_ClosedLoopParams, acceleration) == 16,
                   "ZORV_PZIM_ClosedLoopParams.acceleration at 16");

/* The preset position of closed-loop moves. A set sends the position as it
   is (a stage may travel beyond the range below); only writes through the
   named setting are held to that range. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_ClosedLoopMoveParams {
    int32_t presetClosedLoopPosition; /* encoder counts, -1000000 to 1000000 */
} ZORV_PZIM_ClosedLoopMoveParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_ClosedLoopMoveParams) == 4, "ZORV_PZIM_ClosedLoopMoveParams is 4 bytes");

/* The amplifier output of one channel. A set sends the values as they are;
   only writes through the named settings are held to the ranges below. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_AmplifierOutputParams {
    uint16_t mode;                  /* passed through as it is */
    uint16_t forwardAmplifierLevel; /* 10 to 100 */
    uint16_t reverseAmplifierLevel; /* 10 to 100 */
} ZORV_PZIM_AmplifierOutputParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_AmplifierOutputParams) == 6, "ZORV_PZIM_AmplifierOutputParams is 6 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_AmplifierOutputParams, reverseAmplifierLevel) == 4,
                   "ZORV_PZIM_AmplifierOutputParams.reverseAmplifierLevel at 4");

/* Whether the controller watches for abnormal moves. Other values are
   passed through. */
typedef uint16_t ZORV_PZIM_AbnormalMoveDetectionState;
enum {
    ZORV_PZIM_AbnormalMoveDetectionState_Disabled = 0,
    ZORV_PZIM_AbnormalMoveDetectionState_Enabled = 1
};

#pragma pack(push, 1)
typedef struct ZORV_PZIM_AbnormalMoveDetectionParams {
    ZORV_PZIM_AbnormalMoveDetectionState abnormalMoveDetection;
} ZORV_PZIM_AbnormalMoveDetectionParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_AbnormalMoveDetectionParams) == 2,
                   "ZORV_PZIM_AbnormalMoveDetectionParams is 2 bytes");

/* Where the controller takes its IPv4 address from. */
typedef uint16_t ZORV_PZIM_IpAddressAssignmentMode;
enum {
    ZORV_PZIM_IpAddressAssignmentMode_FromDhcp = 0,
    ZORV_PZIM_IpAddressAssignmentMode_FromParameters = 1
};

/* The controller's IPv4 set-up. Each address holds its dotted form's first
   number in byte 0: 192.168.1.10 is C0 A8 01 0A. A set sends the record
   unchecked. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_EthernetParams {
    ZORV_PZIM_IpAddressAssignmentMode ipv4AddressAssignmentMode;
    uint8_t ipv4Address[4];
    uint8_t ipv4SubnetMask[4];
    uint8_t ipv4GatewayAddress[4];
} ZORV_PZIM_EthernetParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_EthernetParams) == 14, "ZORV_PZIM_EthernetParams is 14 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_EthernetParams, ipv4Address) == 2, "ZORV_PZIM_EthernetParams.ipv4Address at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_EthernetParams, ipv4SubnetMask) == 6,
                   "ZORV_PZIM_EthernetParams.ipv4SubnetMask at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_EthernetParams, ipv4GatewayAddress) == 10,
                   "ZORV_PZIM_EthernetParams.ipv4GatewayAddress at 10");

/* What the external trigger input does, and on which edge. Values above 6
   are neither refused nor corrected. */
typedef uint16_t ZORV_PZIM_ExternalTriggerMode;
enum {
    ZORV_PZIM_ExternalTriggerMode_Manual = 0,
    ZORV_PZIM_ExternalTriggerMode_AnalogInWithRisingTriggerEdge = 1,
    ZORV_PZIM_ExternalTriggerMode_AnalogInWithFallingTriggerEdge = 2,
    ZORV_PZIM_ExternalTriggerMode_RelativeMoveWithRisingTriggerEdge = 3,
    ZORV_PZIM_ExternalTriggerMode_RelativeMoveWithFallingTriggerEdge = 4,
    ZORV_PZIM_ExternalTriggerMode_AbsoluteMoveWithRisingTriggerEdge = 5,
    ZORV_PZIM_ExternalTriggerMode_AbsoluteMoveWithFallingTriggerEdge = 6
};

#pragma pack(push, 1)
typedef struct ZORV_PZIM_ExternalTriggerConfig {
    ZORV_PZIM_ExternalTriggerMode mode;
} ZORV_PZIM_ExternalTriggerConfig;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_ExternalTriggerConfig) == 2, "ZORV_PZIM_ExternalTriggerConfig is 2 bytes");

/* The distances, positions and analog scaling the trigger modes use. A set
   sends the values as they are; the settings hold distances and positions
   to -10000000..10000000, gains to 0..32768 (whole numbers) and offsets to
   -10000..10000. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_ExternalTriggerParams {
    int32_t relativeDistanceOnRise;  /* encoder counts */
    int32_t relativeDistanceOnFall;  /* encoder counts */
    int32_t absolutePosition1OnRise; /* encoder counts */
    int32_t absolutePosition1OnFall; /* encoder counts */
    int32_t absolutePosition2OnRise; /* encoder counts */
    int32_t absolutePosition2OnFall; /* encoder counts */
    float analogInGain;
    int32_t analogInOffset;
    float analogOutGain;
    int32_t analogOutOffset;
} ZORV_PZIM_ExternalTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_ExternalTriggerParams) == 40, "ZORV_PZIM_ExternalTriggerParams is 40 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_ExternalTriggerParams, analogInGain) == 24,
                   "ZORV_PZIM_ExternalTriggerParams.analogInGain at 24");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_ExternalTriggerParams, analogOutGain) == 32,
                   "ZORV_PZIM_ExternalTriggerParams.analogOutGain at 32");

/* ---- Panel, jog, channel, trigger, move and stage blocks ---- */

/* Notifications these blocks raise (ZORV_NotificationId values; both
   parameters 0). The panel (19), I/O trigger (17), limit switch (23) and
   position count (38) blocks raise the general ids of the same name. */
enum {
    /* The stage channel's jog parameters changed. */
    ZORV_NotificationId_PiezoInertialMotorJogParamsChanged = 71,
    /* The preset open-loop position changed. */
    ZORV_NotificationId_PiezoInertialMotorOpenLoopMoveParamsChanged = 72,
    /* The trigger target position arrived or changed. */
    ZORV_NotificationId_PiezoInertialMotorTriggerTargetPositionChanged = 74,
    ZORV_NotificationId_PiezoInertialMotorTesselTriggerParamsChanged = 82,
    ZORV_NotificationId_PiezoInertialMotorTesselChannelEnableChanged = 83,
    ZORV_NotificationId_PiezoInertialMotorTesselJogParamsChanged = 84,
    ZORV_NotificationId_PiezoInertialMotorTesselFeedbackSignalParamsChanged = 85,
    ZORV_NotificationId_PiezoInertialMotorStageSelectParamsChanged = 86,
    ZORV_NotificationId_PiezoInertialMotorTesselMoveAbsoluteParamsChanged = 87,
    ZORV_NotificationId_PiezoInertialMotorTesselMoveRelativeParamsChanged = 88,
    ZORV_NotificationId_PiezoInertialMotorTesselPidParamsChanged = 90
};

/* The panel of a compact inertial motor controller: what the joystick
   does, its direction, two preset positions and the display brightness.
   The eight trailing bytes are kept and sent back as they were read. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_TesselMmiParams {
    ZORV_TesselMmiJoystickMode joystickMode;
    int32_t maxStepRate;                        /* 1 to 2000 through the settings */
    ZORV_JoystickDirectionSense directionSense; /* 0 disabled, 1 positive, 2 negative */
    int32_t presetPosition1;                    /* encoder counts */
    int32_t presetPosition2;                    /* encoder counts */
    uint16_t displayBrightness;                 /* 0 to 100 through the settings */
    uint8_t reserved[8];
} ZORV_PZIM_TesselMmiParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_TesselMmiParams) == 26, "ZORV_PZIM_TesselMmiParams is 26 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselMmiParams, maxStepRate) == 2, "ZORV_PZIM_TesselMmiParams.maxStepRate at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselMmiParams, directionSense) == 6,
                   "ZORV_PZIM_TesselMmiParams.directionSense at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselMmiParams, presetPosition1) == 8,
                   "ZORV_PZIM_TesselMmiParams.presetPosition1 at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselMmiParams, presetPosition2) == 12,
                   "ZORV_PZIM_TesselMmiParams.presetPosition2 at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselMmiParams, displayBrightness) == 16,
                   "ZORV_PZIM_TesselMmiParams.displayBrightness at 16");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselMmiParams, reserved) == 18, "ZORV_PZIM_TesselMmiParams.reserved at 18");

/* The jog of a compact inertial motor channel, in steps. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_TesselJogParams {
    ZORV_JogMode mode;         /* 1 continuous, 2 single step */
    uint32_t forwardStepSize;  /* 1 to 2000 through the settings */
    uint32_t reverseStepSize;  /* 1 to 2000 through the settings */
    uint32_t stepRate;         /* 1 to 2000 through the settings */
    uint32_t stepAcceleration; /* 1 to 100000 through the settings */
} ZORV_PZIM_TesselJogParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_TesselJogParams) == 18, "ZORV_PZIM_TesselJogParams is 18 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselJogParams, forwardStepSize) == 2,
                   "ZORV_PZIM_TesselJogParams.forwardStepSize at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselJogParams, reverseStepSize) == 6,
                   "ZORV_PZIM_TesselJogParams.reverseStepSize at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselJogParams, stepRate) == 10, "ZORV_PZIM_TesselJogParams.stepRate at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselJogParams, stepAcceleration) == 14,
                   "ZORV_PZIM_TesselJogParams.stepAcceleration at 14");

/* Which output channel, or pair of channels, of the unit is active. A unit
   accepts only the modes its product supports. */
typedef uint16_t ZORV_PZIM_TesselChannelEnableMode;
enum {
    ZORV_PZIM_TesselChannelEnableMode_None = 0,
    ZORV_PZIM_TesselChannelEnableMode_Channel1 = 1,
    ZORV_PZIM_TesselChannelEnableMode_Channel2 = 2,
    ZORV_PZIM_TesselChannelEnableMode_Channel3 = 3,
    ZORV_PZIM_TesselChannelEnableMode_Channel4 = 4,
    ZORV_PZIM_TesselChannelEnableMode_Channel1And2 = 5,
    ZORV_PZIM_TesselChannelEnableMode_Channel3And4 = 6
};
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_TesselChannelEnableMode) == 2, "ZORV_PZIM_TesselChannelEnableMode is 2 bytes");

/* The feedback signal of one channel; only the mode is interpreted, the
   rest is kept and sent back as it was read. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_TesselFeedbackSignalParams {
    uint16_t mode; /* 0 disabled, 1 limit switch */
    uint32_t reserved1;
    uint16_t reserved2[4];
} ZORV_PZIM_TesselFeedbackSignalParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_TesselFeedbackSignalParams) == 14,
                   "ZORV_PZIM_TesselFeedbackSignalParams is 14 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselFeedbackSignalParams, reserved1) == 2,
                   "ZORV_PZIM_TesselFeedbackSignalParams.reserved1 at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselFeedbackSignalParams, reserved2) == 6,
                   "ZORV_PZIM_TesselFeedbackSignalParams.reserved2 at 6");

/* What a trigger I/O line of a compact inertial motor controller does. */
typedef uint16_t ZORV_PZIM_TesselIoTriggerMode;
enum {
    ZORV_PZIM_TesselIoTriggerMode_Disabled = 0,
    ZORV_PZIM_TesselIoTriggerMode_GeneralPurposeInput = 1,
    ZORV_PZIM_TesselIoTriggerMode_TriggerInRelativeMove = 2,
    ZORV_PZIM_TesselIoTriggerMode_TriggerInAbsoluteMove = 3,
    ZORV_PZIM_TesselIoTriggerMode_TriggerInResetCount = 4,
    ZORV_PZIM_TesselIoTriggerMode_GeneralPurposeOutput = 10,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutInMotion = 11,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutAtMaxRate = 12,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutPositionStepForward = 13,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutPositionStepReverse = 14,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutPositionStepBoth = 15,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutForwardLimit = 16,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutReverseLimit = 17,
    ZORV_PZIM_TesselIoTriggerMode_TriggerOutEitherLimit = 18
};

/* The channel a trigger line serves; kept and sent back as read. */
typedef uint16_t ZORV_PZIM_TesselTriggerChannel;

/* The two trigger I/O lines of a compact inertial motor controller. The
   record concerns the whole unit (it carries no channel). A unit refuses
   modes its product does not support; polarities are sent as given. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_TesselIoTriggerParams {
    ZORV_PZIM_TesselTriggerChannel triggerChannel1;
    ZORV_PZIM_TesselTriggerChannel triggerChannel2;
    ZORV_PZIM_TesselIoTriggerMode io1Mode;
    ZORV_TesselIoTriggerPolarity io1Polarity; /* 1 active high, 2 active low */
    ZORV_PZIM_TesselIoTriggerMode io2Mode;
    ZORV_TesselIoTriggerPolarity io2Polarity;
    uint8_t reserved[12];
} ZORV_PZIM_TesselIoTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_TesselIoTriggerParams) == 24, "ZORV_PZIM_TesselIoTriggerParams is 24 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselIoTriggerParams, io1Mode) == 4,
                   "ZORV_PZIM_TesselIoTriggerParams.io1Mode at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselIoTriggerParams, io2Mode) == 8,
                   "ZORV_PZIM_TesselIoTriggerParams.io2Mode at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselIoTriggerParams, reserved) == 12,
                   "ZORV_PZIM_TesselIoTriggerParams.reserved at 12");

/* The trigger-output pulse train of a compact inertial motor channel. The
   pulse width lies before the number of cycles; the reserved bytes are sent
   back as they were read. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_TesselTriggerParams {
    int32_t startPositionForward;
    int32_t intervalForward;
    uint32_t numberPulsesForward;
    int32_t startPositionReverse;
    int32_t intervalReverse;
    uint32_t numberPulsesReverse;
    uint32_t pulseWidth; /* microseconds */
    uint32_t numberCycles;
    uint8_t reserved[12];
} ZORV_PZIM_TesselTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_TesselTriggerParams) == 44, "ZORV_PZIM_TesselTriggerParams is 44 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselTriggerParams, numberPulsesReverse) == 20,
                   "ZORV_PZIM_TesselTriggerParams.numberPulsesReverse at 20");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselTriggerParams, pulseWidth) == 24,
                   "ZORV_PZIM_TesselTriggerParams.pulseWidth at 24");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselTriggerParams, numberCycles) == 28,
                   "ZORV_PZIM_TesselTriggerParams.numberCycles at 28");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_TesselTriggerParams, reserved) == 32,
                   "ZORV_PZIM_TesselTriggerParams.reserved at 32");

/* The preset open-loop position of a stage channel (device units). */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_OpenLoopMoveParams {
    int32_t presetOpenLoopPosition;
} ZORV_PZIM_OpenLoopMoveParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_OpenLoopMoveParams) == 4, "ZORV_PZIM_OpenLoopMoveParams is 4 bytes");

/* The channel's two position counters, passed as they are. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_PositionCounts {
    int32_t position;
    int32_t encoderCount;
} ZORV_PZIM_PositionCounts;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_PositionCounts) == 8, "ZORV_PZIM_PositionCounts is 8 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_PositionCounts, encoderCount) == 4,
                   "ZORV_PZIM_PositionCounts.encoderCount at 4");

/* The stage family attached to a compact inertial motor controller. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_StageSelectParams {
    uint16_t stageType; /* 1 or 2 */
    uint8_t reserved[2];
} ZORV_PZIM_StageSelectParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_StageSelectParams) == 4, "ZORV_PZIM_StageSelectParams is 4 bytes");

/* The hard-limit switches of an inertial motor channel. Modes 6 and 128 are
   refused; the third word is passed as it is. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_LimitSwitchParams {
    ZORV_HardLimitOperatingMode forwardHardLimit;
    ZORV_HardLimitOperatingMode reverseHardLimit;
    uint16_t reserved;
} ZORV_PZIM_LimitSwitchParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_LimitSwitchParams) == 6, "ZORV_PZIM_LimitSwitchParams is 6 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_LimitSwitchParams, reverseHardLimit) == 2,
                   "ZORV_PZIM_LimitSwitchParams.reverseHardLimit at 2");

/* The jog of an inertial stage channel, open and closed loop. */
#pragma pack(push, 1)
typedef struct ZORV_PZIM_JogParams {
    ZORV_JogMode mode;               /* 1 continuous, 2 single step */
    uint32_t openLoopStepSize;       /* 1 to 20000 through the settings */
    uint32_t openLoopMaxVelocity;    /* 800 to 20000 through the settings */
    uint32_t openLoopAcceleration;   /* 1 to 20000 through the settings */
    int32_t closedLoopStepSize;      /* 0 to 2000000 through the settings */
    int32_t closedLoopMaxVelocity;   /* 0 to 20000000 through the settings */
    int32_t closedLoopAcceleration;  /* 0 to 1000000000 through the settings */
} ZORV_PZIM_JogParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZIM_JogParams) == 26, "ZORV_PZIM_JogParams is 26 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_JogParams, openLoopMaxVelocity) == 6,
                   "ZORV_PZIM_JogParams.openLoopMaxVelocity at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_JogParams, closedLoopStepSize) == 14,
                   "ZORV_PZIM_JogParams.closedLoopStepSize at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZIM_JogParams, closedLoopAcceleration) == 22,
                   "ZORV_PZIM_JogParams.closedLoopAcceleration at 22");

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_INERTIAL_H */
