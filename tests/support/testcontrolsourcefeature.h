#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

class ITestControlSourceDeviceFeature {
public:
    virtual ~ITestControlSourceDeviceFeature() = default;
    virtual ResultCode GetControlSource(std::uint16_t* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetControlSource(const std::uint16_t& word) = 0;
};

// A parameter feature with the shape of the output voltage control source:
// 0x0652/0x0653/0x0654, one 16-bit word behind the channel word,
// notification 30. Bit 0 is the external signal, bit 1 the knob; with a
// knob bit mask the knob travels in the mask's bits on the wire (a wire
// hook each way). Both Boolean settings update when any bit of the word
// changes.
class TestControlSourceFeature
    : public Devices::Features::ParameterFeature<std::uint16_t, ITestControlSourceDeviceFeature> {
public:
    TestControlSourceFeature(std::optional<std::uint16_t> knobBitMask,
                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetControlSource(std::uint16_t* out, std::chrono::milliseconds wait) override {
        return GetParams(out, wait);
    }
    ResultCode SetControlSource(const std::uint16_t& word) override { return SetParams(word); }

protected:
    void EncodePayload(Devices::Features::ParamsIndex index, std::span<const std::byte> record,
                       std::vector<std::byte>& payload) const override;
    bool DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload,
                     Devices::Features::ParamsIndex& index, std::span<std::byte> record) const override;

private:
    const std::optional<std::uint16_t> knobBitMask_;
};

}  // namespace Corvelin::MotionControl::Testing
