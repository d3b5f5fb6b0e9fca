/* Public C interface of libzorv_qv_native.so. */
#ifndef ZORV_QV_NATIVE_H
#define ZORV_QV_NATIVE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZORV_BUILDING_LIBRARY)
#define ZORV_API __attribute__((visibility("default")))
#else
#define ZORV_API
#endif

/* Layout checks of the public records. */
#ifdef __cplusplus
#define ZORV_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define ZORV_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* Log levels; a larger value is more verbose. */
typedef uint16_t ZORV_LogLevel;
enum {
    ZORV_LogLevel_None = 0,
    ZORV_LogLevel_Unknown = 1,
    ZORV_LogLevel_Critical = 2,
    ZORV_LogLevel_Error = 3,
    ZORV_LogLevel_Warning = 4,
    ZORV_LogLevel_Information = 5
};

/* A set of log category bits; all bits set selects every category. */
typedef uint32_t ZORV_LogCategoryFilter;
enum {
    ZORV_LogCategoryFilter_User = 0x1,
    ZORV_LogCategoryFilter_Internal = 0x2,
    ZORV_LogCategoryFilter_Communication = 0x4,
    ZORV_LogCategoryFilter_NativeApi = 0x8
};
#define ZORV_LogCategoryFilter_All ((ZORV_LogCategoryFilter)0xFFFFFFFFu)

/* Receives one log line in the JSON log form, its length in bytes and the
   caller's user data. */
typedef void (*ZORV_LoggingCallback)(const char* text, unsigned length, unsigned userData);

/* Identifies a device notification; the meaning of the two parameters
   belongs to the id. */
typedef uint32_t ZORV_NotificationId;
enum {
    ZORV_NotificationId_DcPidParamsChanged = 5,
    ZORV_NotificationId_GeneralMoveParamsChanged = 9,
    ZORV_NotificationId_HardwareInfoChanged = 10,
    ZORV_NotificationId_HomeParamsChanged = 11,
    ZORV_NotificationId_JogParamsChanged = 15,
    ZORV_NotificationId_LimitSwitchParamsChanged = 23,
    ZORV_NotificationId_MoveAbsoluteParamsChanged = 25,
    ZORV_NotificationId_MoveRelativeParamsChanged = 26,
    ZORV_NotificationId_RichResponseChanged = 42,
    ZORV_NotificationId_StepperStatusChanged = 44,
    ZORV_NotificationId_UniversalStatusChanged = 47,
    ZORV_NotificationId_UniversalStatusBitsChanged = 48,
    ZORV_NotificationId_VelocityParamsChanged = 49,
    /* param1: address (below 4 GiB, or 0) of a packed 6-byte block: a
       uint16_t count, then the uint32_t address of that many changed
       ZORV_StatusItemId values in the order they changed; param2: 6. */
    ZORV_NotificationId_StatusItemsChanged = 50,
    /* param1: address of the setting's 128-byte name (below 4 GiB, or 0),
       param2: 128. */
    ZORV_NotificationId_SettingChanged = 51,
    ZORV_NotificationId_ResponseChanged = 56,
    ZORV_NotificationId_WybornStatusChanged = 75,
    ZORV_NotificationId_ReceiveInactivity = 77,
    ZORV_NotificationId_CommunicationsReestablished = 78,
    ZORV_NotificationId_DataStreamError = 79,
    ZORV_NotificationId_DataStreamOpened = 80
};

#pragma pack(push, 1)
/* One device notification. A block addressed by param1 is valid only until
   the callback returns. */
typedef struct ZORV_Notification {
    ZORV_NotificationId id;
    uint32_t param1;
    uint32_t param2;
} ZORV_Notification;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_Notification) == 12, "ZORV_Notification is 12 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_Notification, id) == 0, "ZORV_Notification.id at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_Notification, param1) == 4, "ZORV_Notification.param1 at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_Notification, param2) == 8, "ZORV_Notification.param2 at 8");

/* Receives a notification (valid only during the call) and the caller's user
   data. */
typedef void (*ZORV_NotificationCallback)(const ZORV_Notification* notification, unsigned userData);

/* Direction of a packet passed to a packets-transceived callback. */
typedef uint16_t ZORV_PacketDirection;
enum {
    ZORV_PacketDirection_Received = 1,
    ZORV_PacketDirection_Sent = 2
};

/* A rack bay, numbered from 0. */
typedef uint16_t ZORV_RackBayNumber;

/* Receives a packet received from a device, its length and the user data. */
typedef void (*ZORV_PacketCallback)(const unsigned char* packet, unsigned length, unsigned userData);

/* Receives a packet sent to or received from a device, its length, its
   direction and the user data. */
typedef void (*ZORV_PacketsTransceivedCallback)(const unsigned char* packet, unsigned length,
                                                 ZORV_PacketDirection direction, unsigned userData);

/* A firmware version as controllers report it, lowest part first. */
#pragma pack(push, 1)
typedef struct ZORV_FirmwareVersion {
    uint8_t minorVersion;
    uint8_t interimVersion;
    uint8_t majorVersion;
    uint8_t reserved;
} ZORV_FirmwareVersion;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_FirmwareVersion) == 4, "ZORV_FirmwareVersion is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_FirmwareVersion, minorVersion) == 0, "ZORV_FirmwareVersion.minorVersion at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_FirmwareVersion, interimVersion) == 1,
                   "ZORV_FirmwareVersion.interimVersion at 1");
ZORV_STATIC_ASSERT(offsetof(ZORV_FirmwareVersion, majorVersion) == 2, "ZORV_FirmwareVersion.majorVersion at 2");

/* A controller's hardware information: the 84 data bytes of its
   hardware-information reply, unchanged (multi-byte fields little-endian). */
#pragma pack(push, 1)
typedef struct ZORV_HardwareInfo {
    uint32_t serialNumber;
    char partNumber[8]; /* zero-padded; eight characters leave no terminator */
    union {
        uint16_t type;
        uint16_t hardwareType; /* the same field under its longer name */
    };
    ZORV_FirmwareVersion firmwareVersion;
    char notes[48];
    uint8_t deviceDependentData[12];
    uint16_t hardwareVersion;
    uint16_t modificationState;
    uint16_t numberOfChannels;
} ZORV_HardwareInfo;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_HardwareInfo) == 84, "ZORV_HardwareInfo is 84 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, serialNumber) == 0, "ZORV_HardwareInfo.serialNumber at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, partNumber) == 4, "ZORV_HardwareInfo.partNumber at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, type) == 12, "ZORV_HardwareInfo.type at 12");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, firmwareVersion) == 14, "ZORV_HardwareInfo.firmwareVersion at 14");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, notes) == 18, "ZORV_HardwareInfo.notes at 18");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, deviceDependentData) == 66,
                   "ZORV_HardwareInfo.deviceDependentData at 66");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, hardwareVersion) == 78, "ZORV_HardwareInfo.hardwareVersion at 78");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, modificationState) == 80,
                   "ZORV_HardwareInfo.modificationState at 80");
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, numberOfChannels) == 82, "ZORV_HardwareInfo.numberOfChannels at 82");

/* How to read a ZORV_Value. */
typedef uint8_t ZORV_ValueType;
enum {
    ZORV_ValueType_Integer = 0,
    ZORV_ValueType_Boolean = 1,
    ZORV_ValueType_String = 2,
    ZORV_ValueType_Float = 3
};

/* A value without a type tag of its own: the enclosing record's valueType
   (or the setting it is meant for) says which member holds it. Bytes the
   type does not use are unspecified. */
#pragma pack(push, 1)
typedef union ZORV_Value {
    int64_t integerValue;
    uint8_t booleanValue;
    char stringValue[24]; /* at most 23 characters, zero-terminated */
    float floatValue;
} ZORV_Value;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_Value) == 24, "ZORV_Value is 24 bytes");

/* Physical quantity and unit of a value, for unit conversion. */
typedef uint16_t ZORV_ScaleType;
typedef uint16_t ZORV_Unit;

/* One named setting of a device or channel: its definition and its current
   value. value means nothing while isSet is 0; minimum and maximum are of the
   setting's own type and apply only when their has-flag is 1 (both bounds
   inclusive). The flag bytes are 0 or 1. */
#pragma pack(push, 1)
typedef struct ZORV_Setting {
    ZORV_ValueType valueType;
    uint8_t isSet;
    ZORV_Value value;
    ZORV_ScaleType scaleType; /* 0 for boolean and string settings */
    ZORV_Unit unit;           /* 0 for boolean and string settings */
    char name[128];           /* at most 127 characters, zero-terminated */
    char displayName[128];    /* at most 127 characters, zero-terminated */
    uint8_t isReadOnly;
    uint8_t hasDiscreteValues;
    uint8_t hasMinimum;
    uint8_t hasMaximum;
    ZORV_Value minimum;
    ZORV_Value maximum;
} ZORV_Setting;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_Setting) == 338, "ZORV_Setting is 338 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, isSet) == 1, "ZORV_Setting.isSet at 1");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, value) == 2, "ZORV_Setting.value at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, scaleType) == 26, "ZORV_Setting.scaleType at 26");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, unit) == 28, "ZORV_Setting.unit at 28");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, name) == 30, "ZORV_Setting.name at 30");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, displayName) == 158, "ZORV_Setting.displayName at 158");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, isReadOnly) == 286, "ZORV_Setting.isReadOnly at 286");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, hasDiscreteValues) == 287, "ZORV_Setting.hasDiscreteValues at 287");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, hasMinimum) == 288, "ZORV_Setting.hasMinimum at 288");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, hasMaximum) == 289, "ZORV_Setting.hasMaximum at 289");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, minimum) == 290, "ZORV_Setting.minimum at 290");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, maximum) == 314, "ZORV_Setting.maximum at 314");

/* The form of a device's settings text. */
typedef uint8_t ZORV_SettingStringFormat;
enum {
    ZORV_SettingStringFormat_SemiStructured = 0, /* name=value lines */
    ZORV_SettingStringFormat_Json = 1
};

/* One named detail of a device or channel. */
#pragma pack(push, 1)
typedef struct ZORV_DeviceDetail {
    ZORV_ValueType valueType;
    ZORV_Value value;
    ZORV_ScaleType scaleType;
    ZORV_Unit unit;
    char name[128];
    char displayName[128];
} ZORV_DeviceDetail;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_DeviceDetail) == 285, "ZORV_DeviceDetail is 285 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceDetail, value) == 1, "ZORV_DeviceDetail.value at 1");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceDetail, scaleType) == 25, "ZORV_DeviceDetail.scaleType at 25");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceDetail, unit) == 27, "ZORV_DeviceDetail.unit at 27");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceDetail, name) == 29, "ZORV_DeviceDetail.name at 29");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceDetail, displayName) == 157, "ZORV_DeviceDetail.displayName at 157");

/* Whether a channel is enabled. A state byte from a controller is kept as it
   is, whatever its value. */
typedef uint8_t ZORV_EnableState;
enum {
    ZORV_Enabled = 1,
    ZORV_Disabled = 2
};

/* A parameter group, named by the id of the message that sets it; 0 stands
   for every group of the device. */
typedef uint16_t ZORV_ParameterGroupId;

/* Identifies a status item. A device's store accepts any 32-bit id; these
   are the ids its status sources use. */
typedef uint32_t ZORV_StatusItemId;
enum {
    ZORV_StatusItemId_Active = 0,
    ZORV_StatusItemId_ActuatorConnected = 1,
    ZORV_StatusItemId_BusOvercurrent = 2,
    ZORV_StatusItemId_BusCurrentFault = 3,
    ZORV_StatusItemId_BusVoltageFault = 4,
    ZORV_StatusItemId_ClockwiseHardLimit = 5,
    ZORV_StatusItemId_CounterclockwiseHardLimit = 6,
    ZORV_StatusItemId_ClockwiseSoftLimit = 7,
    ZORV_StatusItemId_CommutationError = 8,
    ZORV_StatusItemId_Connected = 9,
    ZORV_StatusItemId_CounterclockwiseSoftLimit = 10,
    ZORV_StatusItemId_ClosedLoopPositionControl = 11,
    ZORV_StatusItemId_DigitalInput1 = 12,
    ZORV_StatusItemId_DigitalInput2 = 13,
    ZORV_StatusItemId_DigitalInput3 = 14,
    ZORV_StatusItemId_DigitalInput4 = 15,
    ZORV_StatusItemId_DigitalInput5 = 16,
    ZORV_StatusItemId_DigitalInput6 = 17,
    ZORV_StatusItemId_DigitalInput7 = 18,
    ZORV_StatusItemId_DigitalInput8 = 19,
    ZORV_StatusItemId_E2PROMFailure = 20,
    ZORV_StatusItemId_Enabled = 21,
    ZORV_StatusItemId_EncoderCounter = 22,
    ZORV_StatusItemId_EncoderFault = 23,
    ZORV_StatusItemId_Error = 24,
    ZORV_StatusItemId_ExternalStrainGaugeConnected = 25,
    ZORV_StatusItemId_Homing = 26,
    ZORV_StatusItemId_Homed = 28,
    ZORV_StatusItemId_Initializing = 29,
    ZORV_StatusItemId_InstrumentError = 30,
    ZORV_StatusItemId_Interlock = 31,
    ZORV_StatusItemId_JoggingClockwise = 40,
    ZORV_StatusItemId_JoggingCounterclockwise = 41,
    ZORV_StatusItemId_MotorCurrent = 42,
    ZORV_StatusItemId_MotorOvercurrent = 43,
    ZORV_StatusItemId_MovingClockwise = 44,
    ZORV_StatusItemId_MovingCounterclockwise = 45,
    ZORV_StatusItemId_OutputVoltage = 46,
    ZORV_StatusItemId_Overcurrent = 47,
    ZORV_StatusItemId_Overload = 48,
    ZORV_StatusItemId_Overtemperature = 49,
    ZORV_StatusItemId_PhaseInitializationFailure = 50,
    ZORV_StatusItemId_Position = 51,
    ZORV_StatusItemId_PositionError = 52,
    ZORV_StatusItemId_PowerOk = 53,
    ZORV_StatusItemId_Settled = 54,
    ZORV_StatusItemId_Tracking = 55,
    ZORV_StatusItemId_UnrecognisedError = 56,
    ZORV_StatusItemId_Velocity = 57,
    ZORV_StatusItemId_Zeroed = 59,
    ZORV_StatusItemId_Zeroing = 60,
    ZORV_StatusItemId_PositionUnderTravel = 61,
    ZORV_StatusItemId_PositionOverTravel = 62,
    ZORV_StatusItemId_ZeroingFailure = 63,
    ZORV_StatusItemId_CirclePositionA = 71,
    ZORV_StatusItemId_CirclePositionB = 72,
    ZORV_StatusItemId_CircleDiameter = 73,
    ZORV_StatusItemId_AbsoluteReading = 74,
    ZORV_StatusItemId_RelativeReading = 75,
    ZORV_StatusItemId_Range = 76,
    ZORV_StatusItemId_UnderOverRead = 77,
    ZORV_StatusItemId_Gain = 78,
    ZORV_StatusItemId_PhaseCompensationA = 79,
    ZORV_StatusItemId_PhaseCompensationB = 80,
    ZORV_StatusItemId_TrackingWithSignal = 81,
    ZORV_StatusItemId_TrackingOnlyChannelA = 82,
    ZORV_StatusItemId_TrackingOnlyChannelB = 83,
    ZORV_StatusItemId_AutoRange = 84,
    ZORV_StatusItemId_UnderRead = 85,
    ZORV_StatusItemId_OverRead = 86,
    ZORV_StatusItemId_ChannelAConnected = 87,
    ZORV_StatusItemId_ChannelBConnected = 88,
    ZORV_StatusItemId_ChannelAEnabled = 89,
    ZORV_StatusItemId_ChannelBEnabled = 90,
    ZORV_StatusItemId_ChannelAControlMode = 91,
    ZORV_StatusItemId_ChannelBControlMode = 92
};

/* One status value of a device. An integer is a signed 64-bit number, a
   boolean one byte (0 or 1), a float a 32-bit IEEE single, each at the start
   of value. */
#pragma pack(push, 1)
typedef struct ZORV_StatusItem {
    ZORV_StatusItemId id;
    ZORV_ValueType valueType;
    ZORV_Value value;
} ZORV_StatusItem;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_StatusItem) == 29, "ZORV_StatusItem is 29 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_StatusItem, id) == 0, "ZORV_StatusItem.id at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_StatusItem, valueType) == 4, "ZORV_StatusItem.valueType at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_StatusItem, value) == 5, "ZORV_StatusItem.value at 5");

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

/* The latest short response of a controller: bytes 2 and 3 of its header,
   each widened to 16 bits. */
#pragma pack(push, 1)
typedef struct ZORV_Response {
    uint16_t channelIdent;
    uint16_t code;
} ZORV_Response;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_Response) == 4, "ZORV_Response is 4 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_Response, channelIdent) == 0, "ZORV_Response.channelIdent at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_Response, code) == 2, "ZORV_Response.code at 2");

/* The latest rich response of a controller, byte for byte as sent
   (little-endian). A code of 0x8000 means no error; data is passed on
   uninterpreted. */
#pragma pack(push, 1)
typedef struct ZORV_RichResponse {
    uint16_t channelIdent;
    uint16_t code;
    uint8_t data[64];
} ZORV_RichResponse;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_RichResponse) == 68, "ZORV_RichResponse is 68 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_RichResponse, channelIdent) == 0, "ZORV_RichResponse.channelIdent at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_RichResponse, code) == 2, "ZORV_RichResponse.code at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_RichResponse, data) == 4, "ZORV_RichResponse.data at 4");

/* Flags chosen when a device is opened. The low three bits are the status
   mode: 0, 1 and 2 select how status is obtained, 4 leaves the mode as it is,
   and 3, 5, 6 and 7 are refused. */
typedef uint32_t ZORV_OperatingMode;
enum {
    ZORV_OperatingMode_StatusPushedByController = 0x0,
    ZORV_OperatingMode_ManualStatusPolling = 0x1,
    ZORV_OperatingMode_AutomaticStatusPolling = 0x2,
    ZORV_OperatingMode_DoNotChangeStatusPollingMode = 0x4
};

/* The independent flags of ZORV_OperatingMode, and the composite values
   that have names of their own. */
enum {
    ZORV_OperatingMode_SendEndOfMoveMessages = 0x100,
    ZORV_OperatingMode_DoNotSendEndOfMoveMessages = 0x200, /* wins over 0x100 */
    ZORV_OperatingMode_DoNotLoadParamsOnConnect = 0x10000,
    ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose = 0x20000,
    ZORV_OperatingMode_DoNotAutoSetConnectedProduct = 0x40000,
    ZORV_OperatingMode_DoNotSendNoFlashProgrammingOnConnect = 0x80000,
    ZORV_OperatingMode_DoNotAutoCalibrate = 0x100000,
    ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect = 0x200000,
    ZORV_OperatingMode_Default = 0x100,
    ZORV_OperatingMode_Brennic = 0x102,
    ZORV_OperatingMode_Expert = 0x3F0004
};

/* The protocol family of a device; devices of the host-controller protocol
   carry 0. */
typedef uint8_t ZORV_DeviceFamily;

/* The product type of a device, 0 to 27; it selects the product class. */
typedef uint32_t ZORV_DeviceType;

/* One discovered or opened device. Text fields are zero-terminated. */
#pragma pack(push, 1)
typedef struct ZORV_DeviceInfo {
    ZORV_DeviceFamily deviceFamily;
    ZORV_DeviceType deviceType;
    char partNumber[8];      /* at most 7 characters */
    char device[64];         /* the serial number as decimal text; the key ZORV_Open takes */
    char transport[128];     /* transport string of the stream the device was found on */
    char parentDevice[64];   /* a rack bay's rack controller; empty otherwise */
    char description[256];   /* what kind of device this is */
} ZORV_DeviceInfo;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_DeviceInfo) == 525, "ZORV_DeviceInfo is 525 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, deviceFamily) == 0, "ZORV_DeviceInfo.deviceFamily at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, deviceType) == 1, "ZORV_DeviceInfo.deviceType at 1");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, partNumber) == 5, "ZORV_DeviceInfo.partNumber at 5");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, device) == 13, "ZORV_DeviceInfo.device at 13");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, transport) == 77, "ZORV_DeviceInfo.transport at 77");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, parentDevice) == 205, "ZORV_DeviceInfo.parentDevice at 205");
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceInfo, description) == 269, "ZORV_DeviceInfo.description at 269");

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

/* Notification raised when a channel's connected product changes (both
   parameters 0). */
enum { ZORV_NotificationId_ConnectedProductChanged = 52 };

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

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_H */
