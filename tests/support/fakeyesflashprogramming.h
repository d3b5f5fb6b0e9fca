#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/drive/iyesflashprogrammingdevicefeature.h"
#include "protocol/commandids.h"
#include "protocol/standardqelcommand.h"

namespace Corvelin::MotionControl::Testing {

// Sends the header-only yes-flash-programming message (both parameter bytes
// 0) through a command of its own once a module has bound it, and counts the
// calls. A test can make every call report a failure after sending.
class FakeYesFlashProgramming : public Devices::Features::DeviceFeature,
                                public Devices::Features::IYesFlashProgrammingDeviceFeature {
public:
    FakeYesFlashProgramming() : FakeYesFlashProgramming(std::make_shared<Protocol::Qel::StandardQelCommand>()) {}

    ResultCode SendYesFlashProgramming() override {
        // Read before the call is counted: a test that has seen the count
        // may set the next calls' failure.
        const ResultCode failure = failure_.load();
        ++calls_;
        const ResultCode sent = command_->SendHeaderMessage(
            Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_HW_YES_FLASH_PROGRAMMING, std::byte{0},
            std::byte{0});
        return failure != ResultCode::Success ? failure : sent;
    }

    std::size_t Calls() const { return calls_; }
    void SetFailure(ResultCode failure) { failure_.store(failure); }

private:
    explicit FakeYesFlashProgramming(std::shared_ptr<Protocol::Qel::StandardQelCommand> command)
        : DeviceFeature(Devices::FirmwareVersion(), {}, command), command_(std::move(command)) {}

    const std::shared_ptr<Protocol::Qel::StandardQelCommand> command_;
    std::atomic<std::size_t> calls_{0};
    std::atomic<ResultCode> failure_{ResultCode::Success};
};

}  // namespace Corvelin::MotionControl::Testing
