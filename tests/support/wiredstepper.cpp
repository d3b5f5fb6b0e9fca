/*
 * Puts a scripted stepper behind a real wire and lets a test open it, push statuses and break the
 * connection. The constructor builds the link first and then the controller on it, and most
 * operations branch on which of terminal_ and loopback_ is set. Each position answer is timed as
 * it is written and stored under answersMutex_, from where the query methods read it.
 */
#include "support/wiredstepper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/scriptedstepper.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Testing {

// Exactly one of terminal_ and loopback_ is set. Both are plain pointers into the object link_
// owns, taken before the move, and are valid only as long as link_ is.
WiredStepper::WiredStepper(Wire wire, std::uint32_t serialNumber, const std::string& address)
    : device_(std::to_string(serialNumber)) {
    if (wire == Wire::PseudoTerminal) {
        auto terminal = std::make_unique<PseudoTerminalLink>();
        available_ = terminal->IsAvailable();
        transport_ = terminal->GetPortPath();
        terminal_ = terminal.get();
        link_ = std::move(terminal);
    } else {
        auto loopback = std::make_unique<LoopbackLink>(address);
        transport_ = loopback->Endpoint();
        loopback_ = loopback.get();
        link_ = std::move(loopback);
    }
    controller_ = std::make_unique<ScriptedController>(*link_, Address);
    StepperChannelScript script;
    script.serialNumber = serialNumber;
    ScriptStepperChannel(*controller_, script);
    // The position counter request of channel 1, and its reply, written
    // here so that the time it has gone out is known.
    controller_->Allow("11 04 01 00 50 01").ReplyWith([this](const Bytes& /*request*/) {
        const auto taken = std::chrono::steady_clock::now();
        // The last four bytes are the counter, 7 in little-endian order, and must change together
        // with PositionCounter.
        link_->WriteToHost(Hex("12 04 06 00 81 50 01 00 07 00 00 00"));
        const auto written = std::chrono::steady_clock::now();
        // Locked only after the write, so a write that blocks does not hold up a thread asking for
        // the answers.
        std::lock_guard lock(answersMutex_);
        answers_.push_back({taken, written});
        // Empty, because the reply has already gone out above.
        return Bytes();
    });
}

std::vector<WiredStepper::Answer> WiredStepper::PositionAnswers() const {
    std::lock_guard lock(answersMutex_);
    return answers_;
}

// With a wait of 1000 ms, an answer counts if its request was taken at start or later and it was
// written no later than 500 ms after start.
bool WiredStepper::AnsweredWithin(std::chrono::steady_clock::time_point start, std::chrono::milliseconds wait) const {
    std::lock_guard lock(answersMutex_);
    return std::any_of(answers_.begin(), answers_.end(), [&](const Answer& answer) {
        return answer.taken >= start && answer.written <= start + wait / 2;
    });
}

WiredStepper::~WiredStepper() {
    // The controller leaves the link before the link goes.
    controller_.reset();
    link_.reset();
}

// A failed open is recorded as a test failure but does not stop the test, which goes on with the
// returned handle.
std::uint32_t WiredStepper::Open(std::uint32_t operatingMode) {
    std::uint32_t handle = 0;
    EXPECT_EQ(ZORV_Open(device_.c_str(), transport_.c_str(), operatingMode, &handle), ZORV_ResultCode_Success);
    return handle;
}

void WiredStepper::Drop() {
    if (terminal_ != nullptr) {
        EXPECT_TRUE(terminal_->Replace());
    } else {
        loopback_->Controller().CloseConnections();
    }
}

void WiredStepper::Unplug() {
    if (terminal_ != nullptr) {
        terminal_->Unplug();
    } else {
        loopback_->Controller().CloseConnections();
    }
}

// On TCP there is nothing to restore, so this reports success at once.
bool WiredStepper::Replug() { return terminal_ == nullptr || terminal_->Replace(); }

bool WiredStepper::PushStatus(std::int32_t number) { return PushStatuses(number, 1); }

// Joins the statuses into one buffer before writing; first 5 and count 3 give positions 5, 6 and 7
// in a single write.
bool WiredStepper::PushStatuses(std::int32_t first, int count) {
    Bytes bytes;
    for (int index = 0; index < count; ++index) {
        const Bytes status = StepperStatusPush(Address, first + index, 0, 0);
        bytes.insert(bytes.end(), status.begin(), status.end());
    }
    return Write(bytes);
}

bool WiredStepper::Write(const Bytes& bytes) {
    if (loopback_ != nullptr) {
        return loopback_->Controller().Send(bytes);
    }
    link_->WriteToHost(bytes);
    return true;
}

std::int64_t StatusNumber(const unsigned char* packet, unsigned length) {
    // Header (id 0x0481), channel word, then the position, little-endian.
    if (length < 12 || packet[0] != 0x81 || packet[1] != 0x04) {
        return -1;
    }
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow an
    // int. The cast below restores the sign: FE FF FF FF gives -2.
    const std::uint32_t position = static_cast<std::uint32_t>(packet[8]) |
                                   static_cast<std::uint32_t>(packet[9]) << 8 |
                                   static_cast<std::uint32_t>(packet[10]) << 16 |
                                   static_cast<std::uint32_t>(packet[11]) << 24;
    return static_cast<std::int32_t>(position);
}

}  // namespace Corvelin::MotionControl::Testing
