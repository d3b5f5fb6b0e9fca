#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "devices/features/io/iadcinputsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads the ADC inputs of a benchtop stepper channel: the request carries
// two zero parameter bytes (no channel), the reply the 4-byte record without
// channel word. A changed record raises notification 54 on the storing
// thread. The cache is guarded, since the reader thread stores while
// application threads read.
class AdcInputsDeviceFeature : public DeviceFeature, public IAdcInputsDeviceFeature {
public:
    AdcInputsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~AdcInputsDeviceFeature() override = default;

    // A 10-byte reply is stored; any other size is logged and ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetAdcInputs(ZORV_AdcInputs* inputs, std::chrono::milliseconds wait) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    ParameterRecordCache cache_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
