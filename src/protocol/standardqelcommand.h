/*
 * Declares the command object for plain messages, which joins the public interface to the binding
 * and waiting code in QelCommand. That base is private, so holders of the object use it through
 * the overrides here, which forward to it, and through the two wait constants made public by name.
 * The object starts unbound; InitializeComms binds it, and until then the sends answer
 * NotInitialized.
 */
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/istandardqelcommand.h"
#include "protocol/qelcommand.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// The command object of a feature that speaks plain messages (see
// IStandardQelCommand for the results). Every packet it sends carries the
// host's address as its source.
class StandardQelCommand : public IStandardQelCommand, private QelCommand {
public:
    StandardQelCommand() = default;
    ~StandardQelCommand() override = default;

    bool GetRemoteAddress(std::byte& address) override;
    bool CheckChannel(const std::vector<std::byte>& packet) override;
    bool IsInitialized() override;

    ResultCode SendExtendedMessage(std::uint16_t messageId, const std::byte* data, std::uint16_t length,
                                   bool withChannel) override;
    ResultCode SendExtendedMessageAndWaitForResponse(
        std::uint16_t messageId, const std::byte* data, std::uint16_t length, bool withChannel,
        std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor) override;

    ResultCode SendHeaderMessage(std::uint16_t messageId, std::byte param1, std::byte param2) override;
    // Fills the first parameter with the module's channel, or with 0 when there is none.
    ResultCode SendHeaderMessage(std::uint16_t messageId, std::byte param2) override;
    // A failed send returns its code without waiting; otherwise the result is that of the wait.
    // The processor is only borrowed for the call.
    ResultCode SendHeaderMessageAndWaitForResponse(
        std::uint16_t messageId, std::byte param1, std::byte param2, std::chrono::milliseconds maxWait,
        const Devices::Features::IGetLastMessageProcessedAt& processor) override;
    ResultCode SendHeaderMessageAndWaitForResponse(
        std::uint16_t messageId, std::byte param2, std::chrono::milliseconds maxWait,
        const Devices::Features::IGetLastMessageProcessedAt& processor) override;

    bool GetRemoteChannel(std::byte& channel) override;
    void InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                         std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;

    using QelCommand::InfiniteWait;
    using QelCommand::NoWait;
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
