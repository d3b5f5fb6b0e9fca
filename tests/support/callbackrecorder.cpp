/*
 * Turns C callbacks into records that a test can read or wait for. Each recorder enters a
 * process-wide table under its own id; a callback hands that id back as its user data, Find looks
 * it up, and the callback stores a copy under the recorder's mutex and notifies its condition
 * variable. The waiting methods check their condition against the stored data at each wake until
 * it holds or the time runs out. Log lines are kept raw and turned into messages by ReadLines just
 * before events are read or searched. The table's lock is released before a recorder's own is
 * taken.
 */
#include "support/callbackrecorder.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace Corvelin::MotionControl::Testing {

namespace {

// Living recorders by id. Callbacks may run on any thread, so the table has
// a lock of its own; a recorder leaves it before it goes.
std::mutex& TableMutex() {
    static std::mutex mutex;
    return mutex;
}

// Call only with TableMutex() held, as the constructor, the destructor and Find do.
std::map<std::uint32_t, CallbackRecorder*>& Table() {
    static std::map<std::uint32_t, CallbackRecorder*> table;
    return table;
}

// Takes the table lock itself, so a caller must not hold it: std::mutex is not recursive. Ids run
// 1000, 1001 and so on and do not come back until the 32-bit counter wraps, so a late callback for
// a destroyed recorder does not reach a newer one.
std::uint32_t NextId() {
    static std::uint32_t next = 1000;
    std::lock_guard lock(TableMutex());
    return next++;
}

Bytes ToBytes(const unsigned char* packet, unsigned length) {
    Bytes bytes;
    // A null packet gives empty bytes whatever its length, so the call is still recorded and
    // counted.
    if (packet != nullptr) {
        for (unsigned i = 0; i < length; ++i) {
            bytes.push_back(static_cast<std::byte>(packet[i]));
        }
    }
    return bytes;
}

// Takes the top-level "message" string of a JSON object (the last one, as
// a parse into a document keeps it) without building the document: a test
// that logs every call would otherwise spend much of its time here.
struct MessageOfLine final : nlohmann::json_sax<nlohmann::json> {
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& value) override {
        // Depth 1 is directly inside the outermost object. In {"a":{"message":"x"},"message":"y"}
        // the inner key comes at depth 2 and is passed over, so text becomes y.
        if (depth == 1 && atMessage) {
            text = value;
            found = true;
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& name) override {
        atMessage = depth == 1 && name == "message";
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    // Returning false makes sax_parse fail, so a line that breaks off after its message is still
    // kept whole.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    // Closes a scalar value. Clearing atMessage makes a key count only for the value right after
    // it; a false result stops the parser.
    bool Value() {
        // A line that is not an object has no message.
        if (depth == 0) {
            found = false;
            stop = true;
        }
        atMessage = false;
        return !stop;
    }
    bool Open(bool object) {
        // A top-level array ends the parse at its first bracket, as a lone scalar does.
        if (depth == 0 && !object) {
            return Value();
        }
        if (depth == 1 && atMessage) {
            found = false;  // a message that is not a string is no message
        }
        atMessage = false;
        ++depth;
        return true;
    }
    bool Close() {
        --depth;
        return true;
    }

    std::string text;
    bool found = false;
    // True only between a top-level "message" key and the start of its value.
    bool atMessage = false;
    bool stop = false;
    // Number of objects and arrays now open.
    int depth = 0;
};

}  // namespace

// NextId() has released the table lock before the body takes it again. The recorder enters the
// table only after its members are initialised, because a callback may find it from then on.
CallbackRecorder::CallbackRecorder() : id_(NextId()) {
    std::lock_guard lock(TableMutex());
    Table()[id_] = this;
}

CallbackRecorder::~CallbackRecorder() {
    std::lock_guard lock(TableMutex());
    Table().erase(id_);
}

// The recorder found must outlive the callback's call: declare it before the
// module whose callbacks report to it.
CallbackRecorder* CallbackRecorder::Find(unsigned userData) {
    std::lock_guard lock(TableMutex());
    const auto found = Table().find(userData);
    return found == Table().end() ? nullptr : found->second;
}

void CallbackRecorder::OnNotification(const ZORV_Notification* notification, unsigned userData) {
    if (auto* recorder = Find(userData); recorder != nullptr && notification != nullptr) {
        {
            std::lock_guard lock(recorder->mutex_);
            // List and count change under one lock, so a wait that succeeds on the count finds the
            // notifications in the list too.
            recorder->notifications_.push_back(*notification);
            ++recorder->notificationCounts_[notification->id];
        }
        recorder->changed_.notify_all();
    }
}

void CallbackRecorder::OnPacket(const unsigned char* packet, unsigned length, unsigned userData) {
    if (auto* recorder = Find(userData)) {
        {
            std::lock_guard lock(recorder->mutex_);
            recorder->packets_.push_back(ToBytes(packet, length));
        }
        recorder->changed_.notify_all();
    }
}

void CallbackRecorder::OnPacketsTransceived(const unsigned char* packet, unsigned length,
                                            ZORV_PacketDirection direction, unsigned userData) {
    if (auto* recorder = Find(userData)) {
        {
            std::lock_guard lock(recorder->mutex_);
            recorder->transceived_.push_back({ToBytes(packet, length), direction});
        }
        recorder->changed_.notify_all();
    }
}

void CallbackRecorder::OnDeviceListChange(ZORV_DeviceListChange change, const ZORV_DeviceInfo* info,
                                          unsigned userData) {
    if (auto* recorder = Find(userData); recorder != nullptr && info != nullptr) {
        {
            std::lock_guard lock(recorder->mutex_);
            // The device string is copied, so it outlives the caller's record. The thread id is
            // read here, inside the callback, to name the thread that reported the change.
            recorder->deviceListChanges_.push_back({change, std::string(info->device), std::this_thread::get_id()});
        }
        recorder->changed_.notify_all();
    }
}

void CallbackRecorder::OnDeviceListChange2(ZORV_DeviceListChange change, const ZORV_DeviceInfo* info,
                                           unsigned userData) {
    OnDeviceListChange(change, info, userData);
}

void CallbackRecorder::OnLogLine(const char* text, unsigned length, unsigned userData) {
    if (auto* recorder = Find(userData); recorder != nullptr && text != nullptr) {
        // Kept as it came; read when the events are asked for, so a test
        // that logs much and asks little spends nothing on it.
        std::lock_guard lock(recorder->mutex_);
        // The size before the append is the new line's index: with three events held, 3 is noted
        // and the line becomes events_[3].
        recorder->unreadLines_.push_back(recorder->events_.size());
        recorder->events_.emplace_back(text, length);
        recorder->changed_.notify_all();
    }
}

// The caller holds mutex_. Texts added by Note are not listed in unreadLines_, so they are never
// parsed, even if they look like JSON.
void CallbackRecorder::ReadLines() const {
    for (const std::size_t index : unreadLines_) {
        std::string& event = events_[index];
        MessageOfLine message;
        // The last argument turns strict mode off, so text after the closing brace does not fail
        // the parse. A line that fails or has no message keeps its full text as the event.
        if (nlohmann::json::sax_parse(event, &message, nlohmann::json::input_format_t::json, false) && message.found) {
            event = std::move(message.text);
        }
    }
    unreadLines_.clear();
}

void CallbackRecorder::OnLogLine2(const char* text, unsigned length, unsigned userData) {
    OnLogLine(text, length, userData);
}

void CallbackRecorder::Note(const std::string& text) {
    // Notified under the lock: a waiter that wakes may destroy the recorder.
    std::lock_guard lock(mutex_);
    events_.push_back(text);
    changed_.notify_all();
}

bool CallbackRecorder::WaitForEventsContaining(const std::string& text, std::size_t count,
                                               std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Only the events added since the last look are looked at: a wait among
    // a flood of lines costs each line once.
    std::size_t looked = 0;
    std::size_t found = 0;
    return changed_.wait_for(lock, timeout, [&] {
        // Must come before the search: a raw line also holds the other JSON fields, and a match in
        // one of those would be counted.
        ReadLines();
        // Fewer events than already looked at means Clear() ran during the wait. With 5 looked at
        // and 2 now held, counting starts again from the first of the 2.
        if (events_.size() < looked) {
            looked = 0;
            found = 0;
        }
        for (; looked < events_.size(); ++looked) {
            if (events_[looked].find(text) != std::string::npos) {
                ++found;
            }
        }
        return found >= count;
    });
}

// Gives a copy, so callbacks can go on adding events while the test goes through it.
std::vector<std::string> CallbackRecorder::Events() const {
    std::lock_guard lock(mutex_);
    ReadLines();
    return events_;
}

std::vector<CallbackRecorder::DeviceListChange> CallbackRecorder::DeviceListChanges() const {
    std::lock_guard lock(mutex_);
    return deviceListChanges_;
}

bool CallbackRecorder::WaitForDeviceListChanges(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return deviceListChanges_.size() >= count; });
}

bool CallbackRecorder::WaitForNotifications(ZORV_NotificationId id, std::size_t count,
                                            std::chrono::milliseconds timeout) const {
    // Counts everything since construction or the last Clear(), not since this call: if two are
    // already recorded, waiting for 2 returns true at once. To wait for new ones, clear first or
    // ask for a higher count.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        const auto counted = notificationCounts_.find(id);
        return (counted == notificationCounts_.end() ? 0 : counted->second) >= count;
    });
}

bool CallbackRecorder::WaitForPackets(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return packets_.size() >= count; });
}

bool CallbackRecorder::WaitForTransceived(ZORV_PacketDirection direction, std::size_t count,
                                          std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        // No count is kept per direction, so each check goes through the whole list.
        return static_cast<std::size_t>(std::count_if(transceived_.begin(), transceived_.end(), [&](const auto& each) {
                   return each.direction == direction;
               })) >= count;
    });
}

std::vector<ZORV_Notification> CallbackRecorder::Notifications() const {
    std::lock_guard lock(mutex_);
    return notifications_;
}

std::size_t CallbackRecorder::NotificationCount(ZORV_NotificationId id) const {
    std::lock_guard lock(mutex_);
    const auto counted = notificationCounts_.find(id);
    return counted == notificationCounts_.end() ? 0 : counted->second;
}

std::vector<Bytes> CallbackRecorder::Packets() const {
    std::lock_guard lock(mutex_);
    return packets_;
}

bool CallbackRecorder::WaitForSentMessages(std::uint16_t messageId, std::size_t count,
                                           std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        std::size_t sent = 0;
        for (const auto& packet : transceived_) {
            // The size test comes first, so a packet of fewer than two bytes is skipped rather
            // than read past its end. Bytes 43 04 give 0x43 | 0x04 << 8, which is message id
            // 0x0443.
            if (packet.direction == ZORV_PacketDirection_Sent && packet.packet.size() >= 2 &&
                (std::to_integer<unsigned>(packet.packet[0]) | (std::to_integer<unsigned>(packet.packet[1]) << 8)) ==
                    messageId) {
                ++sent;
            }
        }
        return sent >= count;
    });
}

std::vector<CallbackRecorder::Transceived> CallbackRecorder::TransceivedPackets() const {
    std::lock_guard lock(mutex_);
    return transceived_;
}

// The paired members must be emptied together: counts left behind would satisfy later waits, and
// indices left in unreadLines_ would point past the end of events_. The recorder keeps its id, so
// registered callbacks go on reporting to it.
void CallbackRecorder::Clear() {
    std::lock_guard lock(mutex_);
    notifications_.clear();
    notificationCounts_.clear();
    packets_.clear();
    transceived_.clear();
    deviceListChanges_.clear();
    events_.clear();
    unreadLines_.clear();
}

}  // namespace Corvelin::MotionControl::Testing
