#pragma once

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// Decides whether a request may go out on behalf of a module: a device whose
// controller has not yet shown, or no longer shows, the serial number it was
// opened for holds its requests back. The module holds it (ISendGateSlot).
//
// Called on any thread that sends for the module, just before the bytes are
// written, with no lock of the module held. It may block for a check of the
// controller (bounded), but never on a thread that is delivering received
// packets. The caller owns nothing of it.
class ISendGate {
public:
    virtual ~ISendGate() = default;

    // 0 lets the request go; any other code is the request's result and
    // nothing is written (16 for a controller that is not, or not yet known
    // to be, the one the device was opened for).
    virtual ResultCode BeforeSend() = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
