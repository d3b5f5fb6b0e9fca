#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "devices/features/piezoinertialmotor/iexternaltriggerconfigdevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagedescriptor.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The external trigger mode of one channel (sub-message 0x3B). The record's
// one combined mode shows as two settings, triggerIn.mode (0 Manual, 1
// Analog In, 2 Relative Move, 3 Absolute Move) and triggerIn.polarity (0
// Rising Edge, 1 Falling Edge); a mode above 6 shows as 0 and 0. Every
// stored change updates both. A setting write combines its value with the
// mode held: an action keeps the held edge where it has one, a manual mode
// has no edge, and a write that names the mode already held (or no action)
// returns 0 and sends nothing.
class ExternalTriggerConfigDeviceFeature
    : public SubmessageParameterFeature<ZORV_PZIM_ExternalTriggerConfig, IExternalTriggerConfigDeviceFeature> {
public:
    ExternalTriggerConfigDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~ExternalTriggerConfigDeviceFeature() override = default;

    ResultCode GetExternalTriggerConfig(ZORV_PZIM_ExternalTriggerConfig* config,
                                        std::chrono::milliseconds wait) override {
        return GetParams(config, wait);
    }
    ResultCode SetExternalTriggerConfig(const ZORV_PZIM_ExternalTriggerConfig& config) override {
        return SetParams(config);
    }

    // The mode a write of `value` (its low 16 bits) to setting `key` (0 the
    // action, 1 the polarity) makes of `mode`; empty for no change.
    static std::optional<std::uint16_t> ModeAfterWrite(std::uint16_t key, std::uint16_t value, std::uint16_t mode);

    static ParameterFeatureDescriptor Descriptor();

protected:
    bool ChangesRecord(const BoundSetting& setting, const ZORV_Value& value,
                       std::span<const std::byte> record) const override;
    ResultCode WriteSetting(const BoundSetting& setting, const ZORV_Value& value, std::span<std::byte> record) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
