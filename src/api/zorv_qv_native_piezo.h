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
    /* The reported position changed. */
    ZORV_NotificationId_PositionChanged = 32,
    /* The position control mode changed (set or reported). */
    ZORV_NotificationId_PositionControlModeChanged = 33,
    /* The channel's status record changed. */
    ZORV_NotificationId_PiezoStatusChanged = 36,
    /* The status bits read on their own changed. */
    ZORV_NotificationId_PiezoStatusBitsChanged = 37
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

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_PIEZO_H */
