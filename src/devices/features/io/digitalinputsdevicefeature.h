#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/io/digitalstatesdevicefeature.h"
#include "devices/features/io/idigitalinputsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads the input word of a benchtop rack controller: request 0x0226 with
// both parameter bytes 0, reply 0x0227 of exactly 10 bytes (the word at byte
// 6, no channel word, no channel check). Notification 6 when the word changes.
class DigitalInputsDeviceFeature : public DigitalStatesDeviceFeature, public IDigitalInputsDeviceFeature {
public:
    DigitalInputsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    // A reply of another size is logged and ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetDigitalInputs(ZORV_DigitalInput* states, std::chrono::milliseconds wait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
