/* Public C interface of libzorv_qv_native.so. */
#ifndef ZORV_QV_NATIVE_H
#define ZORV_QV_NATIVE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZORV_BUILDING_LIBRARY)
#define ZORV_API __attribute__((visibility("default")))
#else
#define ZORV_API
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

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_H */
