#pragma once

#include <memory>

#include "protocol/isendgate.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// The send gate a unit holds for itself (the module the commands are bound
// to): every request written for the unit passes it first. A unit without a
// gate sends as it always did. Commands find it through their address
// provider (IGetRemoteAddress::GetSendGateSlot); one without it has no gate.
//
// SetSendGate comes from the unit's owner (initialise, shut down);
// PassSendGate from any sending thread. Neither takes a lock beyond the
// unit's own, short one; PassSendGate calls the gate outside it and may
// block as ISendGate::BeforeSend does.
class ISendGateSlot {
public:
    virtual ~ISendGateSlot() = default;

    // `gate` (shared with the owner; null for none) answers for the unit
    // from now on. The previous gate is let go outside the unit's lock.
    virtual void SetSendGate(std::shared_ptr<ISendGate> gate) = 0;
    // The gate's answer, or 0 without a gate.
    virtual ResultCode PassSendGate() = 0;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
