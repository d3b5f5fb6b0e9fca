/* Beam-tracking records and types of the public C interface of
   libzorv_qv_native.so.
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_TRACKING_H
#define ZORV_QV_NATIVE_TRACKING_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Notifications of the beam-tracking features (both parameters are 0). */
enum {
    /* The tracking mode changed (set or reported). */
    ZORV_NotificationId_OrbisenseModeChanged = 97,
    /* The tracking status record changed. */
    ZORV_NotificationId_OrbisenseStatusChanged = 98,
    /* The circle parameters changed (set or reported). */
    ZORV_NotificationId_OrbisenseCircleParamsChanged = 99,
    /* The circle home position changed (set or reported). */
    ZORV_NotificationId_OrbisenseCircleHomePositionParamsChanged = 103,
    /* The track threshold changed (set or reported). */
    ZORV_NotificationId_OrbisenseTrackThresholdChanged = 105,
    /* The circle diameter lookup table changed (set or reported). */
    ZORV_NotificationId_OrbisenseCircleDiameterLookupTableChanged = 109,
    /* The status bits read on their own changed. */
    ZORV_NotificationId_OrbisenseStatusBitsParamsChanged = 110
};

/* ---- Mode ---- */

/* The mode an application asks the controller for. */
typedef uint8_t ZORV_PZ_SetOrbisenseModeType;
enum {
    ZORV_PZ_SetOrbisenseModeType_PiezoMode = 1,
    ZORV_PZ_SetOrbisenseModeType_LatchMode = 2,
    /* Tracking on both axes. */
    ZORV_PZ_SetOrbisenseModeType_TrackMode = 3,
    ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode = 4,
    ZORV_PZ_SetOrbisenseModeType_VerticalTrackMode = 5
};

/* The mode the controller reports. Horizontal tracking is state 3 with
   mode 2, vertical tracking state 3 with mode 3. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseMode {
    uint8_t state; /* 1 piezo, 2 latch, 3 track */
    uint8_t mode;  /* 1 both axes, 2 horizontal track, 3 vertical track */
} ZORV_PZ_OrbisenseMode;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseMode) == 2, "ZORV_PZ_OrbisenseMode is 2 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseMode, mode) == 1, "ZORV_PZ_OrbisenseMode.mode at 1");

/* ---- Status ---- */

/* The status bits of the tracking status; each bit named here drives the
   boolean status item of the same name. */
typedef uint32_t ZORV_PZ_OrbisenseStatusBit;
enum {
    ZORV_PZ_OrbisenseStatusBit_Tracking = 0x00000001,
    ZORV_PZ_OrbisenseStatusBit_TrackingWithSignal = 0x00000002,
    ZORV_PZ_OrbisenseStatusBit_TrackingOnlyChannelA = 0x00000004,
    ZORV_PZ_OrbisenseStatusBit_TrackingOnlyChannelB = 0x00000008,
    ZORV_PZ_OrbisenseStatusBit_AutoRange = 0x00000010,
    ZORV_PZ_OrbisenseStatusBit_UnderRead = 0x00000020,
    ZORV_PZ_OrbisenseStatusBit_OverRead = 0x00000040,
    ZORV_PZ_OrbisenseStatusBit_ChannelAConnected = 0x00010000,
    ZORV_PZ_OrbisenseStatusBit_ChannelBConnected = 0x00020000,
    ZORV_PZ_OrbisenseStatusBit_ChannelAEnabled = 0x00040000,
    ZORV_PZ_OrbisenseStatusBit_ChannelBEnabled = 0x00080000,
    ZORV_PZ_OrbisenseStatusBit_ChannelAControlMode = 0x00100000,
    ZORV_PZ_OrbisenseStatusBit_ChannelBControlMode = 0x00200000
};

/* The tracking status, as the controller reports or pushes it. Each field
   drives the status item of the same name. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseStatus {
    uint16_t circlePositionA;
    uint16_t circlePositionB;
    uint16_t circleDiameter;
    float absoluteReading;
    uint16_t relativeReading;
    uint16_t range;
    uint16_t underOverRead;
    uint32_t statusBits; /* ZORV_PZ_OrbisenseStatusBit masks */
    int16_t gain;
    int16_t phaseCompensationA;
    int16_t phaseCompensationB;
} ZORV_PZ_OrbisenseStatus;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseStatus) == 26, "ZORV_PZ_OrbisenseStatus is 26 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseStatus, absoluteReading) == 6,
                   "ZORV_PZ_OrbisenseStatus.absoluteReading at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseStatus, statusBits) == 16, "ZORV_PZ_OrbisenseStatus.statusBits at 16");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseStatus, gain) == 20, "ZORV_PZ_OrbisenseStatus.gain at 20");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseStatus, phaseCompensationB) == 24,
                   "ZORV_PZ_OrbisenseStatus.phaseCompensationB at 24");

/* The status bits read on their own. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseStatusBitsParams {
    uint32_t statusBits; /* ZORV_PZ_OrbisenseStatusBit masks */
    uint8_t reserved[6]; /* carried unchanged */
} ZORV_PZ_OrbisenseStatusBitsParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseStatusBitsParams) == 10, "ZORV_PZ_OrbisenseStatusBitsParams is 10 bytes");

/* ---- Circle ---- */

/* The scanning circle of the beam-tracking controller. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseCircleParams {
    uint16_t diameterMode; /* 1 user diameter, 2 absolute power, 3 lookup table */
    uint16_t userDiameter; /* tracking device units */
    uint16_t frequency;    /* hertz */
    uint16_t absolutePowerMinCircleDiameter;
    uint16_t absolutePowerMaxCircleDiameter;
    uint16_t absolutePowerAdjustType; /* 1 linear, 2 logarithmic, 3 square, 4 cube */
} ZORV_PZ_OrbisenseCircleParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseCircleParams) == 12, "ZORV_PZ_OrbisenseCircleParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseCircleParams, frequency) == 4,
                   "ZORV_PZ_OrbisenseCircleParams.frequency at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseCircleParams, absolutePowerAdjustType) == 10,
                   "ZORV_PZ_OrbisenseCircleParams.absolutePowerAdjustType at 10");

/* Where the controller returns its circle on command, in the units of the
   status items CirclePositionA and CirclePositionB. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseCircleHomePositionParams {
    uint16_t circleHomePositionA;
    uint16_t circleHomePositionB;
} ZORV_PZ_OrbisenseCircleHomePositionParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseCircleHomePositionParams) == 4,
                   "ZORV_PZ_OrbisenseCircleHomePositionParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseCircleHomePositionParams, circleHomePositionB) == 2,
                   "ZORV_PZ_OrbisenseCircleHomePositionParams.circleHomePositionB at 2");

/* The table of circle diameters the diameter mode "LUT" uses; the library
   copies it whole and reads no entry. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseCircleDiameterLookupTable {
    uint16_t entries[16];
} ZORV_PZ_OrbisenseCircleDiameterLookupTable;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseCircleDiameterLookupTable) == 32,
                   "ZORV_PZ_OrbisenseCircleDiameterLookupTable is 32 bytes");

/* ---- Tracking ---- */

/* The track threshold. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseTrackThresholdParams {
    float trackThreshold;
} ZORV_PZ_OrbisenseTrackThresholdParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseTrackThresholdParams) == 4,
                   "ZORV_PZ_OrbisenseTrackThresholdParams is 4 bytes");

/* What an application sends with the request to save the tracking
   parameters in the controller; sent as given, byte for byte. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseEEPROMParams {
    uint8_t data[4];
} ZORV_PZ_OrbisenseEEPROMParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseEEPROMParams) == 4, "ZORV_PZ_OrbisenseEEPROMParams is 4 bytes");

/* ---- Signal, loop and I/O settings of the compact tracking controller ---- */

/* Notifications of these features (both parameters are 0). */
enum {
    /* The amplifier range parameters changed (set or reported). */
    ZORV_NotificationId_OrbisenseTiaRangeParamsChanged = 100,
    /* The phase compensation changed (set or reported). */
    ZORV_NotificationId_OrbisensePhaseCompensationParamsChanged = 101,
    /* The trigger I/O configuration changed (set or reported). */
    ZORV_NotificationId_NesbinIoTriggerParamsChanged = 102,
    /* The loop gain parameters changed (set or reported). */
    ZORV_NotificationId_OrbisenseGainParamsChanged = 104,
    /* The bit-packed I/O settings changed (set or reported). */
    ZORV_NotificationId_OrbisenseUlvaroIoSettingsChanged = 106,
    /* The front-panel parameters changed (set or reported). */
    ZORV_NotificationId_NesbinMmiParamsChanged = 107,
    /* A scan record was queued; one per record, fetch it with
       ZORV_PZ_GetNesbinScanData. */
    ZORV_NotificationId_NesbinScanDataReceived = 108,
    /* The feedback source changed (set or reported). */
    ZORV_NotificationId_OrbisenseFeedbackSourceChanged = 111
};

/* The signal the controller tracks on: its own amplifier input or an
   external voltage input of the given full scale. Other values are sent and
   reported as they are. */
typedef uint8_t ZORV_PZ_OrbisenseFeedbackSource;
enum {
    ZORV_PZ_OrbisenseFeedbackSource_TiaInput = 1,
    ZORV_PZ_OrbisenseFeedbackSource_ExternalInput1V = 2,
    ZORV_PZ_OrbisenseFeedbackSource_ExternalInput2V = 3,
    ZORV_PZ_OrbisenseFeedbackSource_ExternalInput5V = 4,
    ZORV_PZ_OrbisenseFeedbackSource_ExternalInput10V = 5
};

/* The tracking loop gain. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseGainParams {
    uint16_t gainControlMode; /* the controller's; carried unchanged */
    int16_t loopGain;         /* raw device number; the setting takes 100 to 10000 */
} ZORV_PZ_OrbisenseGainParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseGainParams) == 4, "ZORV_PZ_OrbisenseGainParams is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseGainParams, loopGain) == 2, "ZORV_PZ_OrbisenseGainParams.loopGain at 2");

/* The phase compensation of both axes, in device phase counts (the
   settings take 0 to 400). */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisensePhaseCompensationParams {
    uint16_t phaseCompensationMode; /* the controller's; carried unchanged */
    int16_t horizontal;
    int16_t vertical;
} ZORV_PZ_OrbisensePhaseCompensationParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisensePhaseCompensationParams) == 6,
                   "ZORV_PZ_OrbisensePhaseCompensationParams is 6 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisensePhaseCompensationParams, vertical) == 4,
                   "ZORV_PZ_OrbisensePhaseCompensationParams.vertical at 4");

/* How the amplifier input ranges. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseTiaRangeParams {
    uint16_t rangeMode;            /* the controller's; carried unchanged */
    int16_t upperRangeChangeLimit; /* device number shown in percent, 0 to 1000 by the setting */
    int16_t lowerRangeChangeLimit; /* the same scale */
    int16_t settleSamples;         /* 2 to 32 by the setting */
    uint16_t autoRangingMode;      /* 1 odd and even, 2 odd, 4 even */
    uint16_t rangeType;            /* the controller's; carried unchanged */
} ZORV_PZ_OrbisenseTiaRangeParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseTiaRangeParams) == 12, "ZORV_PZ_OrbisenseTiaRangeParams is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseTiaRangeParams, settleSamples) == 6,
                   "ZORV_PZ_OrbisenseTiaRangeParams.settleSamples at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseTiaRangeParams, autoRangingMode) == 8,
                   "ZORV_PZ_OrbisenseTiaRangeParams.autoRangingMode at 8");

/* The two trigger I/O lines of the compact tracking controller. Modes: 0
   disabled, 1 digital input, 2 tracking, 3 home, 10 digital output, 11
   tracking active. Polarities: 1 active high, 2 active low. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_NesbinIoTriggerParams {
    uint16_t io1Mode;
    uint16_t io1Polarity;
    uint8_t reserved1[2]; /* carried unchanged */
    uint16_t io2Mode;
    uint16_t io2Polarity;
    uint8_t reserved2[10]; /* carried unchanged */
} ZORV_PZ_NesbinIoTriggerParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_NesbinIoTriggerParams) == 20, "ZORV_PZ_NesbinIoTriggerParams is 20 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_NesbinIoTriggerParams, io2Mode) == 6, "ZORV_PZ_NesbinIoTriggerParams.io2Mode at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_NesbinIoTriggerParams, reserved2) == 10,
                   "ZORV_PZ_NesbinIoTriggerParams.reserved2 at 10");

/* The front panel of the compact tracking controller. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_NesbinMmiParams {
    uint16_t wheelStepSize; /* 0 slow, 1 medium, 2 fast */
    uint16_t intensity;     /* display intensity, 0 to 100 by the setting */
    uint8_t reserved[12];   /* carried unchanged */
} ZORV_PZ_NesbinMmiParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_NesbinMmiParams) == 16, "ZORV_PZ_NesbinMmiParams is 16 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_NesbinMmiParams, reserved) == 4, "ZORV_PZ_NesbinMmiParams.reserved at 4");

/* One record of an X/Y scan, as the controller sends it; the library
   queues and hands it out byte for byte and reads none of it. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_NesbinScanData {
    uint8_t data[100];
} ZORV_PZ_NesbinScanData;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_NesbinScanData) == 100, "ZORV_PZ_NesbinScanData is 100 bytes");

/* The I/O settings in the older compact tracking controllers' form, one
   byte per setting (the controller packs them into bits). A controller
   variant may refuse selector1 1 or selector2 2. */
#pragma pack(push, 1)
typedef struct ZORV_PZ_OrbisenseUlvaroIoSettings {
    uint8_t selector1;           /* 1 or 2 */
    uint8_t selector2;           /* 1 or 2 */
    uint8_t signalSource;        /* 0 internal PIN, 1 external IO1 */
    uint8_t signalSourceBoost;   /* 0 disabled, 1 enabled */
    uint8_t outputSignal;        /* 0 disabled, 1 IO2 */
    uint8_t channel1SignalRange; /* 0 75 V, 1 150 V */
    uint8_t channel2SignalRange; /* 0 75 V, 1 150 V */
} ZORV_PZ_OrbisenseUlvaroIoSettings;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_PZ_OrbisenseUlvaroIoSettings) == 7, "ZORV_PZ_OrbisenseUlvaroIoSettings is 7 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_PZ_OrbisenseUlvaroIoSettings, channel2SignalRange) == 6,
                   "ZORV_PZ_OrbisenseUlvaroIoSettings.channel2SignalRange at 6");

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_TRACKING_H */
