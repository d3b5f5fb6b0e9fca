#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "zorv_qv_native_base.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Keeps the latest hardware-information record of a device or channel:
// serial number, part number, firmware and hardware versions, number of
// channels. Products seed it with the record discovery already read, so the
// record is there before the first request. Every record that differs from
// the stored one in any byte replaces it and raises notification 10.
class HardwareInfoDeviceFeature : public DeviceFeature, public IHardwareInfoDeviceFeature {
public:
    // The record is the 84 data bytes of the 90-byte reply.
    static constexpr std::size_t RecordLength = sizeof(ZORV_HardwareInfo);

    // `seed` may be null. Storing it raises notification 10 before anyone
    // can listen.
    HardwareInfoDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::shared_ptr<ZORV_HardwareInfo> seed,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~HardwareInfoDeviceFeature() override = default;

    // Accepts a reply of exactly 90 bytes; any other size is logged at Error
    // and ignored, so a request waiting for it keeps waiting.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    ResultCode GetFirmwareVersion(FirmwareVersion* out) override;
    ResultCode GetHardwareInfo(ZORV_HardwareInfo* out, std::chrono::milliseconds wait) override;

    // Stores `record` and raises notification 10 (with the record lock held)
    // when it is the first or differs from the stored one; 9 when the record
    // cannot be made.
    ResultCode StoreHardwareInfo(const ZORV_HardwareInfo& record);

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    std::recursive_mutex recordMutex_;
    std::shared_ptr<ZORV_HardwareInfo> record_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
