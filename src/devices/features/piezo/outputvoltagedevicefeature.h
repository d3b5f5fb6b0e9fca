#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/piezo/channelvaluedevicefeature.h"
#include "devices/features/piezo/ioutputvoltagedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The output voltage of a piezo amplifier channel in device units, the
// drive of open-loop operation (HCMSG_PZ_SET_OUTPUTVOLTS,
// HCMSG_PZ_REQ_OUTPUTVOLTS, HCMSG_PZ_GET_OUTPUTVOLTS; notification
// OutputVoltageChanged, 29). See ChannelValueDeviceFeature.
class OutputVoltageDeviceFeature : public ChannelValueDeviceFeature, public IOutputVoltageDeviceFeature {
public:
    OutputVoltageDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~OutputVoltageDeviceFeature() override = default;

    ResultCode GetOutputVoltage(std::int16_t* value, std::chrono::milliseconds wait) override {
        return GetValue(value, wait);
    }
    // Sends the value and caches it as sent.
    ResultCode SetOutputVoltage(const std::int16_t& value) override { return SendValue(value, true); }

    // Always 0.
    ResultCode StoreOutputVoltage(std::int16_t value) { return StoreValue(value); }

    static Messages OutputVoltageMessages();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
