/*
 * Implements journalling and fake device features for tests. A journalling fake first adds its
 * entry, then checks under its own mutex for a forced result, and otherwise passes the call to the
 * real feature or sends a message. Because the entry comes first, the journal shows the attempt
 * even when the result is forced. The status source and the probe keep no journal; they store
 * requests or packets for a test to read back.
 */
#include "support/fakedevicefeatures.h"

#include <cstdio>
#include <utility>

namespace Corvelin::MotionControl::Testing {

namespace {

// Written() strips exactly three characters, so a change to this prefix must change the substr
// there too.
constexpr const char* WrittenPrefix = "TX ";

std::string HexNumber(std::uint32_t value) {
    // The longest result, "0xFFFFFFFF", needs 11 characters with its terminator, so 16 is enough.
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

}  // namespace

// ActivityJournal.

void ActivityJournal::Add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

void ActivityJournal::BytesWritten(std::vector<std::byte> bytes) { Add(WrittenPrefix + ToHex(bytes)); }

std::vector<std::string> ActivityJournal::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> ActivityJournal::Written() const {
    std::vector<std::string> written;
    // Entries() returns a copy, so the journal is unlocked during the loop and entries added
    // meanwhile are not seen.
    for (const std::string& entry : Entries()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "TX 05 00" yields "05 00", while "LoadParams" is skipped.
        if (entry.rfind(WrittenPrefix, 0) == 0) {
            written.push_back(entry.substr(3));
        }
    }
    return written;
}

std::size_t ActivityJournal::Count(const std::string& entry) const {
    std::size_t count = 0;
    for (const std::string& each : Entries()) {
        // Whole entries are compared, label included, so "axis 1: LoadParams" does not count
        // towards "LoadParams".
        count += each == entry ? 1U : 0U;
    }
    return count;
}

void ActivityJournal::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// RecordingAutoSetConnectedProductFeature.

RecordingAutoSetConnectedProductFeature::RecordingAutoSetConnectedProductFeature(
    std::shared_ptr<ActivityJournal> journal, Devices::Features::IAutoSetConnectedProductDeviceFeature* inner,
    std::string label)
    : journal_(std::move(journal)), inner_(inner), label_(std::move(label)) {}

ResultCode RecordingAutoSetConnectedProductFeature::AutoSetConnectedProduct() {
    journal_->Add(label_ + "AutoSetConnectedProduct");
    {
        std::lock_guard lock(mutex_);
        // A forced result wins even when a real feature exists. With neither, value_or answers
        // Success.
        if (forced_ || inner_ == nullptr) {
            return forced_.value_or(ResultCode::Success);
        }
    }
    // Called after the lock is released, so ForceResult does not block while the real feature is
    // working.
    return inner_->AutoSetConnectedProduct();
}

void RecordingAutoSetConnectedProductFeature::ForceResult(std::optional<ResultCode> result) {
    std::lock_guard lock(mutex_);
    // An empty optional ends the forcing, and later calls reach the real feature again.
    forced_ = result;
}

// RecordingCalibrationFeature.

RecordingCalibrationFeature::RecordingCalibrationFeature(std::shared_ptr<ActivityJournal> journal,
                                                         Devices::Features::ICalibrationDeviceFeature* inner,
                                                         std::string label)
    : journal_(std::move(journal)), inner_(inner), label_(std::move(label)) {}

// The only calibration call that is journalled and that obeys ForceResult; the others go straight
// to the real feature or to their fixed answers.
ResultCode RecordingCalibrationFeature::AutoSetCalibration() {
    journal_->Add(label_ + "AutoSetCalibration");
    {
        std::lock_guard lock(mutex_);
        if (forced_ || inner_ == nullptr) {
            return forced_.value_or(ResultCode::Success);
        }
    }
    return inner_->AutoSetCalibration();
}

ResultCode RecordingCalibrationFeature::ApplyCalibrationFile(const std::string& path) {
    return inner_ != nullptr ? inner_->ApplyCalibrationFile(path) : ResultCode::FunctionNotSupported;
}

bool RecordingCalibrationFeature::IsActive() { return inner_ != nullptr && inner_->IsActive(); }

ResultCode RecordingCalibrationFeature::ToCalibratedValue(std::int32_t value, std::int32_t* out) {
    return inner_ != nullptr ? inner_->ToCalibratedValue(value, out) : ResultCode::DataNotLoaded;
}

ResultCode RecordingCalibrationFeature::FromCalibratedValue(std::int32_t value, std::int32_t* out) {
    return inner_ != nullptr ? inner_->FromCalibratedValue(value, out) : ResultCode::DataNotLoaded;
}

ResultCode RecordingCalibrationFeature::GetCalibrationState(ZORV_CalibrationState* state) {
    return inner_ != nullptr ? inner_->GetCalibrationState(state) : ResultCode::FunctionNotSupported;
}

ResultCode RecordingCalibrationFeature::Activate() {
    return inner_ != nullptr ? inner_->Activate() : ResultCode::FunctionNotSupported;
}

ResultCode RecordingCalibrationFeature::Deactivate() {
    return inner_ != nullptr ? inner_->Deactivate() : ResultCode::FunctionNotSupported;
}

void RecordingCalibrationFeature::ForceResult(std::optional<ResultCode> result) {
    std::lock_guard lock(mutex_);
    forced_ = result;
}

// FakeParamsSource.

FakeParamsSource::FakeParamsSource(std::shared_ptr<ActivityJournal> journal, std::string label)
    : journal_(std::move(journal)), label_(std::move(label)) {}

// The wait is ignored and the set result returns at once. Add has released the journal's mutex
// before this object's own is taken, so the two are never held together.
ResultCode FakeParamsSource::LoadParams(std::chrono::milliseconds) {
    journal_->Add(label_ + "LoadParams");
    std::lock_guard lock(mutex_);
    return result_;
}

void FakeParamsSource::SetResult(ResultCode result) {
    std::lock_guard lock(mutex_);
    result_ = result;
}

// FakeEndOfMoveFeature.

FakeEndOfMoveFeature::FakeEndOfMoveFeature(std::shared_ptr<ActivityJournal> journal,
                                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(Devices::FirmwareVersion(), {}, command), journal_(std::move(journal)), command_(std::move(command)) {}

ResultCode FakeEndOfMoveFeature::SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode mode) {
    journal_->Add("SetEndOfMoveMessagesMode " + std::to_string(mode));
    {
        std::lock_guard lock(mutex_);
        if (forced_) {
            return *forced_;
        }
    }
    // HCMSG_MOT_RESUME_ENDOFMOVEMSGS and HCMSG_MOT_SUSPEND_ENDOFMOVEMSGS.
    const std::uint16_t messageId = mode == ZORV_EndOfMoveMessagesMode_Enabled    ? 0x046C
                                    : mode == ZORV_EndOfMoveMessagesMode_Disabled ? 0x046B
                                                                                  : 0;
    // Zero marks a mode that is neither enabled nor disabled. Nothing is sent for it, though the
    // journal already holds the attempt.
    if (messageId == 0) {
        return ResultCode::InvalidArgument;
    }
    return command_->SendHeaderMessage(messageId, std::byte{0});
}

void FakeEndOfMoveFeature::ForceResult(std::optional<ResultCode> result) {
    std::lock_guard lock(mutex_);
    forced_ = result;
}

// RecordingStatusModeFeature.

RecordingStatusModeFeature::RecordingStatusModeFeature(std::shared_ptr<ActivityJournal> journal,
                                                       Devices::Features::IStatusModeDeviceFeature& inner)
    : journal_(std::move(journal)), inner_(inner) {}

// Journals the mode in upper-case hex without padding, so a mode of 10 reads "SetStatusMode 0xA".
ResultCode RecordingStatusModeFeature::SetStatusMode(ZORV_OperatingMode mode) {
    journal_->Add("SetStatusMode " + HexNumber(mode));
    {
        std::lock_guard lock(mutex_);
        if (forced_) {
            return *forced_;
        }
    }
    return inner_.SetStatusMode(mode);
}

// Goes to the real feature even while a result is forced, since forcing affects SetStatusMode
// alone.
void RecordingStatusModeFeature::EndPolling() { inner_.EndPolling(); }

void RecordingStatusModeFeature::UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) {
    inner_.UseLogger(std::move(logger));
}

void RecordingStatusModeFeature::ForceResult(std::optional<ResultCode> result) {
    std::lock_guard lock(mutex_);
    forced_ = result;
}

// CountingStatusSource.

ResultCode CountingStatusSource::RequestStatus(std::chrono::milliseconds) {
    {
        std::lock_guard lock(mutex_);
        ++requests_;
    }
    // Notified after the lock is released, so a woken waiter can take the mutex straight away.
    changed_.notify_all();
    return ResultCode::Success;
}

std::size_t CountingStatusSource::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The count is the total since construction, not since this call: after 3 requests, waiting for 3
// returns true at once, so to wait for one more ask for Requests() + 1.
bool CountingStatusSource::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_ >= count; });
}

// ProbeFeature.

namespace {

std::vector<Devices::QelProcessorKey> KeysOf(const std::vector<std::uint16_t>& messageIds) {
    std::vector<Devices::QelProcessorKey> keys;
    for (std::uint16_t id : messageIds) {
        // Every key pairs its message id with 0 as the second part.
        keys.emplace_back(id, 0);
    }
    return keys;
}

}  // namespace

// The base receives a copy of the command before the member takes it by move. With an empty id
// list there are no keys and the request id is 0, so give at least one id if RequestStatus will be
// used.
ProbeFeature::ProbeFeature(std::vector<std::uint16_t> messageIds,
                           std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(Devices::FirmwareVersion(), KeysOf(messageIds), command),
      command_(std::move(command)),
      requestId_(messageIds.empty() ? 0 : messageIds.front()) {}

// The id is not checked here; the keys handed to the base name the accepted ids. Returning true
// reports the packet as accepted.
bool ProbeFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    std::lock_guard lock(mutex_);
    accepted_.push_back(packet);
    return true;
}

ResultCode ProbeFeature::Send(std::uint16_t messageId, std::byte param2) {
    return command_->SendHeaderMessage(messageId, param2);
}

ResultCode ProbeFeature::RequestStatus(std::chrono::milliseconds wait) {
    // Passes this feature as the one whose answer is awaited. The mutex is not held during the
    // wait, so ProcessQelMessage can store a packet arriving on another thread.
    return command_->SendHeaderMessageAndWaitForResponse(requestId_, std::byte{0}, wait, *this);
}

std::vector<Bytes> ProbeFeature::Accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

}  // namespace Corvelin::MotionControl::Testing
