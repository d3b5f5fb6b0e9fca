/*
 * Gives the generic parameter feature its jog-specific calls: they forward to the inherited
 * GetParams and SetParams, while the descriptor tells the base which messages and fields to work
 * with.
 */
#pragma once

#include <chrono>
#include <memory>

#include "devices/features/motion/ijogparamsdevicefeature.h"
#include "devices/features/framework/parameterfeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes how a channel jogs (settings "jog.*", notification 15).
class JogParamsDeviceFeature : public ParameterFeature<ZORV_JogParams, IJogParamsDeviceFeature> {
public:
    JogParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetJogParams(ZORV_JogParams* params, std::chrono::milliseconds wait) override {
        return GetParams(params, wait);
    }
    ResultCode SetJogParams(const ZORV_JogParams& params) override { return SetParams(params); }

    // Static, since the constructor calls it while the base is not yet built.
    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
