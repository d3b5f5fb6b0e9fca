#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_motion.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/framework/iwybornstatusdevicefeature.h"
#include "devices/features/framework/iwybornstatusstore.h"
#include "devices/features/framework/motorstatusdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The status of a WYBORN channel: parses HCMSG_MOT_GET_WYBORNSTATUSUPDATE
// (pushed once the controller's WYBORN update messages are started, or
// asked for with HCMSG_MOT_REQ_WYBORNSTATUSUPDATE), converts the position
// through an active calibration, hands the record to the channel's store
// and acknowledges every stored status, also an unchanged one, with
// HCMSG_MOT_ACK_USTATUSUPDATE (result ignored) once the store's
// notifications have returned.
class WybornStatusDeviceFeature : public MotorStatusDeviceFeature, public IWybornStatusDeviceFeature {
public:
    // The store and the calibration may be null; neither is owned, and each
    // must outlive the feature.
    WybornStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, IWybornStatusStore* store,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                              ICalibrationDeviceFeature* calibration);
    ~WybornStatusDeviceFeature() override = default;

    ResultCode GetWybornStatus(ZORV_WybornStatus* status, std::chrono::milliseconds wait) override;

protected:
    void OnStatusStored() override;

private:
    IWybornStatusStore* const store_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
