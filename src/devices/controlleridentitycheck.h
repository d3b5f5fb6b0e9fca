#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "zorv_qv_native_base.h"
#include "logging/iaddtexttolog.h"
#include "protocol/isendgate.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

// Keeps a device to the controller it was opened for: the send gate of a
// device opened by serial number (and of its axes).
//
// The controller is asked for its hardware information, and its serial
// number compared with the one discovery listed, before anything else goes
// out: by the connect sequence (CheckNow), and after its stream has dropped
// (Notified) by the first request that would go out, on that request's
// thread. A controller that reports another serial number gets nothing more
// from the device: every later request gives 16 (TransportClosed) without
// being written, and one Error names both serial numbers and the transport.
//
// Any thread. BeforeSend may block for a check under way on another thread
// (bounded); a thread that delivers received packets never checks and never
// waits (its request gives 16 until the check is done), so the check is made
// by the next request of another thread. The ask runs without the lock.
class ControllerIdentityCheck final : public Protocol::Qel::ISendGate {
public:
    // Sends the request for hardware information (and whatever the connect
    // sequence sends with it) and waits for the reply; fills `record` and
    // gives 0 when it came, else the request's code. Its own requests pass
    // the gate. Must stay valid while the check is in use.
    using AskController = std::function<ResultCode(ZORV_HardwareInfo& record)>;

    // `serialNumber` is the one discovery read from the controller;
    // `deviceString` and `transport` name the device in the Error line.
    // `logger` may be null.
    ControllerIdentityCheck(std::uint32_t serialNumber, std::string deviceString, std::string transport,
                            std::shared_ptr<Logging::IAddTextToLog> logger, AskController ask);

    // 0 before the connect sequence has checked, once the controller is
    // confirmed, or with the check waived; 16 once it reported another
    // serial number. After a drop the first request checks on its own thread
    // (others wait for that check) and gets the check's code when it fails:
    // 4 when no reply came, 15 or 16 while the stream is down, 16 for
    // another controller; a thread that delivers received packets gets 16
    // without waiting.
    ResultCode BeforeSend() override;

    // The connect sequence's check, on the calling thread: 0 when the
    // controller reports the serial number, or gives no record to compare
    // (no reply in time: the device goes on as it did before the check
    // existed); 2 (DeviceNotFound) when it reports another one, or was
    // found to earlier; 15 or 16 when the request could not go out or the
    // stream dropped meanwhile.
    ResultCode CheckNow();
    // The device's notification `id`: a stream error (raised before the
    // stream closes, so before it can reopen) means the stream has dropped,
    // and the next request checks the controller first, so that none reaches
    // whatever answers after the reopen unchecked. Only after the connect
    // sequence has checked it, and nothing once the controller was found to
    // be another one. Other notifications change nothing.
    void Notified(ZORV_NotificationId id);
    // No check is made (the device was opened without asking the controller
    // for its hardware information): requests go out unchecked.
    void Waive();
    // Another device on the same controller (a bay of the same rack) found
    // another controller there: nothing more goes out, as if this check had
    // found it, without a line of its own.
    void Refuse();
    // The device is shutting down: a controller not confirmed since its
    // stream dropped is not asked any more, and a request that would have
    // asked gives 16 without anything being written. A shutdown's last
    // messages are not worth a conversation with a controller it no longer
    // knows, whose replies would still be on their way to whatever opens
    // the port next. A confirmed controller still gets them.
    void EndAsking();
    // True once the controller was found to be another one (by this check,
    // or through Refuse).
    bool IsRefused();
    // True while the controller is known to be the one: it reported the
    // serial number at the latest check, and its stream has not dropped
    // since.
    bool IsConfirmed();

    // Marks the calling thread as delivering received packets for as long as
    // it lives (a module's receive): a check must not wait there for a reply
    // that this thread itself has to deliver. Nests.
    class DeliveryScope {
    public:
        DeliveryScope();
        ~DeliveryScope();
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;
    };

private:
    // NotConnected: the connect sequence has not checked yet, and requests go
    // out as they always did (a rack's bay that was made but not opened).
    enum class State { NotConnected, Unchecked, Checking, Confirmed, Refused, Waived };

    // Under the lock: waits while another thread checks (at most a check's
    // worth of time); false when it did not end in time.
    bool WaitForOtherCheck(std::unique_lock<std::mutex>& lock);
    // Runs the ask with the state Checking (entered under the lock, which is
    // let go for the ask) and settles the state. `atConnect` accepts a
    // controller that gave no record.
    ResultCode Check(std::unique_lock<std::mutex>& lock, bool atConnect);
    void LogRefusal(std::uint32_t reported) const;
    // True inside a DeliveryScope of the calling thread: the reply to an ask
    // made there could not come while it waits.
    static bool IsDelivering();

    const std::uint32_t serialNumber_;
    const std::string deviceString_;
    const std::string transport_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const AskController ask_;

    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::NotConnected;
    std::thread::id checker_;
    bool askingEnded_ = false;
};

}  // namespace Corvelin::MotionControl::Devices
