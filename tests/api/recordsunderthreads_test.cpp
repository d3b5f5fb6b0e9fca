// Records stay whole when threads write and export them at once, end to end
// through the C interface on simulated products: the cached record ends
// equal to the last record the controller received, every export shows each
// record's settings as one record that was set, and two threads writing
// different settings of one record both keep theirs.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zorv_qv_native.h"
#include "support/openedsimulation.h"

namespace Corvelin::MotionControl {
namespace {

// One record's integer fields, in the order of the row's setting names.
using WholeRecord = std::array<std::int64_t, 3>;

constexpr int WholeRecordSetters = 4;
// Sets per thread in all, split into rounds that each end with the cache
// compared with the controller. ThreadSanitizer runs fewer of them.
#if defined(__SANITIZE_THREAD__)
constexpr int WholeRecordRounds = 4;
constexpr int WholeRecordSetsPerRound = 25;
constexpr int WholeRecordSettingWrites = 100;
#else
constexpr int WholeRecordRounds = 10;
constexpr int WholeRecordSetsPerRound = 100;
constexpr int WholeRecordSettingWrites = 500;
#endif

struct WholeRecordRow {
    const char* label;
    const char* description;
    const char* serialNumber;
    // The settings that show the record's fields, in field order; the last
    // two are writable.
    std::array<const char*, 3> settings;
    ZORV_ResultCode (*set)(std::uint32_t handle, const WholeRecord& record);
    ZORV_ResultCode (*get)(std::uint32_t handle, WholeRecord& record, std::int64_t wait);
    // Thread `thread`'s record: every field differs from the other threads'
    // and lies within its setting's range.
    WholeRecord (*recordOf)(int thread);
};

void PrintTo(const WholeRecordRow& row, std::ostream* out) { *out << row.label; }

ZORV_ResultCode SetVelocity(std::uint32_t handle, const WholeRecord& record) {
    const ZORV_VelocityParams params{static_cast<std::uint32_t>(record[0]), static_cast<std::uint32_t>(record[1]),
                                     static_cast<std::uint32_t>(record[2])};
    return ZORV_SetVelocityParams(handle, &params);
}

ZORV_ResultCode GetVelocity(std::uint32_t handle, WholeRecord& record, std::int64_t wait) {
    ZORV_VelocityParams params{};
    const ZORV_ResultCode got = ZORV_GetVelocityParams(handle, &params, wait);
    record = {params.minVelocity, params.acceleration, params.maxVelocity};
    return got;
}

ZORV_ResultCode SetCycle(std::uint32_t handle, const WholeRecord& record) {
    const ZORV_SolenoidCycleParams params{static_cast<std::uint32_t>(record[0]),
                                          static_cast<std::uint32_t>(record[1]),
                                          static_cast<std::uint32_t>(record[2])};
    return ZORV_SetSolenoidCycleParams(handle, &params);
}

ZORV_ResultCode GetCycle(std::uint32_t handle, WholeRecord& record, std::int64_t wait) {
    ZORV_SolenoidCycleParams params{};
    const ZORV_ResultCode got = ZORV_GetSolenoidCycleParams(handle, &params, wait);
    record = {params.onTime, params.offTime, params.numberOfCycles};
    return got;
}

ZORV_ResultCode SetDrive(std::uint32_t handle, const WholeRecord& record) {
    const ZORV_PZIM_DriveOperationsParams params{static_cast<std::uint16_t>(record[0]),
                                                 static_cast<std::uint32_t>(record[1]),
                                                 static_cast<std::uint32_t>(record[2])};
    return ZORV_PZIM_SetDriveOperationsParams(handle, &params);
}

ZORV_ResultCode GetDrive(std::uint32_t handle, WholeRecord& record, std::int64_t wait) {
    ZORV_PZIM_DriveOperationsParams params{};
    const ZORV_ResultCode got = ZORV_PZIM_GetDriveOperationsParams(handle, &params, wait);
    record = {params.maximumVoltage, params.stepRate, params.stepAcceleration};
    return got;
}

// The hard limits' mode (both words), then the two software limits.
ZORV_ResultCode SetLimits(std::uint32_t handle, const WholeRecord& record) {
    const auto mode = static_cast<std::uint16_t>(record[0]);
    const ZORV_LimitSwitchParams params{mode, mode, static_cast<std::int32_t>(record[1]),
                                        static_cast<std::int32_t>(record[2]), ZORV_SoftLimitOperatingMode_Ignored};
    return ZORV_SetLimitSwitchParams(handle, &params);
}

ZORV_ResultCode GetLimits(std::uint32_t handle, WholeRecord& record, std::int64_t wait) {
    ZORV_LimitSwitchParams params{};
    const ZORV_ResultCode got = ZORV_GetLimitSwitchParams(handle, &params, wait);
    record = {params.clockwiseHardLimit, params.clockwiseSoftLimit, params.counterclockwiseSoftLimit};
    return got;
}

const WholeRecordRow WholeRecordRows[] = {
    {"DcServoVelocity", R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})", "27000001",
     {"move.minVelocity", "move.acceleration", "move.maxVelocity"}, SetVelocity, GetVelocity,
     [](int thread) { return WholeRecord{100 + thread, 20000 + thread, 300000 + thread}; }},
    // A record written by a setter apart from its settings' store.
    {"DcServoLimits", R"({"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})", "27000001",
     {"limits.clockwiseHardLimitSwitchMode", "limits.clockwiseSoftLimit", "limits.counterclockwiseSoftLimit"},
     SetLimits, GetLimits, [](int thread) { return WholeRecord{1 + thread, 500000 + thread, -500000 - thread}; }},
    {"SolenoidCycle", R"({"PartNumber": "MIRREA", "SerialNumber": 68000001})", "68000001",
     {"cycle.onTime", "cycle.offTime", "cycle.numberOfCycles"}, SetCycle, GetCycle,
     [](int thread) { return WholeRecord{200 + thread, 3000 + thread, 40 + thread}; }},
    {"InertialDrive", R"({"PartNumber": "OTTREA", "SerialNumber": 74000001})", "74000001",
     {"drive.maximumVoltage", "drive.stepRate", "drive.stepAcceleration"}, SetDrive, GetDrive,
     [](int thread) { return WholeRecord{100 + thread, 500 + thread, 10000 + thread}; }},
};

// The integer after `name` and its separator in an export, or nothing when
// the export does not hold the setting.
std::optional<std::int64_t> ExportedInteger(const std::string& text, const std::string& name, bool json) {
    const std::string key = json ? "\"" + name + "\"" : name + "=";
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        // A whole name: at the start of a line (name=value) or quoted.
        if (json || at == 0 || text[at - 1] == '\n') {
            break;
        }
        ++at;
    }
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::size_t value = at + key.size();
    while (value < text.size() && (text[value] == ':' || text[value] == ' ')) {
        ++value;
    }
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str() + value, &end, 10);
    if (end == text.c_str() + value) {
        return std::nullopt;
    }
    return number;
}

// Every setting of the device through ZORV_GetSettings, found by name.
std::optional<std::int64_t> ListedInteger(const std::vector<ZORV_Setting>& settings, const std::string& name) {
    for (const ZORV_Setting& setting : settings) {
        if (name == setting.name && setting.isValueSet != 0) {
            // A copy: the packed record's member cannot be bound by reference.
            const std::int64_t value = setting.value.integerValue;
            return value;
        }
    }
    return std::nullopt;
}

class WholeRecordsTest : public testing::TestWithParam<WholeRecordRow> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(product_.Open(GetParam().description, GetParam().serialNumber));
        handle_ = product_.handle;
        ASSERT_EQ(ZORV_LoadParams(handle_), ZORV_ResultCode_Success);
    }

    // The record in one export of the given form (0 name=value, 1 JSON, 2
    // the settings list), or nothing when a field is missing.
    std::optional<WholeRecord> ExportedRecord(int form, std::string& shown) const {
        WholeRecord record{};
        if (form == 2) {
            std::uint16_t count = 0;
            if (ZORV_GetSettingCount(handle_, &count) != ZORV_ResultCode_Success) {
                return std::nullopt;
            }
            std::vector<ZORV_Setting> settings(count);
            std::uint16_t copied = 0;
            if (ZORV_GetSettings(handle_, 0, count, settings.data(), &copied) != ZORV_ResultCode_Success) {
                return std::nullopt;
            }
            settings.resize(copied);
            for (std::size_t field = 0; field < record.size(); ++field) {
                const std::optional<std::int64_t> value = ListedInteger(settings, GetParam().settings[field]);
                if (!value) {
                    return std::nullopt;
                }
                record[field] = *value;
            }
            shown = "the settings list";
            return record;
        }
        std::vector<char> buffer(256 * 1024);
        std::uint32_t length = 0;
        const auto format = form == 1 ? ZORV_SettingStringFormat_Json : ZORV_SettingStringFormat_SemiStructured;
        if (ZORV_GetSettingsAsString(handle_, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &length,
                                     format, 1) != ZORV_ResultCode_Success) {
            return std::nullopt;
        }
        shown = buffer.data();
        for (std::size_t field = 0; field < record.size(); ++field) {
            const std::optional<std::int64_t> value = ExportedInteger(shown, GetParam().settings[field], form == 1);
            if (!value) {
                return std::nullopt;
            }
            record[field] = *value;
        }
        return record;
    }

    // The cache (a get without a wait) and what the controller reports (a
    // get with one) hold the same record, which `expected` accepts.
    template <typename Accept>
    void ExpectCacheIsTheControllersRecord(Accept&& expected) const {
        WholeRecord cached{};
        ASSERT_EQ(GetParam().get(handle_, cached, ZORV_NoWait), ZORV_ResultCode_Success);
        WholeRecord reported{};
        ASSERT_EQ(GetParam().get(handle_, reported, 5000), ZORV_ResultCode_Success);
        EXPECT_EQ(cached, reported);
        EXPECT_TRUE(expected(cached)) << cached[0] << ", " << cached[1] << ", " << cached[2];
    }

    Testing::OpenedSimulation product_;
    std::uint32_t handle_ = 0;
};

TEST_P(WholeRecordsTest, RecordSetByFourThreadsExportsWholeAndEndsAsTheControllersRecord) {
    const WholeRecordRow& row = GetParam();
    std::array<WholeRecord, WholeRecordSetters> records{};
    for (int thread = 0; thread < WholeRecordSetters; ++thread) {
        records[static_cast<std::size_t>(thread)] = row.recordOf(thread);
    }
    const auto isSet = [&records](const WholeRecord& record) {
        for (const WholeRecord& each : records) {
            if (each == record) {
                return true;
            }
        }
        return false;
    };
    // Every export from here on shows a record that was set.
    ASSERT_EQ(row.set(handle_, records[0]), ZORV_ResultCode_Success);

    std::mutex faultsMutex;
    std::vector<std::string> faults;
    std::atomic<int> exports{0};
    for (int round = 0; round < WholeRecordRounds; ++round) {
        std::atomic<bool> setting{true};
        std::thread exporter([&] {
            int form = 0;
            // At least one export per form, and on while the setters run.
            while (setting.load() || form < 3) {
                std::string shown;
                const std::optional<WholeRecord> record = ExportedRecord(form % 3, shown);
                if (!record || !isSet(*record)) {
                    const std::lock_guard lock(faultsMutex);
                    faults.push_back(record ? std::to_string((*record)[0]) + ", " + std::to_string((*record)[1]) +
                                                  ", " + std::to_string((*record)[2]) + " in " + shown
                                            : "a field missing from " + shown);
                }
                ++form;
                ++exports;
            }
        });
        std::vector<std::thread> setters;
        std::atomic<int> refused{0};
        for (int thread = 0; thread < WholeRecordSetters; ++thread) {
            setters.emplace_back([&, thread] {
                for (int set = 0; set < WholeRecordSetsPerRound; ++set) {
                    if (row.set(handle_, records[static_cast<std::size_t>(thread)]) != ZORV_ResultCode_Success) {
                        ++refused;
                    }
                }
            });
        }
        for (std::thread& setter : setters) {
            setter.join();
        }
        setting = false;
        exporter.join();
        EXPECT_EQ(refused.load(), 0);
        ExpectCacheIsTheControllersRecord(isSet);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << exports.load() << " exports mixed records; the first: "
                                << faults.front();
}

TEST_P(WholeRecordsTest, TwoThreadsWritingTwoSettingsOfOneRecordKeepBoth) {
    const WholeRecordRow& row = GetParam();
    const WholeRecord start = row.recordOf(0);
    ASSERT_EQ(row.set(handle_, start), ZORV_ResultCode_Success);
    // Each thread writes its own field and then finds its value in the
    // setting: the other thread's write, a read-modify-write of the same
    // record, must not take it back.
    std::atomic<int> lost{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (std::size_t field = 1; field <= 2; ++field) {
        writers.emplace_back([&, field] {
            for (int write = 1; write <= WholeRecordSettingWrites; ++write) {
                ZORV_Value value{};
                value.integerValue = start[field] + write;
                if (ZORV_SetSetting(handle_, row.settings[field], &value) != ZORV_ResultCode_Success) {
                    ++refused;
                    continue;
                }
                ZORV_Setting setting{};
                if (ZORV_GetSetting(handle_, row.settings[field], &setting, ZORV_NoWait) != ZORV_ResultCode_Success ||
                    setting.value.integerValue != value.integerValue) {
                    ++lost;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(lost.load(), 0);
    ExpectCacheIsTheControllersRecord([&](const WholeRecord& record) {
        return record == WholeRecord{start[0], start[1] + WholeRecordSettingWrites, start[2] + WholeRecordSettingWrites};
    });
}

INSTANTIATE_TEST_SUITE_P(Products, WholeRecordsTest, testing::ValuesIn(WholeRecordRows),
                         [](const testing::TestParamInfo<WholeRecordRow>& each) { return each.param.label; });

}  // namespace
}  // namespace Corvelin::MotionControl
