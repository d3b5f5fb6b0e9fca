#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices {

// An application's packet callback bound to its user data.
class RegisteredPacketHandler {
public:
    // The callback may be null; such a handler delivers nothing.
    RegisteredPacketHandler(ZORV_PacketCallback callback, std::uint32_t userData);
    virtual ~RegisteredPacketHandler() = default;

    // Calls callback(packet data, packet size, user data).
    void Notify(std::span<const std::byte> packet) const;

    ZORV_PacketCallback GetCallback() const { return callback_; }
    std::uint32_t GetUserData() const { return userData_; }

private:
    ZORV_PacketCallback callback_;
    std::uint32_t userData_;
};

}  // namespace Corvelin::MotionControl::Devices
