#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/ilimitswitchparamsgetterdevicefeature.h"
#include "devices/features/motion/ilimitswitchparamsstore.h"
#include "devices/features/framework/iloadparams.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Requests a channel's limit-switch record and hands every reply of its
// channel to the store. A reply counts as handled (ending a waiting request)
// only when the store took it.
class LimitSwitchParamsGetterDeviceFeature : public DeviceFeature,
                                             public ILimitSwitchParamsGetterDeviceFeature,
                                             public ILoadParams {
public:
    // The reply's only accepted size.
    static constexpr std::size_t ReplyLength = 22;

    LimitSwitchParamsGetterDeviceFeature(FirmwareVersion requiredFirmwareVersion, ILimitSwitchParamsStore* store,
                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
    // 19 before the command is bound; the store's record (10 without a
    // store) after the request, or without one for a record and no wait.
    ResultCode GetLimitSwitchParams(ZORV_LimitSwitchParams* params, std::chrono::milliseconds wait) override;
    ResultCode LoadParams(std::chrono::milliseconds wait) override;

private:
    ILimitSwitchParamsStore* const store_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
