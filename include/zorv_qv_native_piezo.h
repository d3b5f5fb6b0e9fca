/* Piezo records and types of the public C interface of libzorv_qv_native.so:
   piezo amplifier channels and the compact strain-gauge piezo controller.
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_PIEZO_H
#define ZORV_QV_NATIVE_PIEZO_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Notifications of the piezo amplifier features (both parameters are 0). */
enum {
    /* The maximum output voltage record changed. */
    ZORV_NotificationId_MaxOutputVoltageParamsChanged = 27,
    /* The maximum travel changed. */
    ZORV_NotificationId_MaxTravelChanged = 28,
    /* The output voltage changed (set or reported). */
    ZORV_NotificationId_OutputVoltageChanged = 29,
    /* The output voltage control source record changed. */
    ZORV_NotificationId_OutputVoltageControlSourceParamsChanged = 30,
    /* The output waveform parameters read back from the controller changed. */
    ZORV_NotificationId_OutputWaveformParamsChanged = 31,
    /* The reported position changed. */
    ZORV_NotificationId_PositionChanged = 32,
    /* The position control mode changed (set or reported). */
    ZORV_NotificationId_PositionControlModeChanged = 33,
    /* The channel's status record changed. */
    ZORV_NotificationId_PiezoStatusChanged = 36,
    /* The piezo position loop constants changed. */
    ZORV_NotificationId_PiezoPositionLoopParamsChanged = 34,
    /* The slew rates changed. */
    ZORV_NotificationId_SlewRateParamsChanged = 35,
    /* The status bits read on their own changed. */
    ZORV_NotificationId_PiezoStatusBitsChanged = 37,
    /* The strain-gauge controller's I/O settings changed. */
    ZORV_NotificationId_PrewenIoSettingsParamsChanged = 60,
    /* The strain-gauge controller's trigger and monitor record changed. */
    ZORV_NotificationId_PrewenIoTriggerParamsChanged = 61,
    /* The strain-gauge controller's panel record changed. */
    ZORV_NotificationId_PrewenMmiParamsChanged = 62
};

/* ---- Output, loop mode and status ---- */

/* How a piezo channel is driven: open loop (the output voltage is
   commanded) or closed loop (a position sensor closes the loop and the
   position is commanded), each also smoothed. A product accepts only the
   modes it lists. */
typedef uint8_t ZORV_PZ_PositionControlMode;
enum {
    ZORV_PositionControlMode_OpenLoop = 1,
    ZORV_PositionControlMode_ClosedLoop = 2,
    ZORV_PositionControlMode_OpenLoopSmooth = 3,
    ZORV_PositionControlMode_ClosedLoopSmooth = 4
};

/* The 32 status bits of a piezo channel; the bits named here each drive a
   status item of the same name. */
typedef uint32_t ZORV_PZ_StatusBit;
enum {
    ZORV_PZ_StatusBit_ActuatorConnected = 0x00000001,
    ZORV_PZ_StatusBit_Zeroed = 0x00000010,
    ZORV_PZ_StatusBit_Zeroing = 0x00000020,
    ZORV_PZ_StatusBit_ExternalStrainGaugeConnected = 0x00000100,
    ZORV_PZ_StatusBit_ClosedLoopPositionControl = 0x00000400,
    ZORV_PZ_StatusBit_Overtemperature = 0x00000800,
    ZORV_PZ_StatusBit_PositionUnderTravel = 0x00001000,
    ZORV_PZ_StatusBit_PositionOverTravel = 0x00002000,
    ZORV_PZ_StatusBit_DigitalInput1 = 0x00100000,
    ZORV_PZ_StatusBit_DigitalInput2 = 0x00200000,
    ZORV_PZ_StatusBit_DigitalInput3 = 0x00400000,
    ZORV_PZ_StatusBit_DigitalInput4 = 0x00800000,
    ZORV_PZ_StatusBit_DigitalInput5 = 0x01000000,
    ZORV_PZ_StatusBit_DigitalInput6 = 0x02000000,
    ZORV_PZ_StatusBit_DigitalInput7 = 0x04000000,
    ZORV_PZ_StatusBit_DigitalInput8 = 0x08000000,
    ZORV_PZ_StatusBit_PowerOk = 0x10000000,
    ZORV_PZ_StatusBit_Active = 0x20000000,
    ZORV_PZ_StatusBit_Error = 0x40000000
};
#define ZORV_PZ_StatusBit_Enabled ((ZORV_PZ_StatusBit)0x80000000u)

/* The status of one piezo channel, byte for byte as the controller reports
   it (little-endian). Output voltage and position are in device units:
   32767 stands for the channel's maximum output voltage and maximum
   travel. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_Status {
    int16_t outputVoltage;
    int16_t position;
    ZORV_PZ_StatusBit statusBits;
} ZORV_PZ_Status;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_Status) == 8, "ZORV_PZ_Status is 8 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_Status, outputVoltage) == 0, "ZORV_PZ_Status.outputVoltage at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_Status, position) == 2, "ZORV_PZ_Status.position at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_Status, statusBits) == 4, "ZORV_PZ_Status.statusBits at 4");

/* ---- Output voltage and travel ranges ---- */

/* The output voltage range of a piezo amplifier channel. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_MaxOutputVoltageParams {
    /* Tenths of a volt: 750 (75 V), 1000 (100 V) or 1500 (150 V). */
    uint16_t voltageRange;
    /* As the controller reports it; a set sends 0 here. */
    uint16_t reserved;
} ZORV_PZ_MaxOutputVoltageParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_MaxOutputVoltageParams) == 4, "ZORV_PZ_MaxOutputVoltageParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_MaxOutputVoltageParams, voltageRange) == 0,
                   "ZORV_PZ_MaxOutputVoltageParams.voltageRange at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_MaxOutputVoltageParams, reserved) == 2,
                   "ZORV_PZ_MaxOutputVoltageParams.reserved at 2");

/* ---- Voltage source, position loop and slew rates ---- */

/* Which inputs drive a piezo channel's output voltage; both, one or
   neither may be set. Other bits are carried as they are. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OutputVoltageControlSourceParams {
    /* 0x0001: the external signal; 0x0002: the knob. */
    uint16_t controlSource;
} ZORV_PZ_OutputVoltageControlSourceParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OutputVoltageControlSourceParams) == 2,
                   "ZORV_PZ_OutputVoltageControlSourceParams is 2 bytes");

/* The constants of a piezo channel's position loop, raw device numbers
   (the settings take 0 to 255; a record is sent as given). */
#pragma pack(push, 1)
typedef struct ZORV_PZ_PositionLoopParams {
    uint16_t proportional;
    uint16_t integral;
} ZORV_PZ_PositionLoopParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_PositionLoopParams) == 4, "ZORV_PZ_PositionLoopParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PositionLoopParams, integral) == 2, "ZORV_PZ_PositionLoopParams.integral at 2");

/* How fast the output voltage may change, device numbers. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_SlewRateParams {
    uint16_t openLoopSlewRate;
    uint16_t closedLoopSlewRate;
} ZORV_PZ_SlewRateParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_SlewRateParams) == 4, "ZORV_PZ_SlewRateParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_SlewRateParams, closedLoopSlewRate) == 2,
                   "ZORV_PZ_SlewRateParams.closedLoopSlewRate at 2");

/* ---- Output waveform ---- */

/* The waveform output parameters of a piezo channel. The library copies
   them whole between the application and the controller; their layout and
   meaning are the controller's. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OutputWaveformParams {
    uint8_t bytes[28];
} ZORV_PZ_OutputWaveformParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OutputWaveformParams) == 28, "ZORV_PZ_OutputWaveformParams is 28 bytes");

/* One sample of the waveform lookup table, copied whole like the
   parameters. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OutputWaveformLookupTableSample {
    uint8_t bytes[4];
} ZORV_PZ_OutputWaveformLookupTableSample;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OutputWaveformLookupTableSample) == 4,
                   "ZORV_PZ_OutputWaveformLookupTableSample is 4 bytes");

/* ---- Compact strain-gauge piezo controller ---- */

/* Input and output settings of the compact strain-gauge piezo controller,
   sent as they are. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_PrewenIoSettingsParams {
    uint16_t maximumVoltage;        /* volts, 0 to 150 */
    uint16_t analogInputSource;     /* 0 disabled, 1 hub input A, 2 hub input B, 3 external */
    uint16_t filterCutOffFrequency; /* hertz, 0 to 10000 */
    uint16_t hardwareVoltageMode;   /* output range of the hardware in volts: 75 or 150 */
    uint16_t forceCalibration;      /* newtons, 0 to 6550 */
    uint16_t displayMode;           /* 0 position, 1 force */
} ZORV_PZ_PrewenIoSettingsParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_PrewenIoSettingsParams) == 12, "ZORV_PZ_PrewenIoSettingsParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PrewenIoSettingsParams, hardwareVoltageMode) == 6,
                   "ZORV_PZ_PrewenIoSettingsParams.hardwareVoltageMode at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PrewenIoSettingsParams, displayMode) == 10,
                   "ZORV_PZ_PrewenIoSettingsParams.displayMode at 10");

/* Front-panel parameters of the compact strain-gauge piezo controller,
   sent as they are. Voltages and positions are device units (32767 stands
   for the maximum). */
#pragma pack(push, 1)
typedef struct ZORV_PZ_PrewenMmiParams {
    uint16_t mode;             /* joystick: 1 controls voltage/position, 2 jogs, 3 goes to voltage/position */
    uint16_t gear;             /* 1 high, 2 medium, 3 low */
    uint16_t voltageStepSize;  /* 0 to 32767 */
    uint16_t positionStepSize; /* 0 to 32767 */
    uint16_t directionSense;   /* 0 disabled, 1 normal, 2 invert */
    uint16_t presetVoltage1;
    uint16_t presetVoltage2;
    uint16_t presetPosition1;
    uint16_t presetPosition2;
    uint16_t brightness; /* display, 0 to 100 */
    uint16_t timeout;    /* display, minutes, 0 to 480 */
    uint16_t dimLevel;   /* display, 0 to 100 */
    uint8_t reserved[8]; /* the controller's; sent back as received */
} ZORV_PZ_PrewenMmiParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_PrewenMmiParams) == 32, "ZORV_PZ_PrewenMmiParams is 32 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PrewenMmiParams, brightness) == 18, "ZORV_PZ_PrewenMmiParams.brightness at 18");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PrewenMmiParams, reserved) == 24, "ZORV_PZ_PrewenMmiParams.reserved at 24");

/* Trigger and monitor configuration of the compact strain-gauge piezo
   controller, sent as it is. I/O modes: 0 disabled, 1 general purpose
   input, 2 and 3 input steps up and down, 10 general purpose output, 11 to
   15 outputs driven by the strain gauge against the limits. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_PrewenIoTriggerParams {
    uint16_t io1Mode;
    uint16_t io1Polarity; /* 1 active high, 2 active low */
    uint16_t io2Mode;
    uint16_t io2Polarity;
    int32_t lowerLimit; /* normalized strain-gauge units, 0 to 32767 */
    int32_t upperLimit;
    uint16_t smoothingSamples; /* the controller's; sent back as received */
    uint16_t outputMode;       /* monitor source: 0 software, 1 high voltage, 2 position */
    uint16_t filterCutOffFrequency; /* monitor filter, hertz, 0 to 9000 */
    int16_t outputSoftwareValue;    /* monitor value in software mode, -3276 to 32767 */
    uint8_t reserved[6];            /* the controller's; sent back as received */
} ZORV_PZ_PrewenIoTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_PrewenIoTriggerParams) == 30, "ZORV_PZ_PrewenIoTriggerParams is 30 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PrewenIoTriggerParams, lowerLimit) == 8,
                   "ZORV_PZ_PrewenIoTriggerParams.lowerLimit at 8");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_PrewenIoTriggerParams, outputSoftwareValue) == 22,
                   "ZORV_PZ_PrewenIoTriggerParams.outputSoftwareValue at 22");

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_PIEZO_H */
