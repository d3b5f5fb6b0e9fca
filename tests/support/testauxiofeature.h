#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "core/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

#pragma pack(push, 1)
struct TestAuxIoParams {
    std::uint16_t encoderOutput;
    std::uint16_t reserved;
    std::uint16_t userOutputs;  // bit i: user output i + 1
};
#pragma pack(pop)
static_assert(sizeof(TestAuxIoParams) == 6, "TestAuxIoParams is 6 bytes");

class ITestAuxIoDeviceFeature {
public:
    virtual ~ITestAuxIoDeviceFeature() = default;
    virtual ResultCode GetAuxIo(TestAuxIoParams* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetAuxIo(const TestAuxIoParams& record) = 0;
};

// A parameter feature with the wire shape of the universal controller's
// auxiliary I/O: 0x0266/0x0267/0x0268, 6 data bytes without channel word
// (12-byte reply). Its announce order is its own: the changed settings
// (auxIo.encoderOutput, auxIo.userOutput1..4), then notifications 2 and 76.
class TestAuxIoFeature : public Devices::Features::ParameterFeature<TestAuxIoParams, ITestAuxIoDeviceFeature> {
public:
    explicit TestAuxIoFeature(std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetAuxIo(TestAuxIoParams* out, std::chrono::milliseconds wait) override {
        return GetParams(out, wait);
    }
    ResultCode SetAuxIo(const TestAuxIoParams& record) override { return SetParams(record); }

protected:
    void Announce(const Devices::Features::RecordChange& change) override;
};

}  // namespace Corvelin::MotionControl::Testing
