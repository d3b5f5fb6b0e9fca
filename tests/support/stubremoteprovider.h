#pragma once

#include <cstddef>
#include <mutex>
#include <optional>

#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"

namespace Corvelin::MotionControl::Testing {

// Stands in for a module as the provider of the remote address and channel
// that command objects and message builders read. Either may be absent, and
// both may be changed while other threads read them.
class StubRemoteProvider : public Devices::IGetRemoteAddress, public Devices::IGetRemoteChannel {
public:
    StubRemoteProvider(std::optional<std::byte> address, std::optional<std::byte> channel)
        : address_(address), channel_(channel) {}

    bool GetRemoteAddress(std::byte& address) override { return Read(address_, address); }
    bool GetRemoteChannel(std::byte& channel) override { return Read(channel_, channel); }

    void SetAddress(std::optional<std::byte> address) {
        std::lock_guard lock(mutex_);
        address_ = address;
    }
    void SetChannel(std::optional<std::byte> channel) {
        std::lock_guard lock(mutex_);
        channel_ = channel;
    }

private:
    bool Read(const std::optional<std::byte>& value, std::byte& out) const {
        std::lock_guard lock(mutex_);
        if (!value) {
            return false;
        }
        out = *value;
        return true;
    }

    mutable std::mutex mutex_;
    std::optional<std::byte> address_;
    std::optional<std::byte> channel_;
};

}  // namespace Corvelin::MotionControl::Testing
