/*
 * Wires a module and a scripted controller to one simulated stream, with one log capture shared by
 * the stream and the module. Initialize is separate from construction, so features can be added to
 * the module before it is bound.
 */
#include "support/scriptedmodulebed.h"

#include <string>

#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Testing {

namespace {

std::shared_ptr<Transport::DataStreams::SimulatedDataStream> MakeStream(std::uint32_t serialNumber,
                                                                         const std::shared_ptr<LogCapture>& log) {
    return std::make_shared<Transport::DataStreams::SimulatedDataStream>(
        Transport::PacketFilters::PacketFilterType::HostController,
        std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log),
        Utilities::NamedValues{{"", std::to_string(serialNumber)}, {"type", "simulated"}}, log);
}

}  // namespace

// The initializers rely on the order of declaration: the log exists before MakeStream uses it, and
// the stream before the controller is given it.
ScriptedModuleBed::ScriptedModuleBed(std::uint8_t address_, std::optional<std::byte> channel,
                                     std::uint32_t serialNumber)
    : address(address_),
      log(std::make_shared<LogCapture>()),
      stream(MakeStream(serialNumber, log)),
      controller(stream, address_),
      module(channel) {}

void ScriptedModuleBed::Initialize() { module.Initialize(std::byte{address}, log, stream); }

}  // namespace Corvelin::MotionControl::Testing
