#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/motorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatusstore.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The status of an inertial motor channel: takes the own channel's 14-byte
// block out of HCMSG_PZMOT_GET_STATUSUPDATE (pushed, or asked for with
// HCMSG_PZMOT_REQ_STATUSUPDATE), stores it and acknowledges it with
// HCMSG_PZMOT_ACK_STATUSUPDATE (result not looked at), also when it changed
// nothing. An update without the own channel's block, or a feature without
// a store, is not taken: no ack, and a waiting request goes on waiting.
// Raises no notification of its own (the store does).
class PiezoInertialMotorStatusDeviceFeature : public MotorStatusDeviceFeature,
                                              public IPiezoInertialMotorStatusDeviceFeature {
public:
    // The store may be null; it is not owned and must outlive the feature.
    PiezoInertialMotorStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                          IPiezoInertialMotorStatusStore* store,
                                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~PiezoInertialMotorStatusDeviceFeature() override = default;

    ResultCode GetPiezoInertialMotorStatus(ZORV_PZIM_Status* status, std::chrono::milliseconds wait) override;

protected:
    void OnStatusStored() override;

private:
    IPiezoInertialMotorStatusStore* const store_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
