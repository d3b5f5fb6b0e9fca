#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "core/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

#pragma pack(push, 1)
struct TestCycleParams {
    std::uint32_t onTime;
    std::uint32_t offTime;
    std::uint32_t numberOfCycles;  // 0: without end
};
#pragma pack(pop)
static_assert(sizeof(TestCycleParams) == 12, "TestCycleParams is 12 bytes");

class ITestCycleDeviceFeature {
public:
    virtual ~ITestCycleDeviceFeature() = default;
    virtual ResultCode GetCycle(TestCycleParams* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetCycle(const TestCycleParams& record) = 0;
};

// A parameter feature with the shape of the solenoid cycle parameters:
// 0x04C3/0x04C4/0x04C5, 12 bytes behind the channel word, notification 92,
// and every change updates all four settings: cycle.onTime, cycle.offTime,
// cycle.continuous (derived: true when numberOfCycles is 0; false restores
// the remembered count) and cycle.numberOfCycles (the last non-zero count,
// 1 at first).
class TestCycleParamsFeature
    : public Devices::Features::ParameterFeature<TestCycleParams, ITestCycleDeviceFeature> {
public:
    explicit TestCycleParamsFeature(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetCycle(TestCycleParams* out, std::chrono::milliseconds wait) override {
        return GetParams(out, wait);
    }
    ResultCode SetCycle(const TestCycleParams& record) override { return SetParams(record); }

protected:
    ResultCode WriteSetting(const Devices::Features::BoundSetting& setting, const ZORV_Value& value,
                            std::span<std::byte> record) override;
    ZORV_Value ReadSetting(const Devices::Features::BoundSetting& setting,
                           std::span<const std::byte> record) const override;
    void AfterStore(Devices::Features::ParamsIndex index, std::span<const std::byte> record) override;

private:
    std::atomic<std::uint32_t> rememberedCycles_{1};
};

}  // namespace Corvelin::MotionControl::Testing
