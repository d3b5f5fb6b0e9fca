#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/ilimitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/ilimitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/ilimitswitchparamsstore.h"
#include "devices/features/framework/iupdateparams.h"
#include "devices/features/framework/paramsmanager.h"
#include "devices/features/framework/sendlock.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Writes a channel's limit-switch record and turns "limits" setting writes
// into records. It receives no messages.
//
// Setting keys and what they change in the record:
//   0, 1  the clockwise or counterclockwise hard-limit word, keeping its
//         swapped bit (0x80);
//   2     the swapped bit, in both hard-limit words;
//   3, 4  the clockwise or counterclockwise software limit;
//   5     bits 0-2 of the software-limit word (operating mode);
//   6     bits 6-7 of the software-limit word (stage connected).
// The other bits of a word stay as they were. A value with bits outside its
// field is refused with 12, so a setting cannot change another field.
//
// A set, and a setting write from the record it starts from to the record
// it stores, holds the feature's SendLock.
class LimitSwitchParamsSetterDeviceFeature : public DeviceFeature,
                                             public ILimitSwitchParamsSetterDeviceFeature,
                                             public IUpdateParams {
public:
    LimitSwitchParamsSetterDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                         ILimitSwitchParamsGetterDeviceFeature* getter,
                                         ILimitSwitchParamsStore* store,
                                         ParamsManager<ZORV_LimitSwitchParams>& batches,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    // 19 before the command is bound; 12 when the software-limit word is 0;
    // the send's failure; else the store's result (10 without a store).
    ResultCode SetLimitSwitchParams(const ZORV_LimitSwitchParams& params) override;
    // 10 without a getter; 22 while nothing is cached.
    ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value, std::optional<std::int32_t> batch) override;

    // The setting write of `key` applied to `record` by the rules above.
    static ResultCode ApplySetting(std::uint16_t key, const ZORV_Value& value, ZORV_LimitSwitchParams& record);

private:
    ILimitSwitchParamsGetterDeviceFeature* const getter_;
    ILimitSwitchParamsStore* const store_;
    ParamsManager<ZORV_LimitSwitchParams>& batches_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    SendLock sendLock_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
