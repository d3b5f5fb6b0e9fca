#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "zorv_qv_native_base.h"
#include "support/notificationrecorder.h"

namespace Corvelin::MotionControl::Testing {

// The changed ids that a StatusItemsChanged (50) notification carries, read
// from the block its param1 addresses. Valid only while the notification is
// being delivered. Empty when param1 is 0 or param2 is not the block's 6
// bytes.
std::optional<std::vector<ZORV_StatusItemId>> ReadChangedStatusItemIds(std::uint32_t param1, std::uint32_t param2);

// A NotificationRecorder that also decodes every notification 50 while it is
// delivered, so tests can assert on the changed ids after the block is gone.
class StatusItemsChangedRecorder : public NotificationRecorder {
public:
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;

    // One entry per notification 50, in order; an undecodable block gives
    // an empty optional.
    std::vector<std::optional<std::vector<ZORV_StatusItemId>>> ChangedIds() const;

private:
    mutable std::mutex changedMutex_;
    std::vector<std::optional<std::vector<ZORV_StatusItemId>>> changed_;
};

}  // namespace Corvelin::MotionControl::Testing
