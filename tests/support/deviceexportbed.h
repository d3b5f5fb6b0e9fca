#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/fakemodulefinder.h"
#include "support/logcapture.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"
#include "support/testmotordevice.h"

namespace Corvelin::MotionControl::Testing {

// One call of a device export as a table row: the call on a handle, the
// requests it writes (hexadecimal, "??" for any byte), its result and its
// call line.
struct ExportRow {
    std::string what;
    std::function<std::uint32_t(std::uint32_t handle)> call;
    std::vector<std::string> written;
    std::uint32_t result;
    std::string line;
};

// g_nativeApi attached over a module finder that holds a TestMotorDevice
// (serial 27000123, handle 0x1A2B, requiring firmware 2.2.8 and reporting
// 2.2.10) bound to a scripted controller at 0x50, and an axis without the
// device features (handle 0x1A2C); the call lines go to `calls`. Nothing is
// sent on creation, so every request the controller sees is an export's.
// Deletes g_nativeApi's graph when destroyed.
//
//   DeviceExportBed bed;
//   bed.wire.controller.Expect("43 04 01 00 50 01").Reply("44 04 01 00 01 50");
//   bed.Check({"home", [](auto h) { return ZORV_Home(h, 1000); }, {"43 04 01 00 50 01"}, 0, "[27000123] ..."});
class DeviceExportBed {
public:
    static constexpr std::uint32_t Handle = 0x1A2B;
    static constexpr std::uint32_t ChannelHandle = 0x1A2C;
    static constexpr const char* Serial = "27000123";

    DeviceExportBed();
    ~DeviceExportBed();
    DeviceExportBed(const DeviceExportBed&) = delete;
    DeviceExportBed& operator=(const DeviceExportBed&) = delete;

    // Runs the row on Handle and checks its result, the requests written
    // during the call (exactly these, in order) and that its call line is
    // the last line.
    void Check(const ExportRow& row);
    // The requests written since the last Check or Take.
    std::vector<std::string> Take();
    std::string LastLine() const;

    // "0x" and the address's upper-case hexadecimal, as call lines show it.
    static std::string Pointer(const void* pointer);
    // The device's identity, a blank and `call`.
    static std::string Line(const std::string& call);
    // " 00" `count` times, for runs of zero bytes in hexadecimal texts.
    static std::string Zeros(int count);

    ScriptedDeviceBed wire;
    std::shared_ptr<TestMotorDevice> device;
    std::shared_ptr<TestSubchannel> channel;
    FakeModuleFinder finder;
    LogCapture calls;

private:
    std::size_t seen_ = 0;
};

}  // namespace Corvelin::MotionControl::Testing
