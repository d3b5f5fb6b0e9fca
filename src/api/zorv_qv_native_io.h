/* I/O records and types of the public C interface of libzorv_qv_native.so:
   front panels, joysticks and displays, triggers, digital and analogue I/O.
   Include zorv_qv_native.h rather than this header. */
#ifndef ZORV_QV_NATIVE_IO_H
#define ZORV_QV_NATIVE_IO_H

#include <stddef.h>
#include <stdint.h>

#include "zorv_qv_native_base.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Compact-controller panel, triggers, digital I/O and position counter ---- */

/* ---- Buttons, joystick, panel lock, displays, I/O ports, encoder, ADC, analogue monitors, auxiliary I/O ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_IO_H */
