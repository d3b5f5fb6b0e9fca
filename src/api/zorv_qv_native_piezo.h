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
