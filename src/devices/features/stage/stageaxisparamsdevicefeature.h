#pragma once

#include <memory>

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"
#include "devices/features/stage/imotionscalefactorprovider.h"
#include "devices/features/stage/stageaxisparamsfeaturebase.h"
#include "devices/features/stage/stageaxisparamsgearboxratiosource.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The stage axis parameters of brushless and inertial piezo motor channels,
// and the connected-product builder that identifies their stage from them:
// counts per unit (times the gearbox ratio where the record carries one)
// become the scale factors through the product's motion scale factor
// provider. With FromParams the record's gearbox ratio is used and published
// as "stage.gearboxRatio" (key 10); with None the ratio is 1.
class StageAxisParamsDeviceFeature : public StageAxisParamsFeatureBase {
public:
    // `provider` is owned by the product's feature group and must outlive
    // the feature.
    StageAxisParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, StageAxisParamsGearboxRatioSource source,
                                 bool openLoopAllowed, const IMotionScaleFactorProvider& provider,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~StageAxisParamsDeviceFeature() override = default;

    // Whether a stage reporting 0 counts per unit builds the open-loop
    // product ("Unknown Product") rather than failing with 12.
    bool IsOpenLoopConnectedProductAllowed() const { return openLoopAllowed_; }
    // "Unknown Product" (no terminator written: `info` comes zeroed), with
    // types and every number 0.
    static void GetDefaultOpenLoopConnectedProduct(ZORV_ConnectedProductInfo& info);

protected:
    ResultCode Build(const ZORV_StageAxisParams& record, ZORV_ConnectedProductInfo& info) const override;

private:
    const StageAxisParamsGearboxRatioSource source_;
    const bool openLoopAllowed_;
    const IMotionScaleFactorProvider& provider_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
