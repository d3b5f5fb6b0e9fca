#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensefeedbacksourcedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace OrbisenseFeedbackSourceSettingsKeys {
inline constexpr std::uint16_t SignalSource = 0;
}  // namespace OrbisenseFeedbackSourceSettingsKeys

// The feedback source (notification OrbisenseFeedbackSourceChanged, 111),
// one byte carried in parameter byte 1 of header-only messages: REQ
// (channel, 0), SET (source, 0) and a reply of exactly 6 bytes whose
// channel is not checked. Published as "inputSignal.signalSource" with the
// five sources as discrete values (a product may leave the setting out of
// its device settings). Any byte is sent, cached and reported as it is.
//
// The cache is the engine's: one record with its presence, under its lock,
// so the reader's store and a caller's set or get each see a whole value.
class OrbisenseFeedbackSourceDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseFeedbackSource, IOrbisenseFeedbackSourceDeviceFeature> {
public:
    OrbisenseFeedbackSourceDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseFeedbackSource(ZORV_PZ_OrbisenseFeedbackSource* source,
                                          std::chrono::milliseconds wait) override {
        return GetParams(source, wait);
    }
    ResultCode SetOrbisenseFeedbackSource(const ZORV_PZ_OrbisenseFeedbackSource& source) override {
        return SetParams(source);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
