#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native_base.h"
#include "support/hexbytes.h"

namespace Corvelin::MotionControl::Testing {

// Records what the library passes to an application's C callbacks
// (notification, packet, packets-transceived, device-list and log-line
// callbacks). The callbacks
// are plain functions; the user data names the recorder they report to, so
// register them with UserData():
//
//   CallbackRecorder recorder;
//   module.AddNotificationHandler(&CallbackRecorder::OnNotification, recorder.UserData());
//
// A callback whose user data names no living recorder records nothing.
class CallbackRecorder {
public:
    struct Transceived {
        Bytes packet;
        ZORV_PacketDirection direction;
    };

    struct DeviceListChange {
        ZORV_DeviceListChange change;
        std::string device;  // the record's device string
        std::thread::id thread;
    };

    CallbackRecorder();
    ~CallbackRecorder();
    CallbackRecorder(const CallbackRecorder&) = delete;
    CallbackRecorder& operator=(const CallbackRecorder&) = delete;

    std::uint32_t UserData() const { return id_; }

    static void OnNotification(const ZORV_Notification* notification, unsigned userData);
    static void OnPacket(const unsigned char* packet, unsigned length, unsigned userData);
    static void OnPacketsTransceived(const unsigned char* packet, unsigned length, ZORV_PacketDirection direction,
                                     unsigned userData);

    static void OnDeviceListChange(ZORV_DeviceListChange change, const ZORV_DeviceInfo* info, unsigned userData);
    // The same, as a second function: callbacks are registered by function,
    // so two recorders listening at once need two.
    static void OnDeviceListChange2(ZORV_DeviceListChange change, const ZORV_DeviceInfo* info, unsigned userData);
    // Records the message of a log line (JSON log form) in Events().
    static void OnLogLine(const char* text, unsigned length, unsigned userData);
    // The same, as a second function (registered with another filter).
    static void OnLogLine2(const char* text, unsigned length, unsigned userData);

    // Appends a note of the test's own to Events(), so fakes can put their
    // calls in order with the log lines.
    void Note(const std::string& text);
    // Log-line messages and notes, in the order they arrived.
    std::vector<std::string> Events() const;
    // Waits until at least `count` events contain `text`.
    bool WaitForEventsContaining(const std::string& text, std::size_t count, std::chrono::milliseconds timeout) const;

    std::vector<DeviceListChange> DeviceListChanges() const;
    // Waits until at least `count` device-list changes are recorded.
    bool WaitForDeviceListChanges(std::size_t count, std::chrono::milliseconds timeout) const;

    std::vector<ZORV_Notification> Notifications() const;
    std::size_t NotificationCount(ZORV_NotificationId id) const;
    // Waits until at least `count` notifications `id` are recorded.
    bool WaitForNotifications(ZORV_NotificationId id, std::size_t count, std::chrono::milliseconds timeout) const;
    std::vector<Bytes> Packets() const;
    // Waits until at least `count` packets are recorded.
    bool WaitForPackets(std::size_t count, std::chrono::milliseconds timeout) const;
    std::vector<Transceived> TransceivedPackets() const;
    // Waits until at least `count` packets of `direction` are recorded.
    bool WaitForTransceived(ZORV_PacketDirection direction, std::size_t count,
                            std::chrono::milliseconds timeout) const;
    // Waits until at least `count` packets with message id `messageId`
    // (bytes 0 and 1, little-endian) are recorded as sent.
    bool WaitForSentMessages(std::uint16_t messageId, std::size_t count, std::chrono::milliseconds timeout) const;
    void Clear();

private:
    static CallbackRecorder* Find(unsigned userData);
    // Under the lock: turns the log lines recorded since into their messages.
    void ReadLines() const;

    const std::uint32_t id_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ZORV_Notification> notifications_;
    // How many of each id: a wait for one among a flood of notifications
    // looks up its count rather than going through them all at each one.
    std::map<ZORV_NotificationId, std::size_t> notificationCounts_;
    std::vector<DeviceListChange> deviceListChanges_;
    // Log lines stay as they came until read (their indices in
    // unreadLines_).
    mutable std::vector<std::string> events_;
    mutable std::vector<std::size_t> unreadLines_;
    std::vector<Bytes> packets_;
    std::vector<Transceived> transceived_;
};

}  // namespace Corvelin::MotionControl::Testing
