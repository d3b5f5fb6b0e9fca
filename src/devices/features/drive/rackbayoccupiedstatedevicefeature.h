#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/drive/igetnumberofrackbays.h"
#include "devices/features/drive/irackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/parameterrecordcache.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// The occupied state of each bay of a rack device: a header-only request
// (bay, 0) without a channel, a 6-byte reply (bay, state) taken for any
// bay, without a channel test; one cached state per bay. No settings, no
// notification. Loading asks bays 0 to count - 1 in turn, stopping at the
// first failure; the count is read once, at construction.
//
// Threads: application threads call GetBayOccupiedState, the opening thread
// LoadParams, the stream's reader thread ProcessQelMessage; the cache has a
// lock of its own, never held while sending or waiting.
class RackBayOccupiedStateDeviceFeature : public DeviceFeature,
                                          public IRackBayOccupiedStateDeviceFeature,
                                          public ILoadParams {
public:
    RackBayOccupiedStateDeviceFeature(FirmwareVersion requiredFirmwareVersion, const IGetNumberOfRackBays& bays,
                                      std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetBayOccupiedState(ZORV_RackBayNumber bay, ZORV_RackBayOccupiedState* state,
                                   std::chrono::milliseconds wait) override;
    ResultCode LoadParams(std::chrono::milliseconds wait) override;
    // A reply of another size than 6 is logged and ignored; a state the
    // cache cannot keep is not accepted (and ends no wait).
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const std::uint8_t numberOfBays_;
    ParameterRecordCache cache_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
