// Two threads set different records of one feature while the controller holds
// the first send: the cache must end as the record the controller received
// last, which is the second. The interleaving is forced: the first send is
// let go only once the second set has either returned (it got past the
// first, as it would without a send lock) or stopped at the lock.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>

#include "devices/features/framework/paramsmanager.h"
#include "devices/features/io/auxioconfigurationparamsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/iopositiontriggerenablestatedevicefeature.h"
#include "devices/features/motion/ilimitswitchparamsstore.h"
#include "devices/features/motion/limitswitchparamssetterdevicefeature.h"
#include "devices/features/motion/velocityparamsdevicefeature.h"
#include "devices/features/piezo/outputvoltagedevicefeature.h"
#include "support/callonthread.h"
#include "support/featurebed.h"
#include "support/hexbytes.h"
#include "support/signal.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::CallOnThread;
using Testing::FeatureBed;
using Testing::Signal;

constexpr auto HeldSendPatience = 60s;

// What became of the two sets.
struct Interleaved {
    ResultCode first = ResultCode::Fail;
    ResultCode second = ResultCode::Fail;
    // Which of the two values the cache holds: 0, 1, or nothing (neither).
    std::optional<int> cached;
    std::size_t sends = 0;
};

// Sets values[0] on one thread with `setFirst`, held in the controller
// (every message that matches `setPattern` is a set), then values[1] on
// another with `setSecond`; lets the first go once the second returned or
// sleeps at a lock.
template <typename F, typename Value, typename SetFirst, typename SetSecond, typename Get>
Interleaved SetTwice(FeatureBed<F>& f, std::string_view setPattern, const std::array<Value, 2>& values,
                     SetFirst setFirst, SetSecond setSecond, Get get) {
    Signal held;
    Signal release;
    std::atomic<bool> first{true};
    f.bed.controller.Allow(setPattern).ReplyWith([&](const Bytes&) {
        // On the sending thread, inside the send: the set has reached the
        // controller and not yet been cached.
        if (first.exchange(false)) {
            held.Set();
            release.WaitFor(HeldSendPatience);
        }
        return Bytes{};
    });
    Interleaved result;
    {
        const auto unblock = [&release] { release.Set(); };
        CallOnThread firstSet([&] { return static_cast<std::uint32_t>(setFirst(*f.feature, values[0])); }, unblock);
        EXPECT_TRUE(held.WaitFor(HeldSendPatience)) << "the first set never reached the controller";
        CallOnThread secondSet([&] { return static_cast<std::uint32_t>(setSecond(*f.feature, values[1])); },
                               unblock);
        EXPECT_TRUE(secondSet.ReturnedOrAsleep(HeldSendPatience)) << "the second set neither returned nor blocked";
        release.Set();
        if (firstSet.Returned(HeldSendPatience) && secondSet.Returned(HeldSendPatience)) {
            result.first = static_cast<ResultCode>(firstSet.Result());
            result.second = static_cast<ResultCode>(secondSet.Result());
        }
    }
    Value cached{};
    if (get(*f.feature, cached) == ResultCode::Success) {
        for (int which = 0; which < 2; ++which) {
            if (std::memcmp(&cached, &values[static_cast<std::size_t>(which)], sizeof(Value)) == 0) {
                result.cached = which;
            }
        }
    }
    result.sends = f.bed.controller.Requests().size();
    return result;
}

// Both values set the same way.
template <typename F, typename Value, typename Set, typename Get>
Interleaved SetTwice(FeatureBed<F>& f, std::string_view setPattern, const std::array<Value, 2>& values, Set set,
                     Get get) {
    return SetTwice(f, setPattern, values, set, set, get);
}

// The aux I/O cache as one record: port 1's mode and the software states.
// Two words, so no padding for SetTwice's byte compare.
struct SendLockAuxIoRecord {
    ZORV_AuxIoPortMode port1;
    std::uint16_t states;
};

// The record the limit-switch setter caches into (the getter's, in a
// channel).
class StoredLimitSwitchParams : public ILimitSwitchParamsStore {
public:
    ResultCode GetStoredParams(ZORV_LimitSwitchParams* params) override {
        const std::lock_guard lock(mutex_);
        if (!stored_) {
            return ResultCode::DataNotLoaded;
        }
        *params = *stored_;
        return ResultCode::Success;
    }
    ResultCode SetStoredParams(const ZORV_LimitSwitchParams& params) override {
        const std::lock_guard lock(mutex_);
        stored_ = params;
        return ResultCode::Success;
    }

private:
    std::mutex mutex_;
    std::optional<ZORV_LimitSwitchParams> stored_;
};

struct SendLockRow {
    const char* label;
    std::function<Interleaved()> run;
};

void PrintTo(const SendLockRow& row, std::ostream* out) { *out << row.label; }

const SendLockRow SendLockRows[] = {
    // Every parameter feature sets its record through the engine's SetRecord.
    {"ParameterRecord",
     [] {
         FeatureBed<VelocityParamsDeviceFeature> f(
             [](auto command) { return std::make_shared<VelocityParamsDeviceFeature>(FirmwareVersion(), command); });
         return SetTwice(f, "13 04 0E 00 D0 01 01 00 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??",
                         std::array<ZORV_VelocityParams, 2>{{{0, 1000, 20000}, {0, 3000, 40000}}},
                         [](auto& feature, const auto& value) { return feature.SetVelocityParams(value); },
                         [](auto& feature, auto& value) { return feature.GetVelocityParams(&value, 0ms); });
     }},
    {"DigitalOutputs",
     [] {
         FeatureBed<DigitalOutputsDeviceFeature> f([](auto command) {
             return std::make_shared<DigitalOutputsDeviceFeature>(FirmwareVersion(), DigitalOutputsVariant::Module,
                                                                  command);
         });
         return SetTwice(f, "13 02 ?? 00 50 01",
                         std::array<ZORV_DigitalOutput, 2>{ZORV_DigitalOutput_1, ZORV_DigitalOutput_4},
                         [](auto& feature, const auto& value) { return feature.SetDigitalOutputs(value); },
                         [](auto& feature, auto& value) { return feature.GetDigitalOutputs(&value, 0ms); });
     }},
    {"PositionTriggerEnableState",
     [] {
         FeatureBed<IoPositionTriggerEnableStateDeviceFeature> f([](auto command) {
             return std::make_shared<IoPositionTriggerEnableStateDeviceFeature>(FirmwareVersion(), command);
         });
         return SetTwice(
             f, "72 02 01 ?? 50 01",
             std::array<ZORV_IoPositionTriggerEnableState, 2>{ZORV_IoPositionTriggerEnableState_Armed,
                                                              ZORV_IoPositionTriggerEnableState_Canceled},
             [](auto& feature, const auto& value) { return feature.SetIoPositionTriggerEnableState(value, 0ms); },
             [](auto& feature, auto& value) { return feature.GetIoPositionTriggerEnableState(&value, 0ms); });
     }},
    {"PiezoOutputVoltage",
     [] {
         FeatureBed<Piezo::OutputVoltageDeviceFeature> f([](auto command) {
             return std::make_shared<Piezo::OutputVoltageDeviceFeature>(FirmwareVersion(), command);
         });
         return SetTwice(f, "43 06 04 00 D0 01 01 00 ?? ??", std::array<std::int16_t, 2>{100, -100},
                         [](auto& feature, const auto& value) { return feature.SetOutputVoltage(value); },
                         [](auto& feature, auto& value) { return feature.GetOutputVoltage(&value, 0ms); });
     }},
    {"LimitSwitchParams",
     [] {
         StoredLimitSwitchParams store;
         ParamsManager<ZORV_LimitSwitchParams> batches;
         FeatureBed<LimitSwitchParamsSetterDeviceFeature> f([&](auto command) {
             return std::make_shared<LimitSwitchParamsSetterDeviceFeature>(FirmwareVersion(), nullptr, &store,
                                                                           batches, command);
         });
         return SetTwice(f, "23 04 10 00 D0 01 01 00 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??",
                         std::array<ZORV_LimitSwitchParams, 2>{{{1, 1, 1000, -1000, 1}, {2, 2, 2000, -2000, 2}}},
                         [](auto& feature, const auto& value) { return feature.SetLimitSwitchParams(value); },
                         [&store](auto&, auto& value) { return store.GetStoredParams(&value); });
     }},
    // A rack main unit, which takes no channel word.
    {"AuxIoSoftwareStates",
     [] {
         FeatureBed<AuxIoConfigurationParamsDeviceFeature> f(
             [](auto command) {
                 return std::make_shared<AuxIoConfigurationParamsDeviceFeature>(FirmwareVersion(), 3, command);
             },
             0x11, std::byte{0});
         return SetTwice(f, "66 02 06 00 91 01 00 00 ?? ?? ?? ??", std::array<std::uint16_t, 2>{5, 10},
                         [](auto& feature, const auto& value) { return feature.SetAuxIoSoftwareStates(value); },
                         [](auto& feature, auto& value) { return feature.GetAuxIoSoftwareStates(&value, 0ms); });
     }},
    // A port-mode set sends the cached states again, so it must read them
    // under the lock: held behind a states set, it then sends that set's
    // states, not the ones cached before it.
    {"AuxIoPortModeKeepsTheStatesSetBeforeIt",
     [] {
         FeatureBed<AuxIoConfigurationParamsDeviceFeature> f(
             [](auto command) {
                 return std::make_shared<AuxIoConfigurationParamsDeviceFeature>(FirmwareVersion(), 3, command);
             },
             0x11, std::byte{0});
         // Port 1 software controlled, states 1.
         EXPECT_TRUE(f.feature->ProcessQelMessage(0x0268, Testing::Hex("68 02 06 00 81 11 01 00 01 00 01 00")));
         return SetTwice(
             f, "66 02 06 00 91 01 ?? ?? ?? ?? ?? ??",
             std::array<SendLockAuxIoRecord, 2>{{{ZORV_AuxIoPortMode_SoftwareControlled, 5},
                                                 {ZORV_AuxIoPortMode_EncoderOutput, 5}}},
             [](auto& feature, const auto& value) { return feature.SetAuxIoSoftwareStates(value.states); },
             [](auto& feature, const auto& value) {
                 return feature.SetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1, value.port1);
             },
             [](auto& feature, auto& value) {
                 const ResultCode mode = feature.GetAuxIoPortMode(ZORV_AuxIoPortNumber_Port1, &value.port1, 0ms);
                 return mode == ResultCode::Success ? feature.GetAuxIoSoftwareStates(&value.states, 0ms) : mode;
             });
     }},
};

class SendLockTest : public testing::TestWithParam<SendLockRow> {};

TEST_P(SendLockTest, TheCacheEndsAsTheRecordTheControllerReceivedLast) {
    const Interleaved result = GetParam().run();
    EXPECT_EQ(result.first, ResultCode::Success);
    EXPECT_EQ(result.second, ResultCode::Success);
    // The first set was held in the controller before the second began, so
    // the second reached it last.
    EXPECT_EQ(result.sends, 2U);
    EXPECT_EQ(result.cached, std::optional<int>(1)) << "the cache holds the record sent first, or neither";
}

INSTANTIATE_TEST_SUITE_P(Features, SendLockTest, testing::ValuesIn(SendLockRows),
                         [](const testing::TestParamInfo<SendLockRow>& each) { return each.param.label; });

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
