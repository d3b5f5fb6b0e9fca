/* Drive records and types of the public C interface of libzorv_qv_native.so:
   drive parameters, solenoids and the stage axis.
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_DRIVE_H
#define ZORV_QV_NATIVE_DRIVE_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Stage axis parameters ---- */

/* ---- Solenoids ---- */

/* ---- Drive parameters: power, profile, track and settle, position loop, triggers, rack bays, power options, potentiometer ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_DRIVE_H */
