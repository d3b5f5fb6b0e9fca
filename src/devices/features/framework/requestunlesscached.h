#pragma once

#include <chrono>
#include <cstdint>

#include "utilities/resultcode.h"
#include "protocol/igetlastmessageprocessedat.h"
#include "protocol/istandardqelcommand.h"
#include "protocol/qelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The request half of a getter that answers from a cache: 19 before the
// command is bound (or without one); nothing is sent when the caller only
// reads the cache (`readsCache`) without a wait; otherwise the header
// request (channel, 0) goes out and the call waits up to `wait` for
// `processor` to accept a reply, returning the request's failure (4 when the
// wait runs out). 0 means: go on and read the cache.
//
// Called on application threads; blocks up to the wait. Neither pointer is
// kept.
inline ResultCode RequestUnlessCached(Protocol::Qel::IStandardQelCommand* command, std::uint16_t requestId,
                                      bool readsCache, std::chrono::milliseconds wait,
                                      const IGetLastMessageProcessedAt& processor) {
    if (command == nullptr || !command->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    if (readsCache && wait == Protocol::Qel::QelCommand::NoWait) {
        return ResultCode::Success;
    }
    return command->SendHeaderMessageAndWaitForResponse(requestId, std::byte{0}, wait, processor);
}

}  // namespace Corvelin::MotionControl::Devices::Features
