#pragma once

#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/ipersistparamsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Asks the controller to save parameter groups in its non-volatile memory.
// Most products list no groups, and group 0 then goes to the controller as
// it is; a product that lists groups has group 0 stand for all of them.
class PersistParamsDeviceFeature : public DeviceFeature, public IPersistParamsDeviceFeature {
public:
    PersistParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::vector<ZORV_ParameterGroupId> groups,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~PersistParamsDeviceFeature() override = default;

    // 19 before the module has bound the command. For group 0 with listed
    // groups, sends one message per group in list order and stops at the
    // first failure, returning it.
    ResultCode PersistParams(ZORV_ParameterGroupId group) override;

private:
    ResultCode SendPersist(ZORV_ParameterGroupId group);

    const std::vector<ZORV_ParameterGroupId> groups_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
