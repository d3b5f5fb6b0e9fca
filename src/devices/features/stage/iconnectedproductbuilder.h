#pragma once

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Describes the stage a channel reports about itself as a connected-product
// record (name, axis, movement and unit types, scale factors, limits in
// physical units), for the automatic identification that runs when a device
// is opened.
//
// Called on the opening thread, or an application thread, never the
// stream's reader thread: when nothing is known yet it asks the controller
// and blocks up to 2500 ms for the answer.
class IConnectedProductBuilder {
public:
    virtual ~IConnectedProductBuilder() = default;

    // Writes only the fields it knows into `info`, so pass a zeroed record.
    // A record whose name comes out empty identifies no stage. Failure
    // codes: 19 before the device is bound, 4 when the controller does not
    // answer in time, 22 when nothing could be loaded, 12 when the stage
    // cannot be described (`info` then untouched).
    virtual ResultCode BuildConnectedProductInfo(ZORV_ConnectedProductInfo& info) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
