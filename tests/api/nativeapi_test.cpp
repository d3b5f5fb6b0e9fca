/*
 * Tests the frame that the exported C functions run in: it logs the call line, checks required
 * pointers, looks up the feature behind a handle, runs the body and turns its result or an
 * exception into a result code. The first fixture attaches the frame to a log capture and a fake
 * module finder, and the tests read the order of those steps from which code wins and which lines
 * appear. The second fixture holds a call inside the frame while another thread unloads it, and
 * checks whether the string utilities outlive that call. Promises, not sleeps, put the threads in
 * order.
 */
#include "api/nativeapi.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "core/ishutdown.h"
#include "support/callonthread.h"
#include "support/fakemodulefinder.h"
#include "support/logcapture.h"
#include "support/testdevice.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl {
namespace {

using Devices::Features::IHardwareInfoDeviceFeature;
using Testing::FakeModuleFinder;
using Testing::LogCapture;
using Testing::TestDevice;
using Testing::TestDeviceOptions;
using Testing::TestSubchannel;

// The expected call lines spell out the first two handles in hexadecimal, so a new value has to be
// carried over there.
constexpr std::uint32_t ApiDevice = 0x1A2B;
constexpr std::uint32_t ApiChannel = 0x1A2C;
constexpr std::uint32_t BareDeviceHandle = 0x1A2D;  // a device without information record

// A feature a test can hold a call in, implemented by a TestDevice itself
// (the lookup finds it on the device), or published as null by its group.
class ISlowFeature {
public:
    virtual ~ISlowFeature() = default;
    virtual std::string Serial() = 0;
};

// Publishes a null under the key of ISlowFeature. This has to happen before the base class is
// constructed, hence a function that the constructor can call in its initialiser list.
TestDeviceOptions SlowOptions(TestDeviceOptions options, bool publishesNull) {
    if (publishesNull) {
        options.alsoPublished.push_back({Devices::FeatureKeyOf<ISlowFeature>(), nullptr});
    }
    return options;
}

// Implements ISlowFeature in either case. With publishesNull the published null takes precedence
// over the device's own implementation, which is how a lookup comes to end in InternalError.
class SlowDevice : public TestDevice, public ISlowFeature {
public:
    SlowDevice(TestDeviceOptions options, bool publishesNull)
        : TestDevice(SlowOptions(std::move(options), publishesNull)) {}
    std::string Serial() override { return serial_; }

private:
    const std::string serial_ = std::string(64, 'S');  // on the heap: a freed device shows
};

// The record is zeroed first because a test compares it byte by byte, including what follows the
// strings. strcpy checks no bounds, so the serial and its terminator must fit the field.
std::shared_ptr<ZORV_DeviceInfo> DeviceInfo(const char* serial) {
    auto info = std::make_shared<ZORV_DeviceInfo>();
    std::memset(info.get(), 0, sizeof(ZORV_DeviceInfo));
    info->deviceType = 16;
    std::strcpy(info->device, serial);
    std::strcpy(info->description, "Test Controller");
    return info;
}

// The frame over a module finder holding a device (27000123), a channel
// with a unique id of its own and a device without an information record,
// logging to a capture.
class NativeApiFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDeviceOptions options;
        options.deviceInfo = DeviceInfo("27000123");
        // The one module here with an information record; the expected lines for it begin with
        // [27000123].
        device_ = std::make_shared<SlowDevice>(options, false);
        device_->SetUniqueId("27000123");
        channel_ = std::make_shared<TestSubchannel>(std::make_shared<Testing::ActivityJournal>(), "axis");
        // The channel has an id of its own, yet its call lines are expected to begin with an empty
        // pair of brackets.
        channel_->SetUniqueId("27000123-1");
        bare_ = std::make_shared<SlowDevice>(TestDeviceOptions(), true);
        finder_.Add(ApiDevice, device_);
        finder_.Add(ApiChannel, channel_);
        finder_.Add(BareDeviceHandle, bare_);

        // The other interfaces stay unset. The test of a system export without its interface
        // depends on that for IStartup.
        SystemInterfaces interfaces;
        interfaces.addTextToLog = &log_;
        interfaces.getCreatedModule = &finder_;
        api_.Attach(interfaces, std::make_unique<Utilities::StringUtilities>());
    }

    // A row on the frame: the hardware-information feature, one pointer
    // argument that is required.
    std::uint32_t HardwareRow(std::uint32_t handle, const void* required, int& calls) {
        // The required pointer plays two parts: it is shown in the call line and it decides the
        // argument check. The count tells a test whether the body was reached, since a result code
        // alone would not.
        return api_.DeviceExport(
            "ZORV_Test", handle,
            [&](CallArguments& line) { line.Add("pRequired=", NativeApi::GetDisplayText_Pointer, required); },
            NativeApi::AllSet(required), [&](IHardwareInfoDeviceFeature& /*feature*/) {
                ++calls;
                return ResultCode::Success;
            });
    }

    // Gives an empty string when nothing was logged, because back() on an empty vector is
    // undefined.
    std::string LastLine() const {
        const auto texts = log_.Texts();
        return texts.empty() ? std::string() : texts.back();
    }

    // The frame holds plain pointers to the log and the finder. Members are destroyed in reverse
    // order, so api_ stays last in order to go first.
    LogCapture log_;
    FakeModuleFinder finder_;
    std::shared_ptr<SlowDevice> device_;
    std::shared_ptr<TestSubchannel> channel_;
    std::shared_ptr<SlowDevice> bare_;
    NativeApi api_;
};

TEST_F(NativeApiFrameTest, LogsTheCallLineWithTheDevicesIdentityAndItsArguments) {
    const char* name = "a";
    const std::uint32_t result = api_.DeviceExport(
        "ZORV_GetSetting", ApiDevice,
        [&](CallArguments& line) {
            // The frame itself puts hDevice in front; each Add() appends one label and value,
            // separated by a comma and a blank.
            line.Add("pSettingName=", NativeApi::GetDisplayText_CString, name)
                .Add("pDestination=", NativeApi::GetDisplayText_Pointer, nullptr)
                .Add("maxWaitInMilliseconds=", NativeApi::GetDisplayText_MaxWait, -1);
        },
        NativeApi::AllSet(name, static_cast<const void*>(nullptr)), [](Devices::IDetails&) { return ResultCode::Success; });

    // The null destination makes AllSet() false, so the result is 12 and the body does not run,
    // but the line is complete all the same.
    EXPECT_EQ(result, 12u);
    ASSERT_EQ(log_.Entries().size(), 1u);
    EXPECT_EQ(log_.Entries()[0].level, Logging::LogLevel::Information);
    EXPECT_EQ(log_.Entries()[0].category, Logging::LogCategory::NativeApi);
    EXPECT_EQ(LastLine(),
              "[27000123] ZORV_GetSetting(hDevice=0x1A2B, pSettingName=\"a\", pDestination=NULL, "
              "maxWaitInMilliseconds=ZORV_InfiniteWait(-1))");
}

TEST_F(NativeApiFrameTest, AnswersEachFailureOfTheLookupAfterTheCallLine) {
    struct Case {
        const char* what;
        std::uint32_t handle;
        bool started;
        std::uint32_t expected;
        const char* line;
    };
    // Its address is never read through; the check needs just a pointer that is not null.
    const int argument = 0;
    // The codes tell the stages of the lookup apart: 8 for a finder that is not started, 11 for a
    // handle it does not know, 1 for a module without the feature. The first row uses a known
    // handle, and its empty brackets show that the identity is not available either.
    const Case cases[] = {
        {"not started", ApiDevice, false, 8, "[] ZORV_Test(hDevice=0x1A2B, pRequired="},
        {"handle 0", 0, true, 11, "[] ZORV_Test(hDevice=0x0, pRequired="},
        {"unknown handle", 0x77, true, 11, "[] ZORV_Test(hDevice=0x77, pRequired="},
        {"channel without the feature", ApiChannel, true, 1, "[] ZORV_Test(hDevice=0x1A2C, pRequired="},
        {"device", ApiDevice, true, 0, "[27000123] ZORV_Test(hDevice=0x1A2B, pRequired=0x"},
    };
    for (const auto& testCase : cases) {
        // The finder keeps this setting from row to row, so it is set anew for each.
        finder_.SetStarted(testCase.started);
        log_.Clear();
        int calls = 0;
        EXPECT_EQ(HardwareRow(testCase.handle, &argument, calls), testCase.expected) << testCase.what;
        EXPECT_EQ(calls, testCase.expected == 0 ? 1 : 0) << testCase.what;
        // rfind with position 0 tests for a prefix. The line cannot be compared whole because it
        // ends in an address that changes from run to run.
        EXPECT_EQ(LastLine().rfind(testCase.line, 0), 0u) << testCase.what << ": " << LastLine();
    }
}

TEST_F(NativeApiFrameTest, ANullRequiredPointerGives12AfterTheLineAndBeforeTheLookupInAnyState) {
    // The channel would give 1 with the finder started and 8 without. Getting 12 both times shows
    // that the pointer check comes before the lookup.
    for (const bool started : {true, false}) {
        finder_.SetStarted(started);
        log_.Clear();
        int calls = 0;
        EXPECT_EQ(HardwareRow(ApiChannel, nullptr, calls), 12u);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(LastLine(), "[] ZORV_Test(hDevice=0x1A2C, pRequired=NULL)");
    }
}

TEST_F(NativeApiFrameTest, WithoutAGraphNothingIsLoggedOrLookedUp) {
    // Once the graph is gone there is no log to write to, so the call is answered with 8 and
    // leaves no line.
    api_.Delete();
    int calls = 0;
    EXPECT_EQ(HardwareRow(ApiDevice, &calls, calls), 8u);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log_.Texts().empty());
}

TEST_F(NativeApiFrameTest, AnAccessorThatAnswersNullGives10) {
    std::shared_ptr<ISlowFeature> feature;
    // A published null is an inner fault and not a missing feature: it gives InternalError,
    // whereas the channel, which has no such feature at all, gives FunctionNotSupported.
    EXPECT_EQ(api_.Lookup(BareDeviceHandle, feature), ResultCode::InternalError);
    EXPECT_EQ(feature, nullptr);
    EXPECT_EQ(api_.Lookup(ApiChannel, feature),
              ResultCode::FunctionNotSupported);
    EXPECT_EQ(api_.Lookup(ApiDevice, feature), ResultCode::Success);
    // The cast matters: with several base classes, the interface part of the device may lie at
    // another address than the device itself.
    EXPECT_EQ(feature.get(), static_cast<ISlowFeature*>(device_.get()));
}

TEST_F(NativeApiFrameTest, ModuleLevelLookupsServeChannelsButTheDeviceVariantsDoNot) {
    std::shared_ptr<Devices::IDetails> details;
    EXPECT_EQ(api_.Lookup(ApiChannel, details), ResultCode::Success);
    std::shared_ptr<Devices::IWritePacket> writer;
    EXPECT_EQ(api_.Lookup(ApiChannel, writer), ResultCode::Success);

    // The channel is found, as the two lookups above show, but this interface is looked up on
    // devices only.
    std::shared_ptr<Devices::IGetFirmwareVersionInfo> versions;
    EXPECT_EQ(api_.Lookup(ApiChannel, versions), ResultCode::FunctionNotSupported);
    EXPECT_EQ(api_.Lookup(ApiDevice, versions), ResultCode::Success);
    EXPECT_EQ(versions.get(), static_cast<Devices::IGetFirmwareVersionInfo*>(device_.get()));
}

TEST_F(NativeApiFrameTest, GetDeviceInfoCopiesTheWholeRecord) {
    ZORV_DeviceInfo info;
    std::memset(&info, 0x5A, sizeof(info));
    const ZORV_DeviceInfo untouched = info;

    finder_.SetStarted(false);
    // The finder is stopped here, so a lookup made first would have failed with another code.
    EXPECT_EQ(api_.GetDeviceInfo(ApiDevice, nullptr), ResultCode::InvalidArgument);  // before the lookup
    finder_.SetStarted(true);
    EXPECT_EQ(api_.GetDeviceInfo(ApiChannel, &info), ResultCode::FunctionNotSupported);
    EXPECT_EQ(api_.GetDeviceInfo(BareDeviceHandle, &info), ResultCode::DataNotLoaded);
    // Covers both failures above: neither the missing feature nor the missing record may write to
    // the caller's memory.
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof(info)), 0);

    EXPECT_EQ(api_.GetDeviceInfo(ApiDevice, &info), ResultCode::Success);
    EXPECT_EQ(std::memcmp(&info, device_->GetDeviceInfo().get(), 525), 0);
}

TEST_F(NativeApiFrameTest, ExceptionsBecome9Or5AndAnErrorLine) {
    // Each thrower is run twice, once from the body of a device export and once while a call line
    // is being built.
    struct Case {
        const char* what;
        std::function<void()> thrower;
        std::uint32_t expected;
        const char* line;
    };
    // std::system_error derives from std::runtime_error, so the type alone does not decide:
    // resource_unavailable_try_again counts as an allocation failure and gives 9, invalid_argument
    // gives 5. The expected texts contain messages of the standard library and the platform.
    const Case cases[] = {
        {"allocation", [] { throw std::bad_alloc(); }, 9, "Unable to complete ZORV_Test: std::bad_alloc"},
        {"runtime error", [] { throw std::runtime_error("boom"); }, 5, "Unable to complete ZORV_Test: boom"},
        {"anything", [] { throw 42; }, 5, "Unable to complete ZORV_Test: unknown exception"},
        // A thread the system refused, as std::thread throws it, and another
        // system error.
        {"refused thread",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); }, 9,
         "Unable to complete ZORV_Test: the system refused a thread (thread: Resource temporarily unavailable), "
         "error code 9 (AllocationError)"},
        {"other system error",
         [] { throw std::system_error(std::make_error_code(std::errc::invalid_argument), "thread"); }, 5,
         "Unable to complete ZORV_Test: thread: Invalid argument"},
    };
    for (const auto& testCase : cases) {
        log_.Clear();
        const std::uint32_t inCall = api_.DeviceExport(
            "ZORV_Test", ApiDevice, NativeApi::NoArguments, true, [&](Devices::IDetails&) -> ResultCode { testCase.thrower(); return ResultCode::Success; });
        EXPECT_EQ(inCall, testCase.expected) << testCase.what;
        // Entry 0 is the call line, logged before the body ran; the error line follows it.
        ASSERT_EQ(log_.Entries().size(), 2u) << testCase.what;
        EXPECT_EQ(log_.Entries()[1].level, Logging::LogLevel::Error);
        EXPECT_EQ(log_.Entries()[1].category, Logging::LogCategory::NativeApi);
        EXPECT_EQ(log_.Entries()[1].text, testCase.line);

        // Building the line is inside the guard too.
        log_.Clear();
        bool called = false;
        // No IStartup is attached, which would give 8. The thrower's own code comes back instead,
        // because the line is built before the interface is asked for, and with no finished line
        // the error is the sole entry.
        const std::uint32_t inLine = api_.SystemExport(
            "ZORV_Test", [&](CallArguments&) { testCase.thrower(); }, true, &NativeApi::GetIStartup,
            [&](IStartup&) {
                called = true;
                return ResultCode::Success;
            });
        EXPECT_EQ(inLine, testCase.expected) << testCase.what;
        EXPECT_FALSE(called);
        EXPECT_EQ(log_.Texts(), std::vector<std::string>{testCase.line});
    }
    // A char result keeps its own fallback values.
    EXPECT_EQ(api_.Guard<char>("ZORV_Char", 'a', 'f', []() -> char { throw std::bad_alloc(); }), 'a');
    // The second argument is the answer to a failed allocation, the third to another exception. A
    // normal return passes through unchanged.
    EXPECT_EQ(api_.Guard<char>("ZORV_Char", 'a', 'f', []() -> char { throw std::logic_error("x"); }), 'f');
    EXPECT_EQ(api_.Guard<char>("ZORV_Char", 'a', 'f', [] { return '|'; }), '|');
}

TEST_F(NativeApiFrameTest, ASystemExportWithoutItsInterfaceGives8) {
    const std::uint32_t result = api_.SystemExport(
        "ZORV_Test",
        [](CallArguments& line) { line.Add("count=", NativeApi::GetDisplayText_DeviceHandle, 3u); }, true,
        &NativeApi::GetIStartup, [](IStartup&) { return ResultCode::Success; });
    // The missing interface is noticed after the line is logged. Lines of system exports carry no
    // identity brackets.
    EXPECT_EQ(result, 8u);
    EXPECT_EQ(LastLine(), "ZORV_Test(count=0x3)");
    // With the argument check failing as well, 12 wins over the 8 of the missing interface.
    EXPECT_EQ(api_.SystemExport("ZORV_Test", NativeApi::NoArguments, false, &NativeApi::GetIStartup,
                                [](IStartup&) { return ResultCode::Success; }),
              12u);
    EXPECT_EQ(LastLine(), "ZORV_Test()");
}

// A close on another thread while a call runs: the call's hold keeps the
// device alive until the call returns, and the device goes with the hold.
TEST_F(NativeApiFrameTest, ACallOutlivesACloseOnAnotherThread) {
    std::promise<void> entered;
    std::promise<void> closed;
    // A weak pointer, so that watching the device does not keep it alive.
    std::weak_ptr<SlowDevice> watcher = device_;
    std::string seen;
    std::thread closer([&] {
        entered.get_future().wait();
        // Drops the finder's hold and the test's own. From here on the feature pointer inside the
        // running call is what keeps the device.
        finder_.Remove(ApiDevice);
        device_.reset();
        closed.set_value();
    });
    const std::uint32_t result = api_.DeviceExport(
        "ZORV_Test", ApiDevice, NativeApi::NoArguments, true, [&] {
            std::shared_ptr<ISlowFeature> feature;
            const ResultCode found = api_.Lookup(ApiDevice, feature);
            // Signalled before the lookup result is examined. If a failed lookup returned first,
            // the closer would wait forever and the join would hang.
            entered.set_value();
            closed.get_future().wait();
            if (found != ResultCode::Success) {
                return found;
            }
            // Reads the device after the close. The feature pointer ends with this body, and the
            // device with it.
            seen = feature->Serial();
            return ResultCode::Success;
        });
    closer.join();
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(seen, std::string(64, 'S'));
    // Shows that the frame retains no hold of its own once the call has returned.
    EXPECT_TRUE(watcher.expired());
    int calls = 0;
    EXPECT_EQ(HardwareRow(ApiDevice, &calls, calls), 11u);
}

// The frame as the process's unload meets it: string utilities that tell
// when they go, a shutdown that runs the test's action, and a call of
// another thread held inside the frame until released. Once released the
// call copies a text, which goes through the string utilities.
class NativeApiUnloadTest : public ::testing::Test {
protected:
    // Stands in for the system's shutdown. It runs on the unloading thread, so the action has to
    // be set before the unload starts, and the count is atomic.
    class ActingShutdown final : public IShutdown {
    public:
        ResultCode Shutdown() override {
            ++calls;
            if (action) {
                action();
            }
            return ResultCode::Success;
        }
        std::function<void()> action;
        std::atomic<int> calls{0};
    };
    // Its destructor is the sign that the graph was taken down. The flag is held by reference and
    // has to outlive the frame.
    class WatchedStrings final : public Utilities::StringUtilities {
    public:
        explicit WatchedStrings(std::atomic<bool>& gone) : gone_(gone) {}
        ~WatchedStrings() override { gone_ = true; }

    private:
        std::atomic<bool>& gone_;
    };

    void SetUp() override {
        SystemInterfaces interfaces;
        interfaces.shutdown = &shutdown_;
        api_.Attach(interfaces, std::make_unique<WatchedStrings>(stringsGone_));
    }
    // A second release does nothing, so this is harmless after a test that has already let the
    // call go.
    void TearDown() override { Release(); }

    // Good for one call per fixture, since a promise accepts one value and hands out one future.
    // The result is 0 only if the text could still be copied after the release; "held" with its
    // terminator fits the 8 bytes.
    std::uint32_t HeldCall() {
        return api_.Guard("ZORV_Held", [this] {
            entered_.set_value();
            released_.get_future().wait();
            char buffer[8] = {};
            std::uint32_t length = 0;
            return api_.ReturnText(buffer, sizeof(buffer), &length, [](std::string& text) {
                text = "held";
                return ResultCode::Success;
            });
        });
    }
    void Release() {
        // The shutdown's action, the test and the teardown may all come here, from different
        // threads. The exchange lets one of them through; a second set_value() would throw.
        if (!releasedOnce_.exchange(true)) {
            released_.set_value();
        }
    }
    // Unloads on another thread; an unload still running after a generous
    // limit fails the test, which then lets the call go so that it can end.
    void Unload() {
        auto unloading = std::async(std::launch::async, [this] { api_.Unload(); });
        // This limit has to stay well above NativeApi::UnloadPatience, or an unload that is
        // rightly waiting out its patience would be reported as stuck.
        if (unloading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "unloading waits for the call";
            Release();
        }
        // Waits for the unload to end and passes on an exception it may have thrown.
        unloading.get();
    }

    // Declared before api_ so that the shutdown, the flag and the promises still exist while the
    // frame is being destroyed.
    ActingShutdown shutdown_;
    std::atomic<bool> stringsGone_{false};
    std::promise<void> entered_;
    std::promise<void> released_;
    std::atomic<bool> releasedOnce_{false};
    NativeApi api_;
};

// The system's shutdown ends every device wait: unloading runs it first, so
// the waiting call leaves, and the graph goes only after it has.
TEST_F(NativeApiUnloadTest, ShutsDownFirstSoTheWaitingCallLeavesBeforeTheGraphGoes) {
    shutdown_.action = [this] { Release(); };
    Testing::CallOnThread call([this] { return HeldCall(); }, [this] { Release(); });
    // Makes sure the call is inside the frame before the unload begins; a call arriving later
    // would be turned away with 8.
    entered_.get_future().wait();

    Unload();
    EXPECT_EQ(shutdown_.calls, 1);
    ASSERT_TRUE(call.Returned(std::chrono::seconds(60)));
    EXPECT_EQ(call.Result(), 0u);
    // The unload has returned and the utilities are gone, while the call's result of 0 shows that
    // it copied its text before that.
    EXPECT_TRUE(stringsGone_);
    // No call is let in again.
    EXPECT_EQ(api_.Guard("ZORV_Late", [] { return ResultCode::Success; }), 8u);
}

// A call the shutdown does not end (held by an application callback, say)
// delays the unload by the patience only, and finds what it uses still there.
TEST_F(NativeApiUnloadTest, ACallTheShutdownDoesNotEndKeepsTheGraphAndTheUnloadEndsAfterItsPatience) {
    // No action is set, so the shutdown reports success without releasing the call.
    Testing::CallOnThread call([this] { return HeldCall(); }, [this] { Release(); });
    entered_.get_future().wait();

    const auto start = std::chrono::steady_clock::now();
    Unload();
    // The unload must not give up early. That it ends at all without help is checked by the limit
    // inside Unload().
    EXPECT_GE(std::chrono::steady_clock::now() - start, NativeApi::UnloadPatience);
    EXPECT_EQ(shutdown_.calls, 1);
    EXPECT_FALSE(stringsGone_);

    // The call now copies its text through string utilities that the unload left in place, which
    // is why it can still end with 0.
    Release();
    ASSERT_TRUE(call.Returned(std::chrono::seconds(60)));
    EXPECT_EQ(call.Result(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl
