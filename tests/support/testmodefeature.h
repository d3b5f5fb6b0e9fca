#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "utilities/resultcode.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

class ITestModeDeviceFeature {
public:
    virtual ~ITestModeDeviceFeature() = default;
    virtual ResultCode GetMode(std::uint8_t* out, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetMode(const std::uint8_t& mode) = 0;
};

// A header-value parameter feature with the wire shape of the solenoid
// operating mode: REQ 0x04C1 (channel, 0), SET 0x04C0 (channel, mode), reply
// 0x04C2 of exactly 6 bytes with the mode in parameter byte 2, whatever
// channel it names; notification 91; one unbounded integer setting
// "solenoid.operatingMode" with discrete values 1 Manual ... 4 Trigger.
// With `modeInFirstByte` the mode travels in parameter byte 1 instead (SET
// (mode, 0)).
class TestModeFeature : public Devices::Features::ParameterFeature<std::uint8_t, ITestModeDeviceFeature> {
public:
    TestModeFeature(bool modeInFirstByte, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetMode(std::uint8_t* out, std::chrono::milliseconds wait) override { return GetParams(out, wait); }
    ResultCode SetMode(const std::uint8_t& mode) override { return SetParams(mode); }
};

}  // namespace Corvelin::MotionControl::Testing
