/*
 * Turns each notification into a piece of text, appends it to a list under a mutex of its own, and
 * then passes the notification on to the base recorder, which keeps the raw values and wakes
 * waiters.
 */
#include "support/namednotificationrecorder.h"

namespace Corvelin::MotionControl::Testing {

void NamedNotificationRecorder::ConsumeNotification(ZORV_NotificationId id, std::uint32_t param1,
                                                    std::uint32_t param2) {
    std::string event;
    if (id == ZORV_NotificationId_SettingChanged) {
        // std::string copies the characters here, so the stored event does not depend on the
        // memory param1 points to.
        event = param1 != 0 ? std::string(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(param1))) : "?";
    } else {
        event = "#" + std::to_string(id);
    }
    {
        std::lock_guard lock(eventsMutex_);
        events_.push_back(std::move(event));
    }
    // Comes last so that a test woken by WaitFor already finds the text in Events().
    NotificationRecorder::ConsumeNotification(id, param1, param2);
}

std::vector<std::string> NamedNotificationRecorder::Events() const {
    std::lock_guard lock(eventsMutex_);
    return events_;
}

std::vector<std::string> NamedNotificationRecorder::TakeEvents() {
    std::lock_guard lock(eventsMutex_);
    std::vector<std::string> events;
    events.swap(events_);
    return events;
}

}  // namespace Corvelin::MotionControl::Testing
