#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/sendlock.h"
#include "devices/features/io/digitalstatesdevicefeature.h"
#include "devices/features/io/idigitaloutputsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Which messages a digital outputs feature speaks.
enum class DigitalOutputsVariant : std::int32_t {
    // Compact controllers and the channels of benchtop controllers:
    // 0x0213 set, 0x0214 request, 0x0215 reply.
    Module = 0,
    // Benchtop controllers addressed as a whole: 0x0228 set, 0x0229 request
    // (second parameter byte 0x11), 0x0230 reply.
    Rack = 1,
};

// Reads and sets up to four digital outputs with header-only messages (the
// set in the first parameter byte). A set is cached as written and not read
// back, under the feature's SendLock. Notification 7 when the set changes.
// The feature takes both reply ids; the other variant's reply counts as
// handled and changes nothing.
class DigitalOutputsDeviceFeature : public DigitalStatesDeviceFeature, public IDigitalOutputsDeviceFeature {
public:
    // Any variant other than Rack speaks the module messages.
    DigitalOutputsDeviceFeature(FirmwareVersion requiredFirmwareVersion, DigitalOutputsVariant variant,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    // A reply of the variant that is not exactly 6 bytes is logged and
    // ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetDigitalOutputs(ZORV_DigitalOutput* states, std::chrono::milliseconds wait) override;
    ResultCode SetDigitalOutputs(const ZORV_DigitalOutput& states) override;

private:
    const bool rack_;
    const std::uint16_t setId_;
    const std::uint16_t requestId_;
    const std::uint16_t replyId_;
    SendLock sendLock_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
