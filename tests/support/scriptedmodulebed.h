#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "support/logcapture.h"
#include "support/scriptedcontroller.h"
#include "support/testmodule.h"
#include "transport/datastreams/simulateddatastream.h"

namespace Corvelin::MotionControl::Testing {

// A TestModule on a "type=simulated,<serial>" stream, with a scripted
// controller at the module's address and a log capture as the logger of
// both. Add features to `module`, then Initialize(); script `controller`.
//
// Members are destroyed in reverse order: the module first, then the
// controller, then the stream.
struct ScriptedModuleBed {
    explicit ScriptedModuleBed(std::uint8_t address = 0x50, std::optional<std::byte> channel = std::byte{0x01},
                               std::uint32_t serialNumber = 73000001);

    // Binds the module to the stream at its address.
    void Initialize();

    const std::uint8_t address;
    const std::shared_ptr<LogCapture> log;
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    ScriptedController controller;
    TestModule module;
};

}  // namespace Corvelin::MotionControl::Testing
