#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "support/notificationrecorder.h"

namespace Corvelin::MotionControl::Testing {

// A NotificationRecorder that also reads the index a notification carries as
// the address of a 16-bit copy (param2 2), while the copy is valid: (id,
// index) in order.
class IndexNotificationRecorder : public NotificationRecorder {
public:
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override {
        if (param2 == sizeof(std::uint16_t) && param1 != 0) {
            std::uint16_t index = 0;
            std::memcpy(&index, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(param1)), sizeof(index));
            std::lock_guard lock(indicesMutex_);
            indices_.emplace_back(id, index);
        }
        NotificationRecorder::ConsumeNotification(id, param1, param2);
    }

    std::vector<std::pair<ZORV_NotificationId, std::uint16_t>> Indices() const {
        std::lock_guard lock(indicesMutex_);
        return indices_;
    }

private:
    mutable std::mutex indicesMutex_;
    std::vector<std::pair<ZORV_NotificationId, std::uint16_t>> indices_;
};

}  // namespace Corvelin::MotionControl::Testing
