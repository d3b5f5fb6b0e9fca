#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "devices/qeldevice.h"
#include "support/fakedevicefeatures.h"
#include "support/logcapture.h"
#include "support/scriptedcontroller.h"
#include "support/testdevice.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Testing {

// A simulated stream for device tests: a log capture as the logger, a
// scripted controller at 0x50 that takes any header-only request without
// answering (add Expect steps for more), and an activity journal that
// records every packet written to the stream, shared by the TestDevices it
// makes.
//
//   ScriptedDeviceBed bed;
//   auto device = bed.MakeDevice();
//   bed.Initialize(*device);                 // at 0x50
//   device->SetOperatingModes(0);
//   EXPECT_THAT(bed.journal->Entries(), ...);
//
// Destroy the devices before the bed.
class ScriptedDeviceBed {
public:
    static constexpr std::uint8_t Address = 0x50;

    // `takeAnyHeader` false leaves the controller without steps, for a test
    // that scripts all of it (ScriptDcServo, for one).
    explicit ScriptedDeviceBed(bool takeAnyHeader = true);
    ~ScriptedDeviceBed();
    ScriptedDeviceBed(const ScriptedDeviceBed&) = delete;
    ScriptedDeviceBed& operator=(const ScriptedDeviceBed&) = delete;

    // A TestDevice journalling into `journal`.
    std::shared_ptr<TestDevice> MakeDevice(TestDeviceOptions options = TestDeviceOptions()) const;
    // Binds `device` to the stream at 0x50 (the stream is its distributer).
    void Initialize(Devices::QelDevice& device) const;

    // Hands bytes from the controller to the stream's receivers at once, on
    // this thread.
    void Deliver(const char* hex) const;
    // Writes bytes to the stream as another unit on it would.
    void Write(const char* hex) const;

    const std::shared_ptr<LogCapture> log;
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    ScriptedController controller;
    const std::shared_ptr<ActivityJournal> journal;
};

}  // namespace Corvelin::MotionControl::Testing
