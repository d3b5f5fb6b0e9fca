/* The ZORV_ functions of libzorv_qv_native.so. Include zorv_qv_native.h
   rather than this header.

   Every function but the version call returns a ZORV_ResultCode. All calls
   but ZORV_GetApiVersion, ZORV_Startup and ZORV_UpdateSystemSettings write a
   call line (category "Native API") before they check their arguments.
   ZORV_Startup and ZORV_Shutdown must not run at the same time as any other
   call; every other call may run on any thread at any time. The library
   exports exactly the functions declared here. */
#ifndef ZORV_QV_NATIVE_EXPORTS_H
#define ZORV_QV_NATIVE_EXPORTS_H

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Start-up, shutdown and version ---- */

/* Fills the caller's record with the library's version. 12 for NULL. Works
   whether the library is started or not; never logged. */
ZORV_API ZORV_ResultCode ZORV_GetApiVersion(ZORV_ApiVersion* pApiVersion);

/* Starts the library with an optional settings text (a JSON object, or
   name=value lines; NULL keeps the defaults). 0 when started, 7 when already
   started, 9 when the library's objects cannot be made, 5 when the start
   fails. */
ZORV_API ZORV_ResultCode ZORV_Startup(const char* pSettings);

/* Applies a settings text, in the form ZORV_Startup takes, to the running
   library. 12 for NULL, 8 unless started. */
ZORV_API ZORV_ResultCode ZORV_UpdateSystemSettings(const char* pSettings);

/* Closes every open device and stops the library. 0, also when not
   started. Unloading the library without calling it shuts down as well. */
ZORV_API ZORV_ResultCode ZORV_Shutdown(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_EXPORTS_H */
