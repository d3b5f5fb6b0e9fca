#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/piezo/ioutputvoltagecontrolsourceparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OutputVoltageControlSourceSettingsKeys {
inline constexpr std::uint16_t ExternalSignal = 0;
inline constexpr std::uint16_t Knob = 1;
}  // namespace OutputVoltageControlSourceSettingsKeys

// Which inputs drive a piezo channel's output voltage (notification
// OutputVoltageControlSourceParamsChanged, 30), published as the Boolean
// settings "outputVoltage.controlSource.externalSignal" (bit 0) and
// "outputVoltage.controlSource.knob" (bit 1). Any change of the word, in
// any bit, updates both settings.
//
// Some controllers carry the knob flag in other bits on the wire: with a
// knob bit mask, a set sends the record's bit 1 in the mask's bits instead,
// and a reply's mask bits become the record's bit 1 (its own bit 1 is not
// the knob). The cache and the settings always hold the record form.
class OutputVoltageControlSourceParamsDeviceFeature
    : public ParameterFeature<ZORV_PZ_OutputVoltageControlSourceParams,
                              IOutputVoltageControlSourceParamsDeviceFeature> {
public:
    OutputVoltageControlSourceParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                  std::optional<std::uint16_t> knobBitMask,
                                                  std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetOutputVoltageControlSourceParams(ZORV_PZ_OutputVoltageControlSourceParams* params,
                                                   std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetOutputVoltageControlSourceParams(const ZORV_PZ_OutputVoltageControlSourceParams& params) override {
        return SetParams(params);
    }

    static ParameterFeatureDescriptor Descriptor();

protected:
    void EncodePayload(ParamsIndex index, std::span<const std::byte> record,
                       std::vector<std::byte>& payload) const override;
    bool DecodeReply(std::uint16_t messageId, std::span<const std::byte> payload, ParamsIndex& index,
                     std::span<std::byte> record) const override;

private:
    const std::optional<std::uint16_t> knobBitMask_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
