#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "devices/features/piezoinertialmotor/itesselchannelenabledevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/features/piezoinertialmotor/supportedmodes.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Which output channel (or pair) of a compact inertial motor unit is active
// (sub-message 0x2B, notification 83). The mode concerns the whole unit: its
// messages carry no channel word and its replies are not tested for the
// channel. Only the modes the product gives are sent (12 for another, also
// from the setting channel.channel and at a batch's completion, whose batch
// then stays pending); the setting offers exactly those modes.
class TesselChannelEnableDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_TesselChannelEnableMode, ITesselChannelEnableDeviceFeature> {
public:
    // Throws std::invalid_argument when a supported mode lies outside 0 to 6.
    TesselChannelEnableDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
                                     std::vector<ZORV_PZIM_TesselChannelEnableMode> supportedModes);
    ~TesselChannelEnableDeviceFeature() override = default;

    ResultCode GetTesselChannelEnable(ZORV_PZIM_TesselChannelEnableMode* mode,
                                      std::chrono::milliseconds wait) override {
        return GetParams(mode, wait);
    }
    ResultCode SetTesselChannelEnable(const ZORV_PZIM_TesselChannelEnableMode& mode) override {
        return SetParams(mode);
    }

    // The texts of the seven modes.
    static const DiscreteValues& ModeTexts();
    static ParameterFeatureDescriptor Descriptor(const SupportedModes& supported);

protected:
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;

private:
    TesselChannelEnableDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
                                     SupportedModes supported);

    const SupportedModes supported_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
