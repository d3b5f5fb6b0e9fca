#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices {

// An application's packets-transceived callback bound to its user data.
class RegisteredPacketsTransceivedHandler {
public:
    // The callback may be null; such a handler delivers nothing.
    RegisteredPacketsTransceivedHandler(ZORV_PacketsTransceivedCallback callback, std::uint32_t userData);
    virtual ~RegisteredPacketsTransceivedHandler() = default;

    // Calls callback(packet data, packet size, direction, user data).
    void Notify(std::span<const std::byte> packet, ZORV_PacketDirection direction) const;

    ZORV_PacketsTransceivedCallback GetCallback() const { return callback_; }
    std::uint32_t GetUserData() const { return userData_; }

private:
    ZORV_PacketsTransceivedCallback callback_;
    std::uint32_t userData_;
};

}  // namespace Corvelin::MotionControl::Devices
