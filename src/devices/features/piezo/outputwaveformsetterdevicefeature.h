#pragma once

#include <cstdint>
#include <memory>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/piezo/ioutputwaveformsetterdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Sends a piezo channel's waveform messages: lookup-table samples and the
// output parameters as data messages behind the channel word, start and stop
// as header-only messages. A sender only: no processor key, no cache, no
// wait. Its command is bound when a product registers it.
class OutputWaveformSetterDeviceFeature : public DeviceFeature, public IOutputWaveformSetterDeviceFeature {
public:
    OutputWaveformSetterDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                      std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode SetOutputWaveformLookupTableSample(const ZORV_PZ_OutputWaveformLookupTableSample& sample) override;
    ResultCode SetOutputWaveformParams(const ZORV_PZ_OutputWaveformParams& params) override;
    ResultCode StartOutputWaveform() override;
    ResultCode StopOutputWaveform() override;

private:
    ResultCode SendData(std::uint16_t messageId, const void* data, std::uint16_t length);
    ResultCode SendHeader(std::uint16_t messageId);

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
