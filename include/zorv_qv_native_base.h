/* Records and base types of the public C interface of libzorv_qv_native.so:
   logging, notifications, packets, settings, status items, responses and
   device information. Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_BASE_H
#define ZORV_QV_NATIVE_BASE_H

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

/* Layout checks of the public records. C99 has no static assertion: there a
   failed check declares an array of negative size (the declaration may be
   repeated, so every check can use the one name). */
#if defined(__cplusplus)
#define ZORV_STATIC_ASSERT(condition, message) static_assert(condition, message)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define ZORV_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#else
#define ZORV_STATIC_ASSERT(condition, message) extern char ZORV_LayoutCheck[(condition) ? 1 : -1]
#endif

/* The result of every ZORV_ function that reports one: an unsigned 32-bit
   number. Each function's comment in zorv_qv_native_exports.h names the
   codes it gives. */
typedef uint32_t ZORV_ResultCode;
enum {
    /* The call did what it was asked. */
    ZORV_ResultCode_Success = 0,
    /* The device or channel has no such feature, or the feature cannot do
       this on this product. */
    ZORV_ResultCode_FunctionNotSupported = 1,
    /* No device with this identifier is in the device list. */
    ZORV_ResultCode_DeviceNotFound = 2,
    /* The device was found but the library has no product for it. */
    ZORV_ResultCode_DeviceNotSupported = 3,
    /* The wait ran out before the controller answered or the move ended;
       a move goes on in the controller. */
    ZORV_ResultCode_Timeout = 4,
    /* The operation failed for a reason no other code names (also: an
       unexpected error inside the library). */
    ZORV_ResultCode_Fail = 5,
    /* The controller's firmware is older than the feature needs. */
    ZORV_ResultCode_InsufficientFirmware = 6,
    /* ZORV_Startup while the library is already started. */
    ZORV_ResultCode_AlreadyStarted = 7,
    /* The library is not started (before ZORV_Startup, after ZORV_Shutdown,
       or while either runs). */
    ZORV_ResultCode_StartRequired = 8,
    /* Memory or another resource the call needed could not be had; also
       ZORV_Open's answer to a transport string that names no kind of
       transport. */
    ZORV_ResultCode_AllocationError = 9,
    /* A fault inside the library, such as a feature object that is
       missing; not caused by the arguments. */
    ZORV_ResultCode_InternalError = 10,
    /* No open device or channel has this handle (0 is never a handle). */
    ZORV_ResultCode_InvalidHandle = 11,
    /* An argument is refused: a NULL required pointer, a buffer that is too
       short, an unknown name, mode or index, or a value out of range. */
    ZORV_ResultCode_InvalidArgument = 12,
    /* The setting can be read but not written. */
    ZORV_ResultCode_ItemIsReadOnly = 13,
    /* The device's parameters could not be loaded from the controller. */
    ZORV_ResultCode_LoadParamsError = 14,
    /* The data stream (serial port or TCP connection) failed to read or
       write. */
    ZORV_ResultCode_TransportError = 15,
    /* The data stream is closed or failed, or the device went away while
       the call waited. */
    ZORV_ResultCode_TransportClosed = 16,
    /* The transport cannot be opened: no such port, or the host does not
       accept the connection. */
    ZORV_ResultCode_TransportNotAvailable = 17,
    /* The transport is in use in a way that excludes this use (a device
       opened while discovery probes it, or the reverse). */
    ZORV_ResultCode_SharingModeNotAvailable = 18,
    /* The feature is not ready yet: the device has not bound it to its
       controller, or the record it needs has not arrived. */
    ZORV_ResultCode_NotInitialized = 19,
    /* Every device handle is in use. */
    ZORV_ResultCode_NoFreeHandles = 20,
    /* A value was written but could not be read back to check it. */
    ZORV_ResultCode_VerificationFailure = 21,
    /* The data asked for has not been received or loaded yet. */
    ZORV_ResultCode_DataNotLoaded = 22,
    /* The device does not support the named stage or actuator. */
    ZORV_ResultCode_ConnectedProductNotSupported = 23,
    /* The simulation description describes no controller that can be
       simulated; nothing was created. */
    ZORV_ResultCode_SimulationCreationError = 24,
    /* No stage or actuator (connected product) is set on the channel, so it
       cannot move. */
    ZORV_ResultCode_ConnectedProductNotSet = 25,
    /* The device has no stage calibration file. */
    ZORV_ResultCode_CalibrationFileNotPresent = 26
};

/* The library's version. Both texts are zero-terminated. */
#pragma pack(push, 1)
typedef struct ZORV_ApiVersion {
    uint16_t major;
    uint16_t minor;
    uint16_t patch;
    uint32_t build;
    char prereleaseLabel[32]; /* empty for a release */
    char versionText[64];     /* major.minor.patch[-label]+build */
} ZORV_ApiVersion;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_ApiVersion) == 106, "ZORV_ApiVersion is 106 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_ApiVersion, major) == 0, "ZORV_ApiVersion.major at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_ApiVersion, minor) == 2, "ZORV_ApiVersion.minor at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_ApiVersion, patch) == 4, "ZORV_ApiVersion.patch at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_ApiVersion, build) == 6, "ZORV_ApiVersion.build at 6");
ZORV_STATIC_ASSERT(offsetof(ZORV_ApiVersion, prereleaseLabel) == 10, "ZORV_ApiVersion.prereleaseLabel at 10");
ZORV_STATIC_ASSERT(offsetof(ZORV_ApiVersion, versionText) == 42, "ZORV_ApiVersion.versionText at 42");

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

/* Callbacks. Every callback type below ends with `unsigned userData`: an
   unsigned integer the application chooses at registration and gets back
   unchanged with every call. It is not a pointer and cannot hold one
   (unsigned is 32 bits wide, a pointer 64 on 64-bit systems): pass an index
   or key into the application's own table instead. Callbacks run on library
   threads (or on the thread whose call caused them, as each registration
   says) and should return promptly. The library calls them once the calling
   thread has let go of every lock a ZORV_ call may take. A callback that a
   ZORV_ call raises on its own thread (for a packet it sends, a value it
   sets, a line it logs while the logging interval is 0, or what a simulated
   controller answers it) runs on that thread before the call returns: when
   the call starts waiting for a reply, if it holds no lock then, else at
   its end; for a call of a callback that itself runs inside another
   callback's call, once that callback has returned, as callbacks nest at
   most two deep (see Waits in zorv_qv_native_exports.h). What a simulated
   controller raises for a call made in a callback (the packet it is sent,
   its answer) runs on its stream's callback thread instead, as a stream's
   replies do, so a callback that feeds itself never holds up the call that
   ran it. A callback may call any ZORV_ function, unregistering itself included, except
   ZORV_Startup and ZORV_Shutdown, and its waiting calls wait as on any
   thread (see Waits in zorv_qv_native_exports.h).
   Once an unregistration has returned, that callback is not called again;
   an unregistration made inside the callback itself does not wait for that
   call to end. Nor does an unregistration or close wait for a callback that
   is itself waiting in such a call, directly or through others, for the
   calling thread (callbacks closing each other's devices: a ring), so a
   ring always returns; what a callback of the ring still running uses may
   be freed only once it has returned (see ZORV_Close). */

/* Receives one log line in the JSON log form (valid UTF-8 JSON, whatever
   bytes the message held: each byte that is not UTF-8 arrives as U+FFFD),
   its length in bytes and the caller's user data. The lines that the ZORV_
   calls it makes log on its own thread go to the log file and the console
   but to no logging callback. Lines that other threads of the library log
   because of those calls (a stream's reader for each packet it receives, a
   device's polling or status threads, discovery) reach the logging
   callbacks as any line does, this one included: a callback whose calls
   make other threads log must act only on the lines it means to act on, not
   on every line it receives, or it may feed itself for ever: such a loop
   runs on the logging's own thread, never on the application's thread whose
   call began it. */
typedef void (*ZORV_LoggingCallback)(const char* text, unsigned length, unsigned userData);

/* Identifies a device notification; the meaning of the two parameters
   belongs to the id. */
typedef uint32_t ZORV_NotificationId;
enum {
    ZORV_NotificationId_DcPidParamsChanged = 5,
    ZORV_NotificationId_DigitalInputsChanged = 6,
    ZORV_NotificationId_DigitalOutputsChanged = 7,
    ZORV_NotificationId_GeneralMoveParamsChanged = 9,
    ZORV_NotificationId_HardwareInfoChanged = 10,
    ZORV_NotificationId_HomeParamsChanged = 11,
    ZORV_NotificationId_JogParamsChanged = 15,
    ZORV_NotificationId_TesselIoTriggerParamsChanged = 17,
    ZORV_NotificationId_TesselMmiParamsChanged = 19,
    ZORV_NotificationId_TesselPositionTriggerParamsChanged = 20,
    ZORV_NotificationId_LimitSwitchParamsChanged = 23,
    ZORV_NotificationId_MoveAbsoluteParamsChanged = 25,
    ZORV_NotificationId_MoveRelativeParamsChanged = 26,
    ZORV_NotificationId_PositionCounterChanged = 38,
    ZORV_NotificationId_RichResponseChanged = 42,
    ZORV_NotificationId_StageAxisParamsChanged = 43,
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
    /* The connected product (stage or actuator) of a channel changed. */
    ZORV_NotificationId_ConnectedProductChanged = 52,
    ZORV_NotificationId_ResponseChanged = 56,
    /* A stage calibration was applied, failed to apply or was switched
       off; both parameters are 0. */
    ZORV_NotificationId_CalibrationChanged = 59,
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
ZORV_STATIC_ASSERT(offsetof(ZORV_FirmwareVersion, reserved) == 3, "ZORV_FirmwareVersion.reserved at 3");

/* A controller's hardware information: the 84 data bytes of its
   hardware-information reply, unchanged (multi-byte fields little-endian). */
#pragma pack(push, 1)
typedef struct ZORV_HardwareInfo {
    uint32_t serialNumber;
    char partNumber[8]; /* zero-padded; eight characters leave no terminator */
    uint16_t hardwareType; /* as the controller reports it; not interpreted */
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
ZORV_STATIC_ASSERT(offsetof(ZORV_HardwareInfo, hardwareType) == 12, "ZORV_HardwareInfo.hardwareType at 12");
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

/* The physical quantity a value measures, for unit conversion; 0 for a
   value that converts to nothing (boolean and string settings). Piezo and
   beam-tracking settings also carry 14 to 17 and 19 (rescaled distance,
   phase, frequency, current, tracking signal), which have no names. */
typedef uint16_t ZORV_ScaleType;
enum {
    ZORV_ScaleType_Distance = 1,
    ZORV_ScaleType_Velocity = 2,
    ZORV_ScaleType_Acceleration = 3,
    ZORV_ScaleType_Voltage = 4,
    ZORV_ScaleType_Brightness = 5,
    ZORV_ScaleType_Time = 6,
    ZORV_ScaleType_Deceleration = 7,
    ZORV_ScaleType_Jerk = 8,
    ZORV_ScaleType_RescaledProportion = 9,
    ZORV_ScaleType_SlewRate = 10,
    ZORV_ScaleType_Force = 11,
    ZORV_ScaleType_NormalizedStrainGauge = 12,
    ZORV_ScaleType_RescaledVoltage = 13
};

/* The unit of a value. For velocities and accelerations a conversion names
   the unit of distance: millimetres per second is ZORV_Unit_Millimetres.
   Some settings carry numbers without a name: 15 (milliseconds) and 18
   (nanoseconds). */
typedef uint16_t ZORV_Unit;
enum {
    ZORV_Unit_Unspecified = 0,
    ZORV_Unit_Millimetres = 1,
    ZORV_Unit_Degrees = 2,
    ZORV_Unit_Radians = 3,
    ZORV_Unit_Cycles = 4,
    ZORV_Unit_Micrometres = 5,
    ZORV_Unit_Volts = 6,
    ZORV_Unit_EncoderCounts = 7,
    ZORV_Unit_EncoderCountsPerCycle = 8,
    ZORV_Unit_EncoderCountsPerCyclePerCycle = 9,
    ZORV_Unit_Minutes = 10,
    ZORV_Unit_Microseconds = 11,
    ZORV_Unit_MillimetresPerSecondPerSecondPerSecond = 12,
    ZORV_Unit_Percentage = 13,
    ZORV_Unit_VoltsPerMillisecond = 14,
    ZORV_Unit_Hertz = 16,
    ZORV_Unit_Newtons = 17,
    ZORV_Unit_Milliamps = 21,
    ZORV_Unit_Orbisense = 22
};

/* One named setting of a device or channel: its definition and its current
   value. value means nothing while isValueSet is 0; minValue and maxValue are
   of the setting's own type and apply only when their has-flag is 1 (both
   bounds inclusive). The flag bytes are 0 or 1. */
#pragma pack(push, 1)
typedef struct ZORV_Setting {
    ZORV_ValueType valueType;
    uint8_t isValueSet;
    ZORV_Value value;
    ZORV_ScaleType scaleType; /* 0 for boolean and string settings */
    ZORV_Unit unit;           /* 0 for boolean and string settings */
    char name[128];           /* at most 127 characters, zero-terminated */
    char displayName[128];    /* at most 127 characters, zero-terminated */
    uint8_t isReadOnly;
    uint8_t hasDiscreteValues;
    uint8_t hasMin;
    uint8_t hasMax;
    ZORV_Value minValue;
    ZORV_Value maxValue;
} ZORV_Setting;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_Setting) == 338, "ZORV_Setting is 338 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, valueType) == 0, "ZORV_Setting.valueType at 0");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, isValueSet) == 1, "ZORV_Setting.isValueSet at 1");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, value) == 2, "ZORV_Setting.value at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, scaleType) == 26, "ZORV_Setting.scaleType at 26");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, unit) == 28, "ZORV_Setting.unit at 28");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, name) == 30, "ZORV_Setting.name at 30");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, displayName) == 158, "ZORV_Setting.displayName at 158");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, isReadOnly) == 286, "ZORV_Setting.isReadOnly at 286");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, hasDiscreteValues) == 287, "ZORV_Setting.hasDiscreteValues at 287");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, hasMin) == 288, "ZORV_Setting.hasMin at 288");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, hasMax) == 289, "ZORV_Setting.hasMax at 289");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, minValue) == 290, "ZORV_Setting.minValue at 290");
ZORV_STATIC_ASSERT(offsetof(ZORV_Setting, maxValue) == 314, "ZORV_Setting.maxValue at 314");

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
ZORV_STATIC_ASSERT(offsetof(ZORV_DeviceDetail, valueType) == 0, "ZORV_DeviceDetail.valueType at 0");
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

/* Waits of the calls that wait for a controller, in milliseconds (int64_t):
   any other value above 0 is a limit. */
#define ZORV_NoWait ((int64_t)0)
#define ZORV_InfiniteWait ((int64_t)-1)

/* Flags chosen when a device is opened. The low three bits are the status
   mode: 0, 1 and 2 select how status is obtained, 4 leaves the mode as it is,
   and 3, 5, 6 and 7 are refused (ZORV_Open gives ZORV_ResultCode_Fail). */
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

/* What happened to a device of the device list. */
typedef uint8_t ZORV_DeviceListChange;
enum {
    ZORV_DeviceListChange_DeviceAdded = 0,
    ZORV_DeviceListChange_DeviceRemoved = 1
};
ZORV_STATIC_ASSERT(sizeof(ZORV_DeviceListChange) == 1, "ZORV_DeviceListChange is 1 byte");

/* Receives one change of the device list: the change, the device's record
   (valid for the call only) and the caller's user data. */
typedef void (*ZORV_DeviceListChangeCallback)(ZORV_DeviceListChange change, const ZORV_DeviceInfo* info,
                                              unsigned userData);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_BASE_H */
