#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensemodedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The operating mode of the beam-tracking controller (notification
// OrbisenseModeChanged, 97), without settings. Every message is header
// only: REQ (channel, 0), SET (requested mode, 0), and a 6-byte reply whose
// two parameter bytes are the reported (state, mode).
//
// A set is not answered: the feature caches the pair the controller reports
// for the requested mode as if it had been received. A mode outside 1-5 is
// sent as it is and leaves the cache as it was, since no pair stands for it.
class OrbisenseModeDeviceFeature : public ParameterFeature<ZORV_PZ_OrbisenseMode, IOrbisenseModeDeviceFeature> {
public:
    OrbisenseModeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseMode(ZORV_PZ_OrbisenseMode* mode, std::chrono::milliseconds wait) override {
        return GetParams(mode, wait);
    }
    ResultCode SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType mode) override;

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
