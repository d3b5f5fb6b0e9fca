#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/motorstatusdevicefeature.h"
#include "devices/features/piezo/ipiezostatusdevicefeature.h"
#include "devices/features/piezo/ipiezostatusstore.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The status of a piezo channel. The controller's status update carries one
// 10-byte block per channel (channel word, 8-byte status); the block of the
// own channel goes to the channel's status store and is acknowledged
// (HCMSG_PZ_ACK_PZSTATUSUPDATE). An update shorter than its header, or not
// the header plus whole blocks, is logged and ignored; one without a block
// of the own channel (the header alone included) is ignored silently, with
// no acknowledgement.
//
// The feature asks the controller for a status only where the product lets
// it (`requestOnGet`): then a get or a status request with a wait other
// than 0 sends HCMSG_PZ_REQ_PZSTATUSUPDATE and waits; without it the store
// is filled by the updates the controller sends by itself.
//
// Updates arrive on the stream's reader thread; gets and requests come from
// application threads and the device's status polling.
class PiezoStatusDeviceFeature : public MotorStatusDeviceFeature, public IPiezoStatusDeviceFeature {
public:
    // `store` (may be null: gets give 10, updates are refused) is the
    // channel's, not owned, and must outlive the feature.
    PiezoStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoStatusStore* store, bool requestOnGet,
                             std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~PiezoStatusDeviceFeature() override = default;

    ResultCode GetPiezoStatus(ZORV_PZ_Status* status, std::chrono::milliseconds wait) override;
    // GetPiezoStatus without a status: asks only where the product lets the
    // feature ask.
    ResultCode RequestStatus(std::chrono::milliseconds wait) override;

protected:
    void OnStatusStored() override;

private:
    IPiezoStatusStore* const store_;
    const bool requestOnGet_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
