/* I/O records and types of the public C interface of libzorv_qv_native.so:
   front panels, joysticks and displays, triggers, digital and analogue I/O.
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_IO_H
#define ZORV_QV_NATIVE_IO_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Compact-controller panel, triggers, digital I/O and position counter ---- */

/* What the joystick of a compact controller's panel does. */
typedef uint16_t ZORV_TesselMmiJoystickMode;
enum {
    ZORV_TesselMmiJoystickMode_ControlsVelocity = 1,
    ZORV_TesselMmiJoystickMode_Jogs = 2,
    ZORV_TesselMmiJoystickMode_GoesToPosition = 3
};

/* The direction sense of a compact controller's joystick. */
typedef uint16_t ZORV_TesselMmiJoystickDirectionSense;
enum {
    ZORV_TesselMmiJoystickDirectionSense_Disabled = 0,
    ZORV_TesselMmiJoystickDirectionSense_Normal = 1,
    ZORV_TesselMmiJoystickDirectionSense_Inverted = 2
};

/* The panel of a compact single-channel controller: joystick and display. */
#pragma pack(push, 1)
typedef struct ZORV_TesselMmiParams {
    ZORV_TesselMmiJoystickMode joystickMode;
    uint32_t joystickMaxVelocity;  /* encoder counts per cycle */
    uint32_t joystickAcceleration; /* encoder counts per cycle per cycle */
    ZORV_TesselMmiJoystickDirectionSense joystickDirectionSense;
    int32_t presetPosition1; /* encoder counts */
    int32_t presetPosition2; /* encoder counts */
    uint16_t displayBrightness; /* 0 to 100 */
    uint16_t displayTimeout;    /* minutes, 0 to 480 */
    uint16_t displayDimLevel;   /* 0 to 10 */
    int32_t presetPosition3;    /* encoder counts */
    uint16_t joystickSensitivity;
    uint8_t reserved[2];
} ZORV_TesselMmiParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_TesselMmiParams) == 34, "ZORV_TesselMmiParams is 34 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, joystickMaxVelocity) == 2,
                   "ZORV_TesselMmiParams.joystickMaxVelocity at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, joystickAcceleration) == 6,
                   "ZORV_TesselMmiParams.joystickAcceleration at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, joystickDirectionSense) == 10,
                   "ZORV_TesselMmiParams.joystickDirectionSense at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, presetPosition1) == 12, "ZORV_TesselMmiParams.presetPosition1 at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, presetPosition2) == 16, "ZORV_TesselMmiParams.presetPosition2 at 16");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, displayBrightness) == 20,
                   "ZORV_TesselMmiParams.displayBrightness at 20");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, displayTimeout) == 22, "ZORV_TesselMmiParams.displayTimeout at 22");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, displayDimLevel) == 24, "ZORV_TesselMmiParams.displayDimLevel at 24");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, presetPosition3) == 26, "ZORV_TesselMmiParams.presetPosition3 at 26");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, joystickSensitivity) == 30,
                   "ZORV_TesselMmiParams.joystickSensitivity at 30");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselMmiParams, reserved) == 32, "ZORV_TesselMmiParams.reserved at 32");

/* The position-trigger output of a compact single-channel controller. */
#pragma pack(push, 1)
typedef struct ZORV_TesselPositionTriggerParams {
    int32_t forwardStartPosition;   /* encoder counts */
    uint32_t forwardInterval;       /* encoder counts */
    uint32_t forwardNumberOfPulses;
    int32_t reverseStartPosition;   /* encoder counts */
    uint32_t reverseInterval;       /* encoder counts */
    uint32_t reverseNumberOfPulses;
    uint32_t pulseWidth;            /* microseconds */
    uint32_t numberOfCycles;
    uint8_t reserved[12];
} ZORV_TesselPositionTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_TesselPositionTriggerParams) == 44, "ZORV_TesselPositionTriggerParams is 44 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, forwardInterval) == 4,
                   "ZORV_TesselPositionTriggerParams.forwardInterval at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, forwardNumberOfPulses) == 8,
                   "ZORV_TesselPositionTriggerParams.forwardNumberOfPulses at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, reverseStartPosition) == 12,
                   "ZORV_TesselPositionTriggerParams.reverseStartPosition at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, reverseInterval) == 16,
                   "ZORV_TesselPositionTriggerParams.reverseInterval at 16");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, reverseNumberOfPulses) == 20,
                   "ZORV_TesselPositionTriggerParams.reverseNumberOfPulses at 20");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, pulseWidth) == 24,
                   "ZORV_TesselPositionTriggerParams.pulseWidth at 24");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, numberOfCycles) == 28,
                   "ZORV_TesselPositionTriggerParams.numberOfCycles at 28");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselPositionTriggerParams, reserved) == 32,
                   "ZORV_TesselPositionTriggerParams.reserved at 32");

/* The mode of a compact controller's trigger I/O connector; 5 to 9 are not
   used. */
typedef uint16_t ZORV_TesselIoTriggerMode;
enum {
    ZORV_TesselIoTriggerMode_Disabled = 0,
    ZORV_TesselIoTriggerMode_GeneralPurposeInput = 1,
    ZORV_TesselIoTriggerMode_InputTriggersRelativeMove = 2,
    ZORV_TesselIoTriggerMode_InputTriggersAbsoluteMove = 3,
    ZORV_TesselIoTriggerMode_InputTriggersHomeMove = 4,
    ZORV_TesselIoTriggerMode_GeneralPurposeOutput = 10,
    ZORV_TesselIoTriggerMode_OutputActiveDuringMotion = 11,
    ZORV_TesselIoTriggerMode_OutputActiveAtMaxVelocity = 12,
    ZORV_TesselIoTriggerMode_OutputPulsedInForwardDirection = 13,
    ZORV_TesselIoTriggerMode_OutputPulsedInReverseDirection = 14,
    ZORV_TesselIoTriggerMode_OutputPulsedInBothDirections = 15
};

/* The active level of a compact controller's trigger I/O connector. */
typedef uint16_t ZORV_TesselIoTriggerPolarity;
enum {
    ZORV_TesselIoTriggerPolarity_ActiveIsLogicHigh = 1,
    ZORV_TesselIoTriggerPolarity_ActiveIsLogicLow = 2
};

/* The two trigger I/O connectors of a compact single-channel controller. */
#pragma pack(push, 1)
typedef struct ZORV_TesselIoTriggerParams {
    ZORV_TesselIoTriggerMode trigger1Mode;
    ZORV_TesselIoTriggerPolarity trigger1Polarity;
    ZORV_TesselIoTriggerMode trigger2Mode;
    ZORV_TesselIoTriggerPolarity trigger2Polarity;
    uint8_t reserved[12];
} ZORV_TesselIoTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_TesselIoTriggerParams) == 20, "ZORV_TesselIoTriggerParams is 20 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselIoTriggerParams, trigger1Polarity) == 2,
                   "ZORV_TesselIoTriggerParams.trigger1Polarity at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselIoTriggerParams, trigger2Mode) == 4,
                   "ZORV_TesselIoTriggerParams.trigger2Mode at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselIoTriggerParams, trigger2Polarity) == 6,
                   "ZORV_TesselIoTriggerParams.trigger2Polarity at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_TesselIoTriggerParams, reserved) == 8, "ZORV_TesselIoTriggerParams.reserved at 8");

/* The input bits of a controller, as it reports them. */
typedef uint32_t ZORV_DigitalInput;

/* A set of digital outputs: bit n-1 stands for output n. */
typedef uint8_t ZORV_DigitalOutput;
enum {
    ZORV_DigitalOutput_None = 0,
    ZORV_DigitalOutput_1 = 1,
    ZORV_DigitalOutput_2 = 2,
    ZORV_DigitalOutput_3 = 4,
    ZORV_DigitalOutput_4 = 8,
    ZORV_DigitalOutput_All = 15
};

/* The position counter of a motor channel, in device units. */
typedef int32_t ZORV_PositionCounter;

/* ---- Buttons, joystick, panel lock, displays, I/O ports, encoder, ADC, analogue monitors, auxiliary I/O ---- */

/* Notifications of these features; param1 and param2 are 0 unless noted. */
enum {
    /* param1: address (below 4 GiB, or 0) of a uint16_t copy of the monitor
       number, valid during the call; param2: 2. */
    ZORV_NotificationId_AnalogMonitorConfigurationParamsChanged = 0,
    /* param1: address of a uint16_t copy of the auxiliary port; param2: 2. */
    ZORV_NotificationId_AuxIoPortModeChanged = 1,
    ZORV_NotificationId_AuxIoSoftwareStatesChanged = 2,
    ZORV_NotificationId_EncoderCounterChanged = 8,
    /* param1: address of a uint16_t copy of the I/O port; param2: 2. */
    ZORV_NotificationId_IoConfigurationParamsChanged = 12,
    ZORV_NotificationId_IoPositionTriggerEnableStateChanged = 13,
    ZORV_NotificationId_IoTriggerParamsChanged = 14,
    ZORV_NotificationId_JoystickParamsChanged = 16,
    ZORV_NotificationId_TesselMmiLockStateChanged = 18,
    ZORV_NotificationId_LcdDisplayParamsChanged = 21,
    ZORV_NotificationId_LcdMoveParamsChanged = 22,
    ZORV_NotificationId_AdcInputsChanged = 54,
    ZORV_NotificationId_ButtonParamsChanged = 57,
    ZORV_NotificationId_AuxIoConfigurationChanged = 76
};

/* What the two buttons of an integrated stage do. */
typedef uint16_t ZORV_ButtonMode;
enum {
    ZORV_ButtonMode_Jog = 1,
    ZORV_ButtonMode_MoveToPresetPosition = 2
};

/* The buttons' parameters; positions in the controller's position units,
   program times in milliseconds. */
#pragma pack(push, 1)
typedef struct ZORV_ButtonParams {
    ZORV_ButtonMode mode;
    int32_t button1PresetPosition;
    int32_t button2PresetPosition;
    uint16_t button1PresetPositionProgramTime;
    uint16_t button2PresetPositionProgramTime;
} ZORV_ButtonParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_ButtonParams) == 14, "ZORV_ButtonParams is 14 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_ButtonParams, button1PresetPosition) == 2, "button1PresetPosition at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_ButtonParams, button2PresetPosition) == 6, "button2PresetPosition at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_ButtonParams, button1PresetPositionProgramTime) == 10,
                   "button1PresetPositionProgramTime at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_ButtonParams, button2PresetPositionProgramTime) == 12,
                   "button2PresetPositionProgramTime at 12");

/* The direction in which joystick deflection moves the axis. */
typedef uint16_t ZORV_JoystickDirectionSense;
enum {
    ZORV_JoystickDirectionSense_Positive = 1,
    ZORV_JoystickDirectionSense_Negative = 2
};

/* A channel's joystick parameters, in the controller's velocity and
   acceleration units. */
#pragma pack(push, 1)
typedef struct ZORV_JoystickParams {
    uint32_t lowGearMaxVelocity;
    uint32_t highGearMaxVelocity;
    uint32_t lowGearAcceleration;
    uint32_t highGearAcceleration;
    ZORV_JoystickDirectionSense directionSense;
} ZORV_JoystickParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_JoystickParams) == 18, "ZORV_JoystickParams is 18 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_JoystickParams, highGearMaxVelocity) == 4, "highGearMaxVelocity at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_JoystickParams, lowGearAcceleration) == 8, "lowGearAcceleration at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_JoystickParams, highGearAcceleration) == 12, "highGearAcceleration at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_JoystickParams, directionSense) == 16, "directionSense at 16");

/* Whether a compact controller's panel controls are locked. */
typedef uint8_t ZORV_TesselMmiLockState;
enum {
    ZORV_TesselMmiLockState_Locked = 1,
    ZORV_TesselMmiLockState_Unlocked = 2
};

/* The front-panel knob and display of a benchtop brushless controller;
   brightness and dim level 0 to 100, timeout in minutes. reserved passes
   unchanged. */
#pragma pack(push, 1)
typedef struct ZORV_LcdDisplayParams {
    int16_t knobSensitivity;
    uint16_t displayBrightness;
    uint16_t displayTimeout;
    uint16_t displayDimLevel;
    uint8_t reserved[20];
} ZORV_LcdDisplayParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_LcdDisplayParams) == 28, "ZORV_LcdDisplayParams is 28 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdDisplayParams, displayBrightness) == 2, "displayBrightness at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdDisplayParams, displayTimeout) == 4, "displayTimeout at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdDisplayParams, displayDimLevel) == 6, "displayDimLevel at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdDisplayParams, reserved) == 8, "reserved at 8");

/* What turning the knob does. */
typedef uint16_t ZORV_KnobMode;
enum {
    ZORV_KnobMode_Velocity = 1,
    ZORV_KnobMode_Jog = 2
};

/* How the front-panel knob moves one bay channel, in encoder counts (per
   cycle, per cycle). reserved passes unchanged. */
#pragma pack(push, 1)
typedef struct ZORV_LcdMoveParams {
    ZORV_KnobMode knobMode;
    int32_t jogStepSize;
    int32_t acceleration;
    int32_t maxVelocity;
    uint16_t jogStopMode; /* how a knob jog stops: 1 immediate, 2 profiled (ZORV_JogStopMode) */
    int32_t presetPositions[3];
    uint8_t reserved[20];
} ZORV_LcdMoveParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_LcdMoveParams) == 48, "ZORV_LcdMoveParams is 48 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdMoveParams, jogStepSize) == 2, "jogStepSize at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdMoveParams, acceleration) == 6, "acceleration at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdMoveParams, maxVelocity) == 10, "maxVelocity at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdMoveParams, jogStopMode) == 14, "jogStopMode at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdMoveParams, presetPositions) == 16, "presetPositions at 16");
ZORV_STATIC_ASSERT(offsetof(ZORV_LcdMoveParams, reserved) == 28, "reserved at 28");

/* What an input trigger does. */
typedef uint16_t ZORV_TriggerInMode;
enum {
    ZORV_TriggerInMode_Disabled = 0,
    ZORV_TriggerInMode_GeneralPurpose = 1,
    ZORV_TriggerInMode_TriggersRelativeMove = 2,
    ZORV_TriggerInMode_TriggersAbsoluteMove = 3,
    ZORV_TriggerInMode_TriggersHomeMove = 4,
    ZORV_TriggerInMode_TriggersStopMove = 5
};
/* Where an input trigger comes from. */
typedef uint16_t ZORV_TriggerInSource;
enum {
    ZORV_TriggerInSource_Software = 0,
    ZORV_TriggerInSource_Io1 = 1,
    ZORV_TriggerInSource_Io2 = 2,
    ZORV_TriggerInSource_Io3 = 3,
    ZORV_TriggerInSource_AuxIoUserInput1 = 4,
    ZORV_TriggerInSource_AuxIoUserInput2 = 5,
    ZORV_TriggerInSource_AuxIoUserInput3 = 6,
    ZORV_TriggerInSource_AuxIoUserInput4 = 7
};
/* What drives the trigger output. */
typedef uint16_t ZORV_TriggerOutMode;
enum {
    ZORV_TriggerOutMode_GeneralPurpose = 10,
    ZORV_TriggerOutMode_ActiveDuringMotion = 11,
    ZORV_TriggerOutMode_ActiveAtMaxVelocity = 12,
    ZORV_TriggerOutMode_PulsedInForwardDirection = 13,
    ZORV_TriggerOutMode_PulsedInReverseDirection = 14,
    ZORV_TriggerOutMode_PulsedInBothDirections = 15,
    ZORV_TriggerOutMode_ActiveAtForwardLimit = 16,
    ZORV_TriggerOutMode_ActiveAtReverseLimit = 17,
    ZORV_TriggerOutMode_ActiveAtBothLimits = 18
};
/* The active level of a trigger input or output. */
typedef uint16_t ZORV_TriggerPolarity;
enum {
    ZORV_TriggerPolarity_ActiveHigh = 1,
    ZORV_TriggerPolarity_ActiveLow = 2
};

/* A channel's trigger input and output; positions and intervals in encoder
   counts, the pulse width in microseconds. reserved passes unchanged. */
#pragma pack(push, 1)
typedef struct ZORV_IoTriggerParams {
    ZORV_TriggerInMode triggerInMode;
    ZORV_TriggerPolarity triggerInPolarity;
    ZORV_TriggerInSource triggerInSource;
    ZORV_TriggerOutMode triggerOutMode;
    ZORV_TriggerPolarity triggerOutPolarity;
    int32_t triggerOutForwardStartPosition;
    int32_t triggerOutForwardInterval;
    int32_t triggerOutForwardNumberOfPulses;
    int32_t triggerOutReverseStartPosition;
    int32_t triggerOutReverseInterval;
    int32_t triggerOutReverseNumberOfPulses;
    uint32_t triggerOutPulseWidth;
    uint32_t triggerOutNumberOfCycles;
    uint8_t reserved[8];
} ZORV_IoTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_IoTriggerParams) == 50, "ZORV_IoTriggerParams is 50 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoTriggerParams, triggerInSource) == 4, "triggerInSource at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoTriggerParams, triggerOutForwardStartPosition) == 10,
                   "triggerOutForwardStartPosition at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoTriggerParams, triggerOutReverseNumberOfPulses) == 30,
                   "triggerOutReverseNumberOfPulses at 30");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoTriggerParams, triggerOutPulseWidth) == 34, "triggerOutPulseWidth at 34");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoTriggerParams, triggerOutNumberOfCycles) == 38, "triggerOutNumberOfCycles at 38");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoTriggerParams, reserved) == 42, "reserved at 42");

/* A general I/O port, numbered from 1. */
typedef uint16_t ZORV_IoPortNumber;
/* What a general I/O port does. */
typedef uint16_t ZORV_IoPortMode;
enum {
    ZORV_IoPortMode_DigitalInput = 0,
    ZORV_IoPortMode_DigitalOutput = 1,
    ZORV_IoPortMode_AnalogOutput = 2
};
/* What drives a port's trigger output. */
typedef uint16_t ZORV_IoTriggerOutSource;
enum {
    ZORV_IoTriggerOutSource_Software = 0,
    ZORV_IoTriggerOutSource_Channel1 = 1,
    ZORV_IoTriggerOutSource_Channel2 = 2,
    ZORV_IoTriggerOutSource_Channel3 = 3
};

/* One general I/O port's configuration. */
#pragma pack(push, 1)
typedef struct ZORV_IoConfigurationParams {
    ZORV_IoPortMode mode;
    ZORV_IoTriggerOutSource triggerOutSource;
} ZORV_IoConfigurationParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_IoConfigurationParams) == 4, "ZORV_IoConfigurationParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_IoConfigurationParams, triggerOutSource) == 2, "triggerOutSource at 2");

/* Whether a channel's position trigger is armed. */
typedef uint8_t ZORV_IoPositionTriggerEnableState;
enum {
    ZORV_IoPositionTriggerEnableState_Armed = 1,
    ZORV_IoPositionTriggerEnableState_Canceled = 2
};

/* The two ADC input readings of a benchtop stepper channel, as reported. */
#pragma pack(push, 1)
typedef struct ZORV_AdcInputs {
    uint16_t adcInput1;
    uint16_t adcInput2;
} ZORV_AdcInputs;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_AdcInputs) == 4, "ZORV_AdcInputs is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_AdcInputs, adcInput2) == 2, "adcInput2 at 2");

/* An analog monitor output, numbered from 1. */
typedef uint16_t ZORV_AnalogMonitorNumber;
/* The system variable an analog monitor puts out. */
typedef uint16_t ZORV_AnalogMonitorSystemVariable;
enum {
    ZORV_AnalogMonitorSystemVariable_PositionError = 1,
    ZORV_AnalogMonitorSystemVariable_Position = 2,
    ZORV_AnalogMonitorSystemVariable_MotorCurrentPhaseA = 3,
    ZORV_AnalogMonitorSystemVariable_MotorCurrentPhaseB = 4,
    ZORV_AnalogMonitorSystemVariable_MotorCurrentPhaseC = 5,
    ZORV_AnalogMonitorSystemVariable_MotorCurrent = 6
};

/* One analog monitor: the motor channel and variable it puts out, with a
   scale and an offset. */
#pragma pack(push, 1)
typedef struct ZORV_AnalogMonitorConfigurationParams {
    uint16_t motorChannel;
    ZORV_AnalogMonitorSystemVariable systemVariable;
    int32_t scale;
    int32_t offset;
} ZORV_AnalogMonitorConfigurationParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_AnalogMonitorConfigurationParams) == 12,
                   "ZORV_AnalogMonitorConfigurationParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_AnalogMonitorConfigurationParams, systemVariable) == 2, "systemVariable at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_AnalogMonitorConfigurationParams, scale) == 4, "scale at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_AnalogMonitorConfigurationParams, offset) == 8, "offset at 8");

/* A set of auxiliary I/O ports, one flag each. */
typedef uint16_t ZORV_AuxIoPortNumber;
enum {
    ZORV_AuxIoPortNumber_None = 0,
    ZORV_AuxIoPortNumber_Port1 = 1,
    ZORV_AuxIoPortNumber_Port2 = 2,
    ZORV_AuxIoPortNumber_Port3 = 4
};
/* What an auxiliary I/O port does. */
typedef uint16_t ZORV_AuxIoPortMode;
enum {
    ZORV_AuxIoPortMode_SoftwareControlled = 1,
    ZORV_AuxIoPortMode_EncoderOutput = 2
};

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_IO_H */
