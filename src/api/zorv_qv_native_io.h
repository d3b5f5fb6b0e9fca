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

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_IO_H */
