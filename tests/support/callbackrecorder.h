#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "api/zorv_qv_native_base.h"
#include "support/hexbytes.h"

namespace Corvelin::MotionControl::Testing {

// Records what the library passes to an application's C callbacks
// (notification, packet and packets-transceived callbacks). The callbacks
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

    CallbackRecorder();
    ~CallbackRecorder();
    CallbackRecorder(const CallbackRecorder&) = delete;
    CallbackRecorder& operator=(const CallbackRecorder&) = delete;

    std::uint32_t UserData() const { return id_; }

    static void OnNotification(const ZORV_Notification* notification, unsigned userData);
    static void OnPacket(const unsigned char* packet, unsigned length, unsigned userData);
    static void OnPacketsTransceived(const unsigned char* packet, unsigned length, ZORV_PacketDirection direction,
                                     unsigned userData);

    std::vector<ZORV_Notification> Notifications() const;
    std::size_t NotificationCount(ZORV_NotificationId id) const;
    std::vector<Bytes> Packets() const;
    std::vector<Transceived> TransceivedPackets() const;
    void Clear();

private:
    static CallbackRecorder* Find(unsigned userData);

    const std::uint32_t id_;
    mutable std::mutex mutex_;
    std::vector<ZORV_Notification> notifications_;
    std::vector<Bytes> packets_;
    std::vector<Transceived> transceived_;
};

}  // namespace Corvelin::MotionControl::Testing
