#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/irequeststatus.h"
#include "devices/features/tracking/iorbisensestatusdevicefeature.h"
#include "devices/features/tracking/iorbisensestatusstore.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The tracking status. The controller's 32-byte status record (header and
// 26-byte record, no channel word), asked for or pushed, goes to the status
// store and is acknowledged (HCMSG_PZ_ACK_OBSTATUSUPDATE) from the reader
// thread; a record of another size is logged and ignored, unacknowledged.
// It is also the device's status requester: a status request asks the
// controller and waits for the next accepted record.
//
// Records arrive on the stream's reader thread; gets and requests come from
// application threads and the device's status polling. The feature holds no
// lock of its own while it sends and waits.
class OrbisenseStatusDeviceFeature : public DeviceFeature,
                                     public IRequestStatus,
                                     public IOrbisenseStatusDeviceFeature {
public:
    // `store` (may be null: gets with a status give 10, records are refused
    // without a log line) is the product's, not owned, and must outlive the
    // feature.
    OrbisenseStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, IOrbisenseStatusStore* store,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~OrbisenseStatusDeviceFeature() override = default;

    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // GetOrbisenseStatus without a status: one request and a wait.
    ResultCode RequestStatus(std::chrono::milliseconds wait) override;
    ResultCode GetOrbisenseStatus(ZORV_PZ_OrbisenseStatus* status, std::chrono::milliseconds wait) override;

private:
    IOrbisenseStatusStore* const store_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
