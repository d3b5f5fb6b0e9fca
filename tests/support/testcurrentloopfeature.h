#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

#pragma pack(push, 1)
struct TestCurrentLoopParams {
    std::uint16_t phase;
    std::uint16_t proportional;
    std::uint16_t integral;
    std::uint16_t integralLimit;
    std::uint16_t integralDeadBand;
    std::uint16_t feedForward;
    float scalingFactor;  // 12 fraction bits on the wire
};
#pragma pack(pop)
static_assert(sizeof(TestCurrentLoopParams) == 16, "TestCurrentLoopParams is 16 bytes");

class ITestCurrentLoopDeviceFeature {
public:
    virtual ~ITestCurrentLoopDeviceFeature() = default;
    virtual ResultCode GetCurrentLoop(std::uint16_t scenario, TestCurrentLoopParams* out,
                                      std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetCurrentLoop(std::uint16_t scenario, const TestCurrentLoopParams& record) = 0;
};

// An indexed feature with the wire shape of the current loop parameters:
// two message sets (0: 0x04D4/0x04D5/0x04D6 with the scenario in the request
// and in the payload's scenario word; 1: 0x04E9/0x04EA/0x04EB without), 16
// data bytes behind the channel word: record bytes 0-11, the scenario word,
// the scaling factor as a 4.12 fixed-point word. The scenario table names
// each scenario's message set; the controller mode assigns a reply to a
// scenario (0 single set, 1 scenario in the message, 2 one set per
// scenario). Notification 0x7D. Settings "controlLoops.current[.normal|
// .settled].proportional|integral", key bases 0/10/20.
class TestCurrentLoopFeature
    : public Devices::Features::ParameterFeature<TestCurrentLoopParams, ITestCurrentLoopDeviceFeature> {
public:
    TestCurrentLoopFeature(std::map<std::uint16_t, int> scenarioTable, std::uint16_t controllerMode,
                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetCurrentLoop(std::uint16_t scenario, TestCurrentLoopParams* out,
                              std::chrono::milliseconds wait) override {
        return GetParams(scenario, out, wait);
    }
    ResultCode SetCurrentLoop(std::uint16_t scenario, const TestCurrentLoopParams& record) override {
        return SetParams(scenario, record);
    }

protected:
    Devices::Features::ParameterMessages MessagesFor(Devices::Features::ParamsIndex scenario) const override;
    void EncodePayload(Devices::Features::ParamsIndex scenario, std::span<const std::byte> record,
                       std::vector<std::byte>& payload) const override;
    bool DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload,
                     Devices::Features::ParamsIndex& scenario, std::span<std::byte> record) const override;

private:
    int SetOf(Devices::Features::ParamsIndex scenario) const;

    const std::map<std::uint16_t, int> scenarioTable_;
    const std::uint16_t controllerMode_;
};

}  // namespace Corvelin::MotionControl::Testing
