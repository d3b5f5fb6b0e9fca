#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

// A record of fields that are not their settings' plain bits.
#pragma pack(push, 1)
struct TestStageParams {
    std::uint16_t lockState;    // 1 locked, 2 unlocked (a panel lock's enumeration)
    std::uint16_t flags;        // bit 15 clear: an identification chip is present
    std::int32_t scale;         // 16.16 fixed point
    char partNumber[16];        // no terminator when full
};
#pragma pack(pop)
static_assert(sizeof(TestStageParams) == 24, "TestStageParams is 24 bytes");

class ITestStageDeviceFeature {
public:
    virtual ~ITestStageDeviceFeature() = default;
    virtual ResultCode GetStage(TestStageParams* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetStage(const TestStageParams& record) = 0;
};

// A parameter feature whose settings use the shared value transforms and a
// text field: ids 0x7E00/0x7E01/0x7E02, the record behind the channel word,
// notification 0x7E. Settings "stage.":
//   0 locked            Boolean, true only for 1; writes 1 or 2
//   1 autoIdentPresent  Boolean, true when bit 15 of flags is clear
//   2 scale             float, 16.16 fixed point
//   3 partNumber        string, 16 bytes
class TestStageParamsFeature
    : public Devices::Features::ParameterFeature<TestStageParams, ITestStageDeviceFeature> {
public:
    explicit TestStageParamsFeature(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetStage(TestStageParams* out, std::chrono::milliseconds wait) override {
        return GetParams(out, wait);
    }
    ResultCode SetStage(const TestStageParams& record) override { return SetParams(record); }
};

}  // namespace Corvelin::MotionControl::Testing
