#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

// The record of the indexed test feature, 22 bytes as a position loop's.
#pragma pack(push, 1)
struct TestLoopParams {
    std::uint16_t proportional;
    std::uint16_t integral;
    std::uint32_t integralLimit;
    std::uint16_t derivative;
    std::uint16_t servoCycles;
    std::uint16_t scale;
    std::uint16_t velocityFeedForward;
    std::uint16_t accelerationFeedForward;
    std::uint32_t errorLimit;
};
#pragma pack(pop)
static_assert(sizeof(TestLoopParams) == 22, "TestLoopParams is 22 bytes");

class ITestLoopParamsDeviceFeature {
public:
    virtual ~ITestLoopParamsDeviceFeature() = default;
    virtual ResultCode GetLoopParams(std::uint16_t scenario, TestLoopParams* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetLoopParams(std::uint16_t scenario, const TestLoopParams& record) = 0;
};

// An indexed parameter feature with the wire shape of the position loop
// parameters: one record per scenario; REQ 0x04D8 (channel, scenario); SET
// 0x04D7 and GET 0x04D9 carry the channel word, the record, the scenario
// word and two zero bytes (26 data bytes, a 34-byte reply); a reply for an
// unlisted scenario is ignored. Notification 39 with the scenario.
//
// Settings per listed scenario, keys base + 0 proportional, + 2
// integralLimit, + 8 errorLimit; scenario 0 has base 0 and no name part,
// 1/2/3 bases 20/30/40 and "stationary"/"accelerating"/"atconstantvelocity".
class TestLoopParamsFeature
    : public Devices::Features::ParameterFeature<TestLoopParams, ITestLoopParamsDeviceFeature> {
public:
    TestLoopParamsFeature(std::vector<std::uint16_t> scenarios,
                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetLoopParams(std::uint16_t scenario, TestLoopParams* out, std::chrono::milliseconds wait) override {
        return GetParams(scenario, out, wait);
    }
    ResultCode SetLoopParams(std::uint16_t scenario, const TestLoopParams& record) override {
        return SetParams(scenario, record);
    }
};

}  // namespace Corvelin::MotionControl::Testing
