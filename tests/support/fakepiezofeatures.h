/*
 * Fakes the parameter calls and converter set-ups by sending every one through a shared base,
 * which writes a journal entry and then looks up a scripted result by call name. Reads take one
 * more step: on success they copy a public record into the caller's output. Both fakes take their
 * journal from outside, so two objects given the same one produce a single sequence of entries. A
 * test fills the records and names its failures before the code under test makes the calls.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "utilities/resultcode.h"
#include "devices/features/drive/iinitializeorbisenseunitconverterdevicefeature.h"
#include "devices/features/drive/iinitializepiezounitconverterdevicefeature.h"
#include "devices/features/piezo/imaxoutputvoltageparamsdevicefeature.h"
#include "devices/features/piezo/imaxtraveldevicefeature.h"
#include "devices/features/piezo/iorbisensecircleparamsdevicefeature.h"
#include "devices/features/piezo/ipreweniosettingsparamsdevicefeature.h"
#include "support/fakedevicefeatures.h"

// Stand-ins for the piezo and beam-tracking parameter reads and unit-converter
// set-ups that the connect steps of those controllers make. Each call is
// journalled with its arguments ("GetMaxTravel 2500", "InitializeForce 6550
// 65.5"), so a test sees reads and set-ups in one order; a call a test names
// in Fail answers that code (and, for a read, copies nothing).
namespace Corvelin::MotionControl::Testing {

// Journals calls and hands out the results a test scripted.
class JournalledCalls {
public:
    explicit JournalledCalls(std::shared_ptr<ActivityJournal> journal) : journal_(std::move(journal)) {}

    // The result stays in force for every later call of that name until it is replaced; passing
    // Success makes the call succeed again. The name must match the one given to Record exactly,
    // without arguments.
    void Fail(const std::string& call, ResultCode result) {
        const std::lock_guard lock(mutex_);
        failures_[call] = result;
    }

protected:
    // Builds the entry from the name and the arguments, each after one blank:
    // InitializeMaximumRanges(750, 300) gives "InitializeMaximumRanges 750 300". The unary plus
    // promotes narrow integers, so an 8-bit value is written as a number and not as a character.
    // It also means that arguments must be arithmetic or otherwise accept unary plus.
    template <typename... Args>
    ResultCode Record(const std::string& call, const Args&... args) {
        std::ostringstream entry;
        entry << call;
        ((entry << ' ' << +args), ...);
        // Journalled before the failure lookup, so a call that is made to fail still shows up. The
        // mutex is not held yet, as it guards only the failures.
        journal_->Add(entry.str());
        const std::lock_guard lock(mutex_);
        // Looked up by name alone, so a failure applies whatever the arguments are.
        const auto failure = failures_.find(call);
        return failure == failures_.end() ? ResultCode::Success : failure->second;
    }

private:
    // Shared with whoever else holds the journal; that is what puts the entries of several fakes
    // in one order.
    const std::shared_ptr<ActivityJournal> journal_;
    std::mutex mutex_;
    std::map<std::string, ResultCode> failures_;
};

// The four reads, answering with the public records below, and the two
// limit writes. Waits are journalled in milliseconds.
class FakePiezoReads : public JournalledCalls,
                       public Devices::Features::Piezo::IMaxTravelDeviceFeature,
                       public Devices::Features::Piezo::IMaxOutputVoltageParamsDeviceFeature,
                       public Devices::Features::Piezo::IPrewenIoSettingsParamsDeviceFeature,
                       public Devices::Features::Piezo::IOrbisenseCircleParamsDeviceFeature {
public:
    using JournalledCalls::JournalledCalls;

    ResultCode GetMaxTravel(std::uint16_t* travel, std::chrono::milliseconds wait) override {
        return Read("GetMaxTravel", wait, travel, maxTravel);
    }
    ResultCode GetMaxOutputVoltageParams(ZORV_PZ_MaxOutputVoltageParams* params,
                                         std::chrono::milliseconds wait) override {
        return Read("GetMaxOutputVoltageParams", wait, params, maxOutputVoltage);
    }
    // Writes are only journalled: after SetMaxTravel(200), GetMaxTravel still answers with
    // maxTravel as the test left it.
    ResultCode SetMaxTravel(const std::uint16_t& travel) override {
        return JournalledCalls::Record("SetMaxTravel", travel);
    }
    ResultCode SetMaxOutputVoltage(const std::uint16_t& voltageRange) override {
        return JournalledCalls::Record("SetMaxOutputVoltage", voltageRange);
    }
    ResultCode GetIoSettingsParams(ZORV_PZ_PrewenIoSettingsParams* params, std::chrono::milliseconds wait) override {
        return Read("GetIoSettingsParams", wait, params, ioSettings);
    }
    ResultCode SetIoSettingsParams(const ZORV_PZ_PrewenIoSettingsParams& params) override {
        // Only this field reaches the journal, so a test can't see the other fields of the written
        // record there.
        return JournalledCalls::Record("SetIoSettingsParams", params.hardwareVoltageMode);
    }
    ResultCode GetOrbisenseCircleParams(ZORV_PZ_OrbisenseCircleParams* params,
                                        std::chrono::milliseconds wait) override {
        return Read("GetOrbisenseCircleParams", wait, params, circle);
    }
    ResultCode SetOrbisenseCircleParams(const ZORV_PZ_OrbisenseCircleParams& params) override {
        // As with the I/O settings, one field stands for the whole record in the journal.
        return JournalledCalls::Record("SetOrbisenseCircleParams", params.frequency);
    }

    // The answers to the reads, zero until a test sets them. They are copied at the time of each
    // call, so a change between two calls shows in the second. No lock guards them, so set them
    // while no other thread is reading.
    std::uint16_t maxTravel = 0;
    ZORV_PZ_MaxOutputVoltageParams maxOutputVoltage{};
    ZORV_PZ_PrewenIoSettingsParams ioSettings{};
    ZORV_PZ_OrbisenseCircleParams circle{};

private:
    template <typename Value>
    ResultCode Read(const std::string& call, std::chrono::milliseconds wait, Value* out, const Value& value) {
        // With a wait of 2500 ms and maxTravel at 100, GetMaxTravel journals 2500 and stores 100
        // in the output.
        const ResultCode result = JournalledCalls::Record(call, wait.count());
        // On a scripted failure the output keeps its old value, so a test can tell that the caller
        // didn't use it. A null output is accepted and still returns Success.
        if (result == ResultCode::Success && out != nullptr) {
            *out = value;
        }
        return result;
    }
};

// The piezo and beam-tracking converter set-ups.
class RecordingPiezoUnitConverter : public JournalledCalls,
                                    public Devices::Features::IInitializePiezoUnitConverterDeviceFeature,
                                    public Devices::Features::IInitializeOrbisenseUnitConverterDeviceFeature {
public:
    using JournalledCalls::JournalledCalls;

    ResultCode InitializeMaximumRanges(std::uint16_t maxVoltage, std::uint16_t maxTravel) override {
        // The arguments are journalled in parameter order, voltage before travel, so expected
        // entries must follow that order.
        return Record("InitializeMaximumRanges", maxVoltage, maxTravel);
    }
    ResultCode InitializeRescaledVoltage(std::int64_t counts, double physical) override {
        return Record("InitializeRescaledVoltage", counts, physical);
    }
    ResultCode InitializeRescaledDistance(std::int64_t counts, double physical) override {
        return Record("InitializeRescaledDistance", counts, physical);
    }
    ResultCode InitializeForce(std::int64_t counts, double physical) override {
        return Record("InitializeForce", counts, physical);
    }
    ResultCode InitializeNormalizedStrainGauge(std::int64_t counts, double physical) override {
        return Record("InitializeNormalizedStrainGauge", counts, physical);
    }
    ResultCode Initialize(std::uint16_t frequency) override { return Record("Initialize", frequency); }
};

}  // namespace Corvelin::MotionControl::Testing
