#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices {

// The key under which a module dispatches a received packet to the features
// that registered for it: the message id and, for the sub-message ids
// (0x08C0 to 0x08C2), the sub-message id; 0 otherwise.
class QelProcessorKey {
public:
    QelProcessorKey(std::uint16_t messageId, std::uint16_t subMessageId);
    virtual ~QelProcessorKey() = default;

    QelProcessorKey(const QelProcessorKey&) = default;
    QelProcessorKey& operator=(const QelProcessorKey&) = default;

    std::uint16_t GetMessageId() const { return messageId_; }
    std::uint16_t GetSubMessageId() const { return subMessageId_; }
    // Message id in the upper and sub-message id in the lower 16 bits, so two
    // keys are equal exactly when their hash values are.
    std::uint32_t GetHashValue() const { return hashValue_; }

private:
    std::uint16_t messageId_;
    std::uint16_t subMessageId_;
    std::uint32_t hashValue_;
};

bool operator==(const QelProcessorKey& left, const QelProcessorKey& right);

}  // namespace Corvelin::MotionControl::Devices
