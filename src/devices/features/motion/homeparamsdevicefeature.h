/*
 * Offers a channel's homing parameters as one typed record, with both operations forwarded to the
 * generic parameter feature that is set up from Descriptor.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/ihomeparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes how a channel homes (settings "home.*", notification 11).
class HomeParamsDeviceFeature : public ParameterFeature<ZORV_HomeParams, IHomeParamsDeviceFeature> {
public:
    HomeParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                            std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetHomeParams(ZORV_HomeParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    // Takes the whole record, so a caller changing one field should start from the values it got
    // from GetHomeParams.
    ResultCode SetHomeParams(const ZORV_HomeParams& params) override { return SetParams(params); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
