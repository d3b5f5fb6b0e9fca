// The module the fuzz targets feed: a test module at address 0x50 on a
// simulated stream with no controller behind it, so what the features send
// goes nowhere and nothing waits for a reply. Built once per process.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "logging/iaddtexttolog.h"
#include "support/testmodule.h"
#include "transport/datastreams/simulateddatastream.h"
#include "transport/packetfilters/packetfilterfactory.h"

namespace Corvelin::MotionControl::Fuzzing {

// Drops every line: formatting log lines is not what is being fuzzed, and
// keeping them would grow without bound.
class NullLog : public Logging::IAddTextToLog {
public:
    ResultCode AddTextToLog(Logging::LogLevel, Logging::LogCategory, const std::string&) override {
        return ResultCode::Success;
    }
};

struct FuzzBed {
    static constexpr std::byte Address{0x50};

    FuzzBed()
        : log(std::make_shared<NullLog>()),
          stream(std::make_shared<Transport::DataStreams::SimulatedDataStream>(
              Transport::PacketFilters::PacketFilterType::HostController,
              std::make_shared<Transport::PacketFilters::PacketFilterFactory>(log),
              Utilities::NamedValues{{"", "73000001"}, {"type", "simulated"}}, log)) {}

    // Binds the module once its features have been added.
    void Initialize() { module.Initialize(Address, log, stream); }

    const std::shared_ptr<NullLog> log;
    const std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream;
    Testing::TestModule module;
};

}  // namespace Corvelin::MotionControl::Fuzzing
