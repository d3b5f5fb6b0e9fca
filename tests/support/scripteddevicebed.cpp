/*
 * Wires a log, a simulated stream, a scripted controller and a journal together for device tests.
 * Packets written to the stream reach the journal and, if addressed to it, the controller; Deliver
 * sends bytes the other way, to the stream's receivers.
 */
#include "support/scripteddevicebed.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/hexbytes.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Testing {

namespace {

std::shared_ptr<Transport::DataStreams::SimulatedDataStream> MakeStream(const std::shared_ptr<LogCapture>& log) {
    return std::make_shared<Transport::DataStreams::SimulatedDataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log),
        Utilities::NamedValues{{"", "73000001"}, {"type", "simulated"}}, log);
}

}  // namespace

ScriptedDeviceBed::ScriptedDeviceBed(bool takeAnyHeader)
    : log(std::make_shared<LogCapture>()),
      stream(MakeStream(log)),
      controller(stream, Address),
      journal(std::make_shared<ActivityJournal>()) {
    stream->RegisterBytesWrittenHandler(journal.get());
    if (takeAnyHeader) {
        // Fits six-byte requests only; a longer packet would be recorded as unexpected unless a
        // test adds a step for it.
        controller.Allow("?? ?? ?? ?? 50 01");
    }
}

// The stream was given a raw pointer, so the journal has to come off before the members are
// destroyed.
ScriptedDeviceBed::~ScriptedDeviceBed() { stream->UnregisterBytesWrittenHandler(journal.get()); }

std::shared_ptr<TestDevice> ScriptedDeviceBed::MakeDevice(TestDeviceOptions options) const {
    // Replaces any journal the caller set, whereas a logger from the caller is kept.
    options.journal = journal;
    if (!options.logger) {
        options.logger = log;
    }
    return std::make_shared<TestDevice>(std::move(options));
}

void ScriptedDeviceBed::Initialize(Devices::QelDevice& device) const {
    device.InitializeDevice(std::byte{Address}, log, stream, stream);
}

void ScriptedDeviceBed::Deliver(const char* hex) const {
    const Bytes bytes = Hex(hex);
    // Bypasses the controller, so these bytes don't show up in controller.Written().
    stream->WriteSimulatorResponseBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
}

void ScriptedDeviceBed::Write(const char* hex) const {
    const Bytes bytes = Hex(hex);
    EXPECT_EQ(stream->WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size())), ResultCode::Success);
}

}  // namespace Corvelin::MotionControl::Testing
