#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/notificationrecorder.h"

namespace Corvelin::MotionControl::Testing {

// A NotificationRecorder that also keeps the order of events as text: the
// setting's name for a setting notification (51), read while its block is
// valid ("?" when param1 is 0), and "#<id>" for every other notification.
class NamedNotificationRecorder : public NotificationRecorder {
public:
    void ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;

    // The events so far, oldest first; TakeEvents also forgets them.
    std::vector<std::string> Events() const;
    std::vector<std::string> TakeEvents();

private:
    mutable std::mutex eventsMutex_;
    std::vector<std::string> events_;
};

}  // namespace Corvelin::MotionControl::Testing
