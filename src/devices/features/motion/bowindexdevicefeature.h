#pragma once

#include <chrono>
#include <memory>
#include <span>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/motion/ibowindexdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads and writes the bow index of a stepper channel ("move.bowIndex",
// notification 3). Where the channel allows no S-curves the setting offers
// only "Trapezoidal" and every record but 0 is refused with 12 before
// anything is sent; the discrete values are otherwise not enforced.
class BowIndexDeviceFeature : public ParameterFeature<ZORV_BowIndex, IBowIndexDeviceFeature> {
public:
    BowIndexDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, bool sCurvesAllowed);

    ResultCode GetBowIndex(ZORV_BowIndex* bowIndex, std::chrono::milliseconds wait) override {
        return GetParams(bowIndex, wait);
    }
    ResultCode SetBowIndex(const ZORV_BowIndex& bowIndex) override { return SetParams(bowIndex); }

    static ParameterFeatureDescriptor Descriptor(bool sCurvesAllowed);

protected:
    ResultCode CheckBeforeSend(ParamsIndex index, std::span<const std::byte> record) override;

private:
    const bool sCurvesAllowed_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
