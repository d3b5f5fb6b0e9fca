#pragma once

#include <memory>

#include "protocol/isendgate.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// The send gates of the modules that have one, keyed as AbandonedWaits keys
// its marks: by the address provider the module's commands are bound to.
// Every request a command or a module writes for a module passes its gate
// first (Pass); a module without a gate sends as it always did.
//
// Set and Clear come from the module's owner (initialise, shut down); Pass
// from any sending thread. A short lock; Pass calls the gate outside it.
class SendGates {
public:
    // `gate` (shared with the owner) answers for `owner` from now on.
    static void Set(const void* owner, std::shared_ptr<ISendGate> gate);
    // `owner` has no gate any more; nothing when it had none.
    static void Clear(const void* owner);
    // The gate's answer for `owner`, or 0 when it has none.
    static ResultCode Pass(const void* owner);

    // Marks the calling thread as delivering received packets for as long as
    // it lives: a gate must not wait there for a reply that this thread
    // itself has to deliver. Nests.
    class DeliveryScope {
    public:
        DeliveryScope();
        ~DeliveryScope();
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
    };
    // True inside a DeliveryScope of the calling thread.
    static bool IsDelivering();
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
