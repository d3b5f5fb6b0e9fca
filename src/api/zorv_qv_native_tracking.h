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

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_TRACKING_H */
