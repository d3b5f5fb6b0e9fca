/*
 * Hands a packet and its direction to an application's callback together with the registered user
 * data.
 */
#include "devices/registeredpacketstransceivedhandler.h"

#include "threading/applicationcallback.h"

namespace Corvelin::MotionControl::Devices {

RegisteredPacketsTransceivedHandler::RegisteredPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback,
                                                                         std::uint32_t userData)
    : callback_(callback), userData_(userData) {}

void RegisteredPacketsTransceivedHandler::Notify(std::span<const std::byte> packet,
                                                 ZORV_PacketDirection direction) const {
    if (callback_ == nullptr) {
        return;
    }
    // Must stay a named local, so that it spans the whole call below.
    const Threading::ApplicationCallback running;
    // The pointer is the span's own memory, not a copy, so the caller must keep the bytes alive
    // until the callback returns.
    callback_(reinterpret_cast<const unsigned char*>(packet.data()), static_cast<unsigned>(packet.size()),
              direction, userData_);
}

}  // namespace Corvelin::MotionControl::Devices
