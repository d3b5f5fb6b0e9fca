/* Public C interface of libzorv_qv_native.so: the one header applications
   include. It is pure C (standard C headers only) and gathers the family
   headers beside it; each family holds its records, enumerations and
   callbacks with #pragma pack(1) and a static assertion on every size and
   offset a controller or caller relies on:

     zorv_qv_native_base.h    records and base types: logging, notifications,
                              packets, settings, status items, responses,
                              operating modes and device information
     zorv_qv_native_motion.h  motor channel status, moves, stops, the
                              motion parameter records and the connected
                              product
     zorv_qv_native_io.h      panels, joysticks, displays, triggers, digital
                              and analogue I/O
     zorv_qv_native_drive.h   drive parameters, solenoids and the stage axis
     zorv_qv_native_piezo.h   piezo amplifier channels and the compact
                              strain-gauge piezo controller
     zorv_qv_native_inertial.h inertial piezo motor channels
     zorv_qv_native_tracking.h beam tracking
     zorv_qv_native_exports.h the ZORV_ functions; its head gives the rules
                              every call follows (result codes, waits,
                              threads, text results)

   A new record goes to the family of the controllers it serves: motion
   (motor channels), io (panels, triggers, digital and analogue I/O), drive
   (drive parameters, solenoids, converters), piezo, inertial (piezo inertial
   motors) or tracking; a record every device shares goes to base, and a
   ZORV_ function to exports, under its group's divider. Create a family
   header when its first record arrives and include it here. Code inside the library
   includes the narrowest family it needs, so a new record rebuilds only the
   code of its family. */
#ifndef ZORV_QV_NATIVE_H
#define ZORV_QV_NATIVE_H

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_motion.h"
#include "zorv_qv_native_io.h"
#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_piezo.h"
#include "zorv_qv_native_inertial.h"
#include "zorv_qv_native_tracking.h"
#include "zorv_qv_native_exports.h"

#endif /* ZORV_QV_NATIVE_H */
