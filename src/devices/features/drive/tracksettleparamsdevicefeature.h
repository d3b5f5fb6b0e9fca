#pragma once

#include <chrono>
#include <memory>

#include "devices/features/drive/itracksettleparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes a servo channel's track and settle parameters
// ("move.settleTime" up to 32767 although its field is 16 bits wide,
// "move.settleWindow", "move.trackWindow"; notification 45).
class TrackSettleParamsDeviceFeature
    : public ParameterFeature<ZORV_TrackSettleParams, ITrackSettleParamsDeviceFeature> {
public:
    TrackSettleParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetTrackSettleParams(ZORV_TrackSettleParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetTrackSettleParams(const ZORV_TrackSettleParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
