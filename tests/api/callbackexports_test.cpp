/*
 * Checks that the callback side of the C interface delivers, logs and refuses as expected. The
 * logging tests run a started library and collect lines in two static sinks, because a plain
 * function pointer carries no object; the sinks outlive each test, so they are cleared before use.
 * The device tests attach the global g_nativeApi to a captured log and a fake module finder
 * instead, send or deliver packets over a simulated stream, and compare results, recorded
 * callbacks and logged call lines. That global must be empty before each device test and is
 * deleted before the fakes it points to go away.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/nativeapi.h"
#include "settings/settingnames.h"
#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/fakemodulefinder.h"
#include "support/hardwareinforeply.h"
#include "support/logcapture.h"
#include "support/logfilemessages.h"
#include "support/scripteddevicebed.h"
#include "support/startedlibrary.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::CallbackRecorder;
using ::testing::Contains;
using ::testing::ElementsAre;
using Testing::FakeModuleFinder;
using ::testing::IsEmpty;
using ::testing::Matches;
using ::testing::StartsWith;
using Testing::LogCapture;

// Its digits include letters, so the expected call lines also fix the upper-case form, 0x1A2B.
constexpr std::uint32_t DeviceHandle = 0x1A2B;

// Gives the text expected after "handlerFn=" or "pBuffer=". The parameter is taken by value, so an
// array argument decays to a pointer and a byte buffer works as well as a function.
template <typename Function>
std::string Address(Function function) {
    return NativeApi::Hexadecimal(reinterpret_cast<std::uintptr_t>(function));
}

// Log lines as a log-line callback receives them: the whole text, the user
// data and the thread. Two callbacks, as registrations are by function.
struct RawLogLine {
    std::string text;
    unsigned userData;
    // The thread that ran the callback, kept so that a test can tell delivery on a worker from
    // delivery on the thread that logged.
    std::thread::id thread;
};

// Lines are appended on whichever thread the library calls from and read by the test's thread, so
// mutex_ guards each access to lines_, and changed_ wakes waiters after each append.
class RawLogLines {
public:
    // The sink's index is compiled into the function, which makes OnLine<0> and OnLine<1> separate
    // functions and so separate registrations. Only 0 and 1 are valid, as Sinks() holds two.
    template <int Sink>
    static void OnLine(const char* text, unsigned length, unsigned userData) {
        RawLogLines& sink = Sinks()[Sink];
        std::lock_guard lock(sink.mutex_);
        // The text is copied by its given length, so the record stays readable after the callback
        // has returned.
        sink.lines_.push_back({std::string(text, length), userData, std::this_thread::get_id()});
        sink.changed_.notify_all();
    }

    static RawLogLines* Sinks() {
        // Built on first use and kept until the process ends, so a callback has a live sink
        // whatever test is running; lines of an earlier test stay until Clear.
        static RawLogLines sinks[2];
        return sinks;
    }

    // Returns a copy, so callers can walk the lines without the lock while more arrive.
    std::vector<RawLogLine> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    // The lines whose message contains `fragment`.
    std::vector<RawLogLine> Containing(const std::string& fragment) const {
        std::vector<RawLogLine> found;
        for (const auto& line : Lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // Returns true at once if a matching line is already there, since the condition is tested
    // before the first wait; false means that the time ran out without one.
    bool WaitFor(const std::string& fragment, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            // Reads lines_ directly because the wait holds mutex_ while it tests the condition;
            // calling Lines() here would lock the same non-recursive mutex twice.
            for (const auto& line : lines_) {
                if (line.text.find(fragment) != std::string::npos) {
                    return true;
                }
            }
            return false;
        });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    // Mutable, as are the condition's waits, so that the const readers can lock.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RawLogLine> lines_;
};

// The last argument turns parse exceptions off: malformed text gives a discarded value instead.
// Callers go on to value(), which needs a JSON object.
nlohmann::json Parse(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

TEST(CallbackExportsLibraryTest, LogLineCallbacksAndTheUserMessage) {
    RawLogLines& calls = RawLogLines::Sinks()[0];
    RawLogLines& user = RawLogLines::Sinks()[1];
    calls.Clear();
    user.Clear();
    // The library is not started yet, so valid arguments are still answered with 8.
    EXPECT_EQ(ZORV_AddUserMessageToLog("before"), 8u);
    EXPECT_EQ(ZORV_RegisterLoggingHandler(&RawLogLines::OnLine<0>, 5, 8, 16), 8u);

    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    // Watches the started library's own event record, not the two sinks, so it can confirm a line
    // that a sink is meant not to receive.
    const auto WaitFor = [&](const std::string& line) { return library.events.WaitForEventsContaining(line, 1, 60s); };

    // At level Error the callback hears no call line (they are Information).
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&RawLogLines::OnLine<0>, 3, 8, 16), 0u);
    // This call line gives level and filter as number and name, and the user data in decimal; the
    // device registrations further down write theirs in hexadecimal, 16 as 0x10.
    ASSERT_TRUE(WaitFor("ZORV_RegisterLoggingHandler(handlerFn=" + Address(&RawLogLines::OnLine<0>) +
                        ", level=3(ZORV_LogLevel_Error), categoryFilter=0x8(ZORV_LogCategoryFilter_NativeApi), "
                        "userData=16)"));
    ASSERT_EQ(ZORV_AddUserMessageToLog("first"), 0u);
    // Waiting for the message first keeps the emptiness check below from passing merely because no
    // line has been handed out yet.
    ASSERT_TRUE(WaitFor("first"));
    EXPECT_THAT(calls.Lines(), IsEmpty());

    // Registered again at Information it replaces its entry: each call line
    // arrives once, as a JSON item with its user data, on the logging worker.
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&RawLogLines::OnLine<0>, 5, 8, 16), 0u);
    // The second sink uses filter 1 and user data 17 against 8 and 16 for the first, so the
    // message and its call line land in different sinks and each registration's user data can be
    // told apart.
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&RawLogLines::OnLine<1>, 5, 1, 17), 0u);
    // The inner quotes must survive the JSON item: after parsing, the call line reads
    // pLogMessage="say "hi"", with no backslashes.
    ASSERT_EQ(ZORV_AddUserMessageToLog("say \"hi\""), 0u);
    // A null message is refused with 12 but still gets a call line, with NULL unquoted so that it
    // differs from the text "NULL".
    ASSERT_EQ(ZORV_AddUserMessageToLog(nullptr), 12u);
    // The null call was logged last, so once its line is in, the line of the call before it is
    // expected to be there too; the two are then checked in call order.
    ASSERT_TRUE(calls.WaitFor("pLogMessage=NULL", 60s));
    const auto said = calls.Containing("ZORV_AddUserMessageToLog(pLogMessage=");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(Parse(said[0].text).value("message", ""), R"(ZORV_AddUserMessageToLog(pLogMessage="say "hi""))");
    EXPECT_EQ(Parse(said[0].text).value("category", ""), "Native API");
    EXPECT_EQ(said[0].userData, 16u);
    EXPECT_NE(said[0].thread, std::this_thread::get_id());
    EXPECT_EQ(Parse(said[1].text).value("message", ""), "ZORV_AddUserMessageToLog(pLogMessage=NULL)");

    // The message itself is logged in "User", unchanged.
    ASSERT_TRUE(user.WaitFor("hi", 60s));
    // The first line can be taken without searching, because filter 1 is expected to keep call
    // lines out of this sink.
    const auto message = Parse(user.Lines().at(0).text);
    EXPECT_EQ(message.value("message", ""), "say \"hi\"");
    EXPECT_EQ(message.value("category", ""), "User");
    EXPECT_EQ(user.Lines().at(0).userData, 17u);

    EXPECT_EQ(ZORV_RegisterLoggingHandler(nullptr, 5, 8, 16), 12u);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(nullptr), 12u);
    // Removing a function this test never registered still succeeds; only a null one is refused.
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine2), 0u);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&RawLogLines::OnLine<0>), 0u);
    EXPECT_EQ(ZORV_UnregisterLoggingHandler(&RawLogLines::OnLine<1>), 0u);
    // Refused calls are logged as well. A null function appears as 0x0, unlike a null text, which
    // appears as NULL.
    EXPECT_TRUE(WaitFor("ZORV_UnregisterLoggingHandler(handlerFn=0x0)"));
}

// Logging callbacks that call the library for every line they get, each
// with a call that logs its call line: the first logs a message of its own,
// the second asks for the device count. Each records the line once its call
// has returned. Past a thousand lines they call no more, so that callbacks
// fed their own lines come to an end rather than feed themselves for ever.
constexpr char SaidInsideACallback[] = "said inside a logging callback";

template <int Sink>
void CallsTheLibrary(const char* text, unsigned length, unsigned userData) {
    // The count is read and its lock released before the library is called, and the line is
    // recorded only afterwards. Holding the sink's lock across the call would deadlock if the
    // library called back on the same thread.
    if (RawLogLines::Sinks()[Sink].Count() < 1000) {
        if constexpr (Sink == 0) {
            EXPECT_EQ(ZORV_AddUserMessageToLog(SaidInsideACallback), ZORV_ResultCode_Success);
        } else {
            std::uint16_t count = 0;
            EXPECT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
        }
    }
    RawLogLines::OnLine<Sink>(text, length, userData);
}

// The messages of the lines a sink got.
std::vector<std::string> Messages(const RawLogLines& sink) {
    std::vector<std::string> messages;
    for (const auto& line : sink.Lines()) {
        messages.push_back(Parse(line.text).value("message", ""));
    }
    return messages;
}

// The logging interval: 0 (each line written on the thread that logs it) or
// the default (the worker's passes). Given either way: the settings outlive
// a start-up.
class CallingLoggingCallbacksTest : public ::testing::TestWithParam<int> {};

// A logging callback's own calls log lines that go to the log file but to
// no logging callback: one message gives each callback one call, and the
// call that logged it returns.
TEST_P(CallingLoggingCallbacksTest, OneMessageGivesEachCallbackOneCallAndTheirCallsLinesGoToTheFileOnly) {
    RawLogLines& first = RawLogLines::Sinks()[0];
    RawLogLines& second = RawLogLines::Sinks()[1];
    first.Clear();
    second.Clear();
    Testing::StartedLibrary library("", GetParam());
    ASSERT_TRUE(library.IsStarted());
    // Declared after the library and so destroyed before it: the callbacks are removed while the
    // library still runs, also when a failed ASSERT leaves the test early.
    struct Registrations {
        ~Registrations() {
            EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CallsTheLibrary<0>), ZORV_ResultCode_Success);
            EXPECT_EQ(ZORV_UnregisterLoggingHandler(&CallsTheLibrary<1>), ZORV_ResultCode_Success);
        }
    } registrations;
    for (const ZORV_LoggingCallback callback : {&CallsTheLibrary<0>, &CallsTheLibrary<1>}) {
        // Information level and all categories let each callback hear both the message and its
        // call line, and would let it hear the other callback's lines too.
        ASSERT_EQ(ZORV_RegisterLoggingHandler(callback, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All, 0),
                  ZORV_ResultCode_Success);
    }

    ASSERT_EQ(ZORV_AddUserMessageToLog("one message"), ZORV_ResultCode_Success);
    for (const RawLogLines* sink : {&first, &second}) {
        // Matches the raw JSON, including the space after the colon. The call line cannot match,
        // since its message value begins with the function's name.
        ASSERT_TRUE(sink->WaitFor("\"message\": \"one message\"", 60s));
    }
    // Logged after the callbacks' calls for the message logged theirs, so
    // handed over after those would be (at the worker's next pass, when
    // queued).
    ASSERT_EQ(ZORV_AddUserMessageToLog("a later message"), ZORV_ResultCode_Success);
    for (const RawLogLines* sink : {&first, &second}) {
        ASSERT_TRUE(sink->WaitFor("\"message\": \"a later message\"", 60s));
        const std::vector<std::string> messages = Messages(*sink);
        for (const char* message : {"one message", R"(ZORV_AddUserMessageToLog(pLogMessage="one message"))"}) {
            // Compares whole messages, so 0 means that a line was lost and 2 that it was handed
            // over twice.
            EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 1) << message;
        }
    }
    // Neither callback heard its own calls' lines or the other's, nor did
    // the test bed's own callback.
    std::vector<std::string> heard = library.events.Events();
    for (const RawLogLines* sink : {&first, &second}) {
        const std::vector<std::string> messages = Messages(*sink);
        heard.insert(heard.end(), messages.begin(), messages.end());
    }
    const auto fromCallbacks = std::count_if(heard.begin(), heard.end(), [](const std::string& message) {
        // The first text catches two lines, the message logged inside the callback and the call
        // line that quotes it; the function name catches the second callback's call.
        return message.find(SaidInsideACallback) != std::string::npos ||
               message.find("GetDeviceListItemCount") != std::string::npos;
    });
    EXPECT_EQ(fromCallbacks, 0) << "lines of the callbacks' own calls handed to callbacks";

    // Their calls' lines went to the file (written at the worker's next
    // pass, when queued).
    const auto folder = library.home.Path() / "Corvelin" / "QV" / "Logs";
    // Turns the matchers into a plain yes or no, so the loop can ask repeatedly without recording
    // a failure for each early look.
    const auto writtenByEach = [](const std::vector<std::string>& written) {
        return Matches(Contains(SaidInsideACallback))(written) &&
               Matches(Contains(StartsWith("ZORV_GetDeviceListItemCount(")))(written);
    };
    // Reads the folder again every 10 ms until both lines are there or 60 s have passed. With
    // interval 0 the first read may already be enough.
    std::vector<std::string> written = Testing::LogFileMessages(folder);
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;
         !writtenByEach(written) && std::chrono::steady_clock::now() < deadline;
         written = Testing::LogFileMessages(folder)) {
        std::this_thread::sleep_for(10ms);
    }
    // Asserted again after the loop, so that a timeout fails and prints the messages that were
    // found.
    EXPECT_THAT(written, Contains(SaidInsideACallback));
    EXPECT_THAT(written, Contains(StartsWith("ZORV_GetDeviceListItemCount(")));
}

INSTANTIATE_TEST_SUITE_P(Intervals, CallingLoggingCallbacksTest,
                         ::testing::Values(0, std::stoi(Settings::SettingDefaults::Default_Logging_Interval)),
                         [](const ::testing::TestParamInfo<int>& each) {
                             // GoogleTest needs a different name for each parameter, so these two
                             // hold only while the default interval is not 0.
                             return each.param == 0 ? "Immediate" : "DefaultInterval";
                         });

// g_nativeApi over a module finder holding the test device 27000123 on a
// simulated stream, with a scripted controller at 0x50 behind it.
class DeviceCallbackExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The object is global to the process, so a graph left by an earlier test must stop this
        // one before it attaches its own.
        ASSERT_FALSE(g_nativeApi.IsCreated());
        device_ = bed_.MakeDevice();
        // This id is the bracketed prefix expected on each call line of the device.
        device_->SetUniqueId("27000123");
        bed_.Initialize(*device_);
        finder_.Add(DeviceHandle, device_);
        SystemInterfaces interfaces;
        // The interfaces are pointers into this fixture, so the graph must be deleted before log_
        // and finder_ are destroyed.
        interfaces.addTextToLog = &log_;
        interfaces.getCreatedModule = &finder_;
        g_nativeApi.Attach(interfaces, std::make_unique<Utilities::StringUtilities>());
    }

    // The graph goes first because it uses the finder and the log; then the finder's and the
    // fixture's holds on the device are dropped. Some tests have done part of this themselves, so
    // Delete and Remove may run here a second time.
    void TearDown() override {
        g_nativeApi.Delete();
        finder_.Remove(DeviceHandle);
        device_.reset();
    }

    Testing::ScriptedDeviceBed bed_;
    LogCapture log_;
    FakeModuleFinder finder_;
    std::shared_ptr<Testing::TestDevice> device_;
};

TEST_F(DeviceCallbackExportsTest, RegistrationsLogTheFunctionAndUserDataInHexadecimal) {
    struct Case {
        const char* what;
        std::function<std::uint32_t()> call;
        std::uint32_t result;
        std::string line;
    };
    const std::string notification = Address(&CallbackRecorder::OnNotification);
    const std::string packet = Address(&CallbackRecorder::OnPacket);
    const std::string transceived = Address(&CallbackRecorder::OnPacketsTransceived);
    // The rows run in this order on one fixture: three registrations, their removals, then the
    // refused calls. Null functions give 12 and an unknown handle 11, with empty brackets because
    // there is no device to name.
    const Case cases[] = {
        {"notification",
         [] { return ZORV_RegisterNotificationHandler(DeviceHandle, &CallbackRecorder::OnNotification, 16); }, 0,
         "[27000123] ZORV_RegisterNotificationHandler(hDevice=0x1A2B, handlerFn=" + notification + ", userData=0x10)"},
        {"packet", [] { return ZORV_RegisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket, 255); }, 0,
         "[27000123] ZORV_RegisterPacketHandler(hDevice=0x1A2B, handlerFn=" + packet + ", userData=0xFF)"},
        {"transceived",
         [] {
             return ZORV_RegisterPacketsTransceivedHandler(DeviceHandle, &CallbackRecorder::OnPacketsTransceived, 0);
         },
         0,
         "[27000123] ZORV_RegisterPacketsTransceivedHandler(hDevice=0x1A2B, handlerFn=" + transceived +
             ", userData=0x0)"},
        {"notification removed",
         [] { return ZORV_UnregisterNotificationHandler(DeviceHandle, &CallbackRecorder::OnNotification); }, 0,
         "[27000123] ZORV_UnregisterNotificationHandler(hDevice=0x1A2B, handlerFn=" + notification + ")"},
        {"packet removed twice",
         [] {
             // Adding the two results gives 0 when both calls return 0, so the second removal,
             // which finds nothing registered, must succeed too.
             return ZORV_UnregisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket) +
                    ZORV_UnregisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket);
         },
         0, "[27000123] ZORV_UnregisterPacketHandler(hDevice=0x1A2B, handlerFn=" + packet + ")"},
        {"transceived removed",
         [] { return ZORV_UnregisterPacketsTransceivedHandler(DeviceHandle, &CallbackRecorder::OnPacketsTransceived); },
         0, "[27000123] ZORV_UnregisterPacketsTransceivedHandler(hDevice=0x1A2B, handlerFn=" + transceived + ")"},
        {"NULL notification", [] { return ZORV_RegisterNotificationHandler(DeviceHandle, nullptr, 1); }, 12,
         "[27000123] ZORV_RegisterNotificationHandler(hDevice=0x1A2B, handlerFn=0x0, userData=0x1)"},
        {"NULL packet", [] { return ZORV_UnregisterPacketHandler(DeviceHandle, nullptr); }, 12,
         "[27000123] ZORV_UnregisterPacketHandler(hDevice=0x1A2B, handlerFn=0x0)"},
        {"NULL transceived", [] { return ZORV_RegisterPacketsTransceivedHandler(DeviceHandle, nullptr, 1); }, 12,
         "[27000123] ZORV_RegisterPacketsTransceivedHandler(hDevice=0x1A2B, handlerFn=0x0, userData=0x1)"},
        {"unknown handle", [] { return ZORV_RegisterPacketHandler(0x99, &CallbackRecorder::OnPacket, 1); }, 11,
         "[] ZORV_RegisterPacketHandler(hDevice=0x99, handlerFn=" + packet + ", userData=0x1)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Emptied for each row, so that an earlier row's line cannot pass for this one's.
        log_.Clear();
        EXPECT_EQ(row.call(), row.result);
        EXPECT_EQ(log_.Texts().back(), row.line);
    }
}

TEST_F(DeviceCallbackExportsTest, WrittenPacketGoesOutAsGivenAndItsReplyReachesEveryCallback) {
    CallbackRecorder recorder;
    ASSERT_EQ(ZORV_RegisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket, recorder.UserData()), 0u);
    ASSERT_EQ(ZORV_RegisterPacketsTransceivedHandler(DeviceHandle, &CallbackRecorder::OnPacketsTransceived,
                                                     recorder.UserData()),
              0u);
    ASSERT_EQ(ZORV_RegisterNotificationHandler(DeviceHandle, &CallbackRecorder::OnNotification, recorder.UserData()),
              0u);
    const Bytes reply = Testing::HardwareInfoReply(0x50, {27000123, "TDC001"});
    ASSERT_EQ(reply.size(), 90u);
    // Scripted before the write, since the controller must know the request when it arrives; the
    // bytes are those of the request array below.
    bed_.controller.Expect("05 00 00 00 50 01").Reply(reply);

    const unsigned char request[] = {0x05, 0x00, 0x00, 0x00, 0x50, 0x01};
    EXPECT_EQ(ZORV_WritePacket(DeviceHandle, request, 6), 0u);
    // The buffer is logged as its address and not its contents, and the count in decimal.
    EXPECT_EQ(log_.Texts().back(),
              "[27000123] ZORV_WritePacket(hDevice=0x1A2B, pBuffer=" + Address(request) + ", count=6)");
    ASSERT_TRUE(bed_.controller.WaitForExpectations(60s)) << bed_.controller.Describe();
    // The packet handler gets received packets only: one here, although the request passed through
    // the same device.
    EXPECT_THAT(recorder.Packets(), ElementsAre(reply));
    const auto transceived = recorder.TransceivedPackets();
    // One sent and one received packet, in that order: this handler sees both directions.
    ASSERT_EQ(transceived.size(), 2u);
    EXPECT_EQ(transceived[0].direction, ZORV_PacketDirection_Sent);
    EXPECT_EQ(transceived[0].packet,
              Bytes(reinterpret_cast<const std::byte*>(request), reinterpret_cast<const std::byte*>(request) + 6));
    EXPECT_EQ(transceived[1].direction, ZORV_PacketDirection_Received);
    EXPECT_EQ(transceived[1].packet, reply);
    EXPECT_EQ(recorder.NotificationCount(ZORV_NotificationId_HardwareInfoChanged), 1u);

    // NULL writes nothing; a count of 0 is the stream's to answer (it writes
    // nothing and succeeds).
    const std::size_t written = bed_.journal->Written().size();
    EXPECT_EQ(ZORV_WritePacket(DeviceHandle, nullptr, 6), 12u);
    EXPECT_EQ(log_.Texts().back(), "[27000123] ZORV_WritePacket(hDevice=0x1A2B, pBuffer=NULL, count=6)");
    EXPECT_EQ(bed_.journal->Written().size(), written);
    EXPECT_EQ(ZORV_WritePacket(DeviceHandle, request, 0), 0u);
    EXPECT_EQ(bed_.journal->Written().size(), written);
    EXPECT_EQ(bed_.controller.Requests().size(), 1u);
}

// A callback that removes itself while it is being called.
std::uint32_t g_selfRemovingCalls = 0;
void RemoveSelf(const unsigned char* /*packet*/, unsigned /*length*/, unsigned /*userData*/) {
    ++g_selfRemovingCalls;
    // Runs inside the very call it ends, so the unregistration must return without waiting for
    // that call to finish.
    EXPECT_EQ(ZORV_UnregisterPacketHandler(DeviceHandle, &RemoveSelf), 0u);
}

TEST_F(DeviceCallbackExportsTest, CallbacksMayRemoveThemselvesAndEndWithTheirDevice) {
    CallbackRecorder recorder;
    // A global keeps its value between runs in one process, so it is reset here.
    g_selfRemovingCalls = 0;
    // Registered ahead of the recorder, so that a removal in the middle of a delivery must not
    // cost the next handler its packet.
    ASSERT_EQ(ZORV_RegisterPacketHandler(DeviceHandle, &RemoveSelf, 0), 0u);
    ASSERT_EQ(ZORV_RegisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket, recorder.UserData()), 0u);
    const Bytes reply = Testing::HardwareInfoReply(0x50, {27000123, "TDC001"});
    const std::string hex = Testing::ToHex(reply);
    // Two deliveries of one packet: the self-removing handler counts 1, as it is gone by the
    // second, and the recorder counts 2.
    bed_.Deliver(hex.c_str());
    bed_.Deliver(hex.c_str());
    EXPECT_EQ(g_selfRemovingCalls, 1u);
    EXPECT_EQ(recorder.Packets().size(), 2u);

    // Closed (the finder's hold dropped, the device gone): nothing more.
    finder_.Remove(DeviceHandle);
    device_.reset();
    // The stream still delivers, but with the device gone the recorder must stay at 2 packets.
    bed_.Deliver(hex.c_str());
    EXPECT_EQ(recorder.Packets().size(), 2u);
}

// Before start-up and after shutdown the callback exports give 8 and log
// nothing.
TEST_F(DeviceCallbackExportsTest, WithoutAnObjectGraphEveryCallGives8) {
    // Undoes the attachment made in SetUp. The finder still holds the device, so an answer of 8
    // comes from the absent graph and not from an unknown handle.
    g_nativeApi.Delete();
    const unsigned char request[] = {0x05, 0x00, 0x00, 0x00, 0x50, 0x01};
    // The arguments are ones that a running library could accept, with no null among them, so 8
    // cannot be confused with the 12 given for null.
    const std::vector<std::function<std::uint32_t()>> calls = {
        [] { return ZORV_AddUserMessageToLog("text"); },
        [] { return ZORV_RegisterLoggingHandler(&CallbackRecorder::OnLogLine, 5, 8, 0); },
        [] { return ZORV_UnregisterLoggingHandler(&CallbackRecorder::OnLogLine); },
        [] { return ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, 0); },
        [] { return ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange); },
        [] { return ZORV_RegisterNotificationHandler(DeviceHandle, &CallbackRecorder::OnNotification, 0); },
        [] { return ZORV_UnregisterNotificationHandler(DeviceHandle, &CallbackRecorder::OnNotification); },
        [] { return ZORV_RegisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket, 0); },
        [] { return ZORV_UnregisterPacketHandler(DeviceHandle, &CallbackRecorder::OnPacket); },
        [] { return ZORV_RegisterPacketsTransceivedHandler(DeviceHandle, &CallbackRecorder::OnPacketsTransceived, 0); },
        [] { return ZORV_UnregisterPacketsTransceivedHandler(DeviceHandle, &CallbackRecorder::OnPacketsTransceived); },
        [&] { return ZORV_WritePacket(DeviceHandle, request, 6); },
    };
    for (std::size_t index = 0; index < calls.size(); ++index) {
        EXPECT_EQ(calls[index](), 8u) << "call " << index;
    }
    // The log was not cleared beforehand, so this also requires that attaching and deleting the
    // graph logged nothing.
    EXPECT_THAT(log_.Texts(), IsEmpty());
    // The write among the calls must not have reached the controller.
    EXPECT_EQ(bed_.controller.Requests().size(), 0u);
}

}  // namespace
}  // namespace Corvelin::MotionControl
