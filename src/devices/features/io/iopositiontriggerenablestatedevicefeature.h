#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "devices/features/framework/sendlock.h"
#include "devices/features/io/iiopositiontriggerenablestatedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Arms or cancels a channel's position trigger: one byte in the second
// parameter byte of header-only messages, no settings. Every stored state
// raises notification 13, changed or not, on the storing thread. The cache
// is guarded, since the reader thread stores while application threads read
// and set; a set holds the feature's SendLock.
class IoPositionTriggerEnableStateDeviceFeature : public DeviceFeature,
                                                  public IIoPositionTriggerEnableStateDeviceFeature,
                                                  public ILoadParams {
public:
    IoPositionTriggerEnableStateDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~IoPositionTriggerEnableStateDeviceFeature() override = default;

    // A 6-byte reply is stored whatever its channel byte; any other size is
    // logged and ignored.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetIoPositionTriggerEnableState(ZORV_IoPositionTriggerEnableState* state,
                                               std::chrono::milliseconds wait) override;
    ResultCode SetIoPositionTriggerEnableState(ZORV_IoPositionTriggerEnableState state,
                                               std::chrono::milliseconds verificationMaxWait) override;
    // Requests the state and waits up to `wait`.
    ResultCode LoadParams(std::chrono::milliseconds wait) override;

private:
    ResultCode StoreParams(ZORV_IoPositionTriggerEnableState state);

    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    ParameterRecordCache cache_;
    SendLock sendLock_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
