#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "api/zorv_qv_native_motion.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iuniversalstatusbitsdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The 32 status bits of a motor channel alone, asked for with
// HCMSG_MOT_REQ_USTATUSBITS and answered with HCMSG_MOT_GET_USTATUSBITS (the
// header, a channel word, the 4-byte bit field). Caches the latest answer and
// raises UniversalStatusBitsChanged (48) when the bits change, while it holds
// its cache lock. Drives no status items.
class UniversalStatusBitsDeviceFeature : public DeviceFeature, public IUniversalStatusBitsDeviceFeature {
public:
    UniversalStatusBitsDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~UniversalStatusBitsDeviceFeature() override = default;

    // A 12-byte answer for the own channel is cached; any other size is
    // logged at Error and ignored, another channel's answer silently.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetUniversalStatusBits(ZORV_UniversalStatusBit* bits, std::chrono::milliseconds wait) override;

    // Caches the bits, notifying on the first answer and on every change;
    // always 0.
    ResultCode StoreUniversalStatusBits(const ZORV_UniversalStatusBit& bits);

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    std::recursive_mutex mutex_;
    std::optional<ZORV_UniversalStatusBit> bits_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
