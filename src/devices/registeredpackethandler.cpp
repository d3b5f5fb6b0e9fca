/*
 * Hands a packet to an application's callback together with the user data registered for it.
 */
#include "devices/registeredpackethandler.h"

#include "threading/applicationcallback.h"

namespace Corvelin::MotionControl::Devices {

RegisteredPacketHandler::RegisteredPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData)
    : callback_(callback), userData_(userData) {}

void RegisteredPacketHandler::Notify(std::span<const std::byte> packet) const {
    if (callback_ == nullptr) {
        return;
    }
    // A named local lasts until the callback has returned; an unnamed temporary would end before
    // the call.
    const Threading::ApplicationCallback running;
    callback_(reinterpret_cast<const unsigned char*>(packet.data()), static_cast<unsigned>(packet.size()),
              userData_);
}

}  // namespace Corvelin::MotionControl::Devices
