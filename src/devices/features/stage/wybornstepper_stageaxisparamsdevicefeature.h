#pragma once

#include <memory>

#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"
#include "devices/features/stage/iisautoidpresent.h"
#include "devices/features/stage/stageaxisparamsfeaturebase.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The stage axis parameters of universal stepper channels, read their way:
// the first word is a 15-bit stage product id ("stage.stageProductId") with
// bit 15 clear when the stage identifies itself ("stage.autoIdentPresent",
// key 10), and the record carries its three scale factors ready-made as
// floats (the distance factor per revolution on rotary axes). Ids without a
// known axis build a linear millimetre stage.
//
// The universal-stepper connected-product manager uses it as its builder and
// asks IsAutoIdPresent after each product change.
class WybornStepper_StageAxisParamsDeviceFeature : public StageAxisParamsFeatureBase, public IIsAutoIdPresent {
public:
    WybornStepper_StageAxisParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~WybornStepper_StageAxisParamsDeviceFeature() override = default;

    // The cached product id (first word & 0x7FFF), read under the cache
    // lock; false, `id` untouched, while nothing is cached.
    bool GetStageProductId(ZORV_StageProductId& id);
    // True when a record is cached, its product id is not 1 and bit 15 is
    // clear.
    bool IsAutoIdPresent() override;

    static constexpr std::uint16_t AutoIdAbsentMask = 0x8000;
    static constexpr std::uint16_t ProductIdMask = 0x7FFF;

protected:
    ResultCode Build(const ZORV_StageAxisParams& record, ZORV_ConnectedProductInfo& info) const override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
