#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "devices/features/piezoinertialmotor/itesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/features/piezoinertialmotor/supportedmodes.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The two trigger I/O lines of a compact inertial motor unit (sub-message
// 0x17, notification 17), with the settings io.io1.mode, io.io1.polarity,
// io.io2.mode and io.io2.polarity. The record carries no channel word, so
// every axis of a multi-axis unit takes each reply: one record for the unit.
// A record whose I/O 1 or I/O 2 mode the product does not support is
// refused (12, nothing sent), also from a mode setting and at a batch's
// completion (whose batch then stays pending); polarities and the trigger
// channels are sent as given.
class TesselIoTriggerParamsDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_TesselIoTriggerParams, ITesselIoTriggerParamsDeviceFeature> {
public:
    // Throws std::invalid_argument when a supported mode is none of the
    // fourteen modes.
    TesselIoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
                                       std::vector<ZORV_PZIM_TesselIoTriggerMode> supportedModes);
    ~TesselIoTriggerParamsDeviceFeature() override = default;

    ResultCode GetTesselIoTriggerParams(ZORV_PZIM_TesselIoTriggerParams* params,
                                        std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTesselIoTriggerParams(const ZORV_PZIM_TesselIoTriggerParams& params) override {
        return SetParams(params);
    }

    bool ValidateTriggerMode(ZORV_PZIM_TesselIoTriggerMode mode) const { return supported_.Supports(mode); }

    // The texts of the fourteen modes.
    static const DiscreteValues& ModeTexts();
    static ParameterFeatureDescriptor Descriptor(const SupportedModes& supported);

protected:
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;

private:
    TesselIoTriggerParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command,
                                       SupportedModes supported);

    const SupportedModes supported_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
