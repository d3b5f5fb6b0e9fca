#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/irequeststatus.h"
#include "devices/features/solenoid/isolenoidstatusdevicefeature.h"
#include "devices/features/solenoid/isolenoidstatusstore.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Requests and receives a solenoid controller's status update (exactly 20
// bytes: header, channel word, the 12-byte status), hands each record of its
// channel to the store and answers from it. It is also the device's status
// requester: RequestStatus asks and waits without reading.
//
// Updates arrive on the stream's reader thread, requested or pushed; wrong
// sizes are logged (Error, Internal) and ignored, another channel's updates
// silently.
class SolenoidStatusDeviceFeature : public DeviceFeature, public IRequestStatus, public ISolenoidStatusDeviceFeature {
public:
    // `store` (may be null) is not owned and must outlive the feature.
    SolenoidStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, ISolenoidStatusStore* store,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~SolenoidStatusDeviceFeature() override = default;

    // True for every update of the own channel and right size, stored or not
    // (without a store).
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode RequestStatus(std::chrono::milliseconds wait) override;
    ResultCode GetSolenoidStatus(ZORV_SolenoidStatus* status, std::chrono::milliseconds wait) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    ISolenoidStatusStore* const store_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
