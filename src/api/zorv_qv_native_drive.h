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

/* The product id of a stage as its controller reports it. */
typedef uint16_t ZORV_StageProductId;

/* Which axis of a stage a channel drives. */
typedef uint16_t ZORV_StageAxisId;
enum {
    ZORV_StageAxisId_Unknown = 1,
    ZORV_StageAxisId_Rotary = 3,
    ZORV_StageAxisId_X = 16,
    ZORV_StageAxisId_Y = 17,
    ZORV_StageAxisId_Single = 18,
    ZORV_StageAxisId_Pitch = 19,
    ZORV_StageAxisId_Roll = 20,
    ZORV_StageAxisId_Yaw = 21,
    ZORV_StageAxisId_Z = 22,
    ZORV_StageAxisId_Goniometer = 33
};

/* The stage attached to a brushless, inertial piezo or universal stepper
   channel, as its controller describes it. Positions, velocities and
   accelerations are in device units. Only minPosition and maxPosition may be
   written through the settings; a whole record is sent as it is. */
#pragma pack(push, 1)
typedef struct ZORV_StageAxisParams {
    /* Bits 0-14: the stage product id. On universal stepper channels bit 15
       set means the stage does not identify itself. */
    uint16_t stageProductId;
    ZORV_StageAxisId stageAxisId;
    char partNumber[16]; /* zero-terminated unless all 16 bytes are used */
    uint32_t serialNumber;
    uint32_t countsPerUnit; /* encoder counts per millimetre, or per revolution on rotary axes */
    int32_t minPosition;
    int32_t maxPosition;
    uint32_t maxAcceleration;
    uint32_t maxDeceleration;
    uint32_t maxVelocity;
    uint16_t gearboxRatio; /* motor turns per output turn */
    uint8_t reserved1[2];
    /* Universal stepper channels: device units per physical unit (per
       revolution for distance on rotary axes). */
    float distanceScaleFactor;
    float velocityScaleFactor;
    float accelerationScaleFactor;
    uint8_t reserved2[8];
} ZORV_StageAxisParams;
#pragma pack(pop)
ZORV_STATIC_ASSERT(sizeof(ZORV_StageAxisParams) == 72, "ZORV_StageAxisParams is 72 bytes");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, stageAxisId) == 2, "ZORV_StageAxisParams.stageAxisId at 2");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, partNumber) == 4, "ZORV_StageAxisParams.partNumber at 4");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, serialNumber) == 20, "ZORV_StageAxisParams.serialNumber at 20");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, countsPerUnit) == 24, "ZORV_StageAxisParams.countsPerUnit at 24");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, minPosition) == 28, "ZORV_StageAxisParams.minPosition at 28");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxPosition) == 32, "ZORV_StageAxisParams.maxPosition at 32");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxAcceleration) == 36,
                   "ZORV_StageAxisParams.maxAcceleration at 36");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxDeceleration) == 40,
                   "ZORV_StageAxisParams.maxDeceleration at 40");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, maxVelocity) == 44, "ZORV_StageAxisParams.maxVelocity at 44");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, gearboxRatio) == 48, "ZORV_StageAxisParams.gearboxRatio at 48");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, distanceScaleFactor) == 52,
                   "ZORV_StageAxisParams.distanceScaleFactor at 52");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, velocityScaleFactor) == 56,
                   "ZORV_StageAxisParams.velocityScaleFactor at 56");
ZORV_STATIC_ASSERT(offsetof(ZORV_StageAxisParams, accelerationScaleFactor) == 60,
                   "ZORV_StageAxisParams.accelerationScaleFactor at 60");

/* ---- Solenoids ---- */

/* ---- Drive parameters: power, profile, track and settle, position loop, triggers, rack bays, power options, potentiometer ---- */

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_DRIVE_H */
