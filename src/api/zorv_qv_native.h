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
    ZORV_NotificationId_HardwareInfoChanged = 10,
    ZORV_NotificationId_RichResponseChanged = 42,
    /* param1: address of the changed status item ids (below 4 GiB, or 0),
       param2: their size in bytes. */
    ZORV_NotificationId_StatusItemsChanged = 50,
    /* param1: address of the setting's 128-byte name (below 4 GiB, or 0),
       param2: 128. */
    ZORV_NotificationId_SettingChanged = 51,
    ZORV_NotificationId_ResponseChanged = 56,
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

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_H */
