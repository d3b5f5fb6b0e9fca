/*
 * Passes a piezo channel's waveform messages to the command in one of two forms: sample and
 * parameter records with their bytes as payload, start and stop as a bare header. Both paths check
 * first that the command is initialized and hand the send result straight back. Nothing is
 * remembered between calls, so the order of samples, parameters and start is left to the caller.
 */
#include "devices/features/piezo/outputwaveformsetterdevicefeature.h"

#include <cstddef>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace WaveformIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// The base gets a copy of the command and the member takes the original. Bases are initialized
// before members, so moving the pointer into the base would leave command_ null.
OutputWaveformSetterDeviceFeature::OutputWaveformSetterDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command), command_(std::move(command)) {}

ResultCode OutputWaveformSetterDeviceFeature::SendData(std::uint16_t messageId, const void* data,
                                                       std::uint16_t length) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    return command_->SendExtendedMessage(messageId, static_cast<const std::byte*>(data), length, true);
}

ResultCode OutputWaveformSetterDeviceFeature::SendHeader(std::uint16_t messageId) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // The channel goes in parameter byte 1.
    return command_->SendHeaderMessage(messageId, std::byte{0});
}

ResultCode OutputWaveformSetterDeviceFeature::SetOutputWaveformLookupTableSample(
    const ZORV_PZ_OutputWaveformLookupTableSample& sample) {
    // The struct goes out exactly as it lies in memory, so its layout is the payload layout.
    return SendData(WaveformIds::HCMSG_PZ_SET_OUTPUTLUT, &sample, sizeof(sample));
}

ResultCode OutputWaveformSetterDeviceFeature::SetOutputWaveformParams(const ZORV_PZ_OutputWaveformParams& params) {
    return SendData(WaveformIds::HCMSG_PZ_SET_OUTPUTLUTPARAMS, &params, sizeof(params));
}

ResultCode OutputWaveformSetterDeviceFeature::StartOutputWaveform() {
    return SendHeader(WaveformIds::HCMSG_PZ_START_LUTOUTPUT);
}

ResultCode OutputWaveformSetterDeviceFeature::StopOutputWaveform() {
    return SendHeader(WaveformIds::HCMSG_PZ_STOP_LUTOUTPUT);
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
