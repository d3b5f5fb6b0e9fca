#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "protocol/isubmessageqelcommand.h"
#include "protocol/qelcommand.h"

namespace Corvelin::MotionControl::Protocol::Qel {

// The sub-message command object (see ISubmessageQelCommand for the
// results). Every packet it sends carries the host's address as its source.
//
// It is usable once its feature has given it the block's ids (usually from
// the feature's constructor) and the module has bound it; IsInitialized()
// tells both. The sends themselves test only the binding, so a feature tests
// IsInitialized() first.
class SubmessageQelCommand : public ISubmessageQelCommand, public QelCommand {
public:
    SubmessageQelCommand() = default;
    ~SubmessageQelCommand() override = default;

    bool GetRemoteAddress(std::byte& address) override;
    bool CheckChannel(const std::vector<std::byte>& packet) override;
    // Bound and given its ids.
    bool IsInitialized() override;

    ResultCode SendSetMessage(const std::byte* data, std::uint16_t length, bool withChannel) override;
    ResultCode SendSetMessageAndWaitForResponse(const std::byte* data, std::uint16_t length,
                                                std::chrono::milliseconds maxWait,
                                                const Devices::Features::IGetLastMessageProcessedAt& processor,
                                                bool withChannel) override;
    ResultCode SendRequestMessage() override;
    ResultCode SendRequestMessageAndWaitForResponse(
        std::chrono::milliseconds maxWait, const Devices::Features::IGetLastMessageProcessedAt& processor) override;

    std::vector<Devices::QelProcessorKey> GetProcessorKeys() override;
    bool GetRemoteChannel(std::byte& channel) override;

    void InitializeCommandIds(std::uint16_t subMessageId, std::uint16_t setId, std::uint16_t requestId,
                              std::uint16_t getId, Devices::Features::ISetCommandKeysForProcessMessage& keys) override;
    void InitializeComms(Devices::IGetRemoteAddress* address, Devices::IGetRemoteChannel* channel,
                         std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;

private:
    struct Ids {
        std::uint16_t subMessageId = 0;
        std::uint16_t setId = 0;
        std::uint16_t requestId = 0;
        std::uint16_t getId = 0;
    };
    Ids GetIds() const;

    mutable std::mutex idsMutex_;
    Ids ids_;
    std::atomic<bool> idsInitialized_{false};
};

}  // namespace Corvelin::MotionControl::Protocol::Qel
