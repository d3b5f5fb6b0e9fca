/*
 * Checks the exported calls that open, close, describe, list and discover devices: the result
 * code, the log line and what is passed on. In the first fixture the global g_nativeApi is
 * attached to fakes, and tables of calls run through Check, which compares all three for each row.
 * In the second the whole library is started against a scripted controller on loopback, so
 * discovery, list records and callbacks run on the library's own threads. The first fixture needs
 * g_nativeApi not to exist yet and deletes it afterwards, so no test may leave it created.
 */
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/nativeapi.h"
#include "zorv_qv_native.h"
#include "support/callbackrecorder.h"
#include "support/fakemodulefinder.h"
#include "support/fakesystemcalls.h"
#include "support/hardwareinforeply.h"
#include "support/logcapture.h"
#include "support/scriptedcontroller.h"
#include "support/startedlibrary.h"
#include "support/testdevice.h"
#include "support/wirelinks.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;
using Testing::CallbackRecorder;
using Testing::FakeModuleFinder;
using Testing::FakeSystemCalls;
using Testing::LogCapture;
using Testing::TestDevice;
using Testing::TestDeviceOptions;
using Testing::TestSubchannel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Log lines show this handle as 0x1A2B, while the fake system calls record it in decimal as 6699.
constexpr std::uint32_t ExportedDevice = 0x1A2B;
constexpr std::uint32_t ExportedChannel = 0x1A2C;

// Uses the library's own formatter, so the expected text matches the log whatever address the
// variable has in this run.
std::string Address(const void* pointer) { return NativeApi::Hexadecimal(reinterpret_cast<std::uintptr_t>(pointer)); }

// One export call with the line it must log and the result it must give.
struct CallCase {
    // Names the row in the failure trace.
    const char* what;
    // Held back as a function so that Check can clear the log and the recorded calls first;
    // captured variables are therefore set when the row runs, not when the table is built.
    std::function<std::uint32_t()> call;
    // Compared as a bare number, which pins the values a C caller sees: 0 success, 11 an invalid
    // handle, 12 an invalid argument.
    std::uint32_t result;
    std::string line;
    // An empty list demands that the call was turned down, or answered, without reaching the
    // system fakes.
    std::vector<std::string> systemCalls;
};

// The library's own g_nativeApi over doubles: a module finder holding the
// test device 27000123 and one of its channels (logical channel 2), fakes for
// open, close, channels and the Ethernet scan, and a log capture.
class DeviceExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The graph is global to the process; one left over from elsewhere would make these checks
        // run against the wrong doubles.
        ASSERT_FALSE(g_nativeApi.IsCreated());
        TestDeviceOptions options;
        options.deviceInfo = std::make_shared<ZORV_DeviceInfo>();
        // Zeroed first, so that unset fields are defined; the information test later compares the
        // record byte by byte.
        std::memset(options.deviceInfo.get(), 0, sizeof(ZORV_DeviceInfo));
        options.deviceInfo->deviceType = 8;
        std::strcpy(options.deviceInfo->device, "27000123");
        std::strcpy(options.deviceInfo->description, "Test Controller");
        channel_ = std::make_shared<TestSubchannel>(std::make_shared<Testing::ActivityJournal>(), "axis");
        options.subchannels = {channel_};
        device_ = std::make_shared<TestDevice>(options);
        // Its frame numbered it 1; this test wants logical channel 2.
        channel_->SetRemoteChannel(std::byte{0x02});
        // This id becomes the prefix [27000123] in the log. The channel gets none, so calls on its
        // handle are logged with [].
        device_->SetUniqueId("27000123");
        finder_.Add(ExportedDevice, device_);
        finder_.Add(ExportedChannel, channel_);
        // A close drops the handle, as the system manager's does; an unknown
        // handle gives 11.
        system_.onClose = [this](std::uint32_t handle) {
            std::shared_ptr<Devices::IQelModule> module;
            if (finder_.GetCreatedModule(handle, module) != ResultCode::Success) {
                return ResultCode::InvalidHandle;
            }
            finder_.Remove(handle);
            return ResultCode::Success;
        };

        // One fake stands behind four of the interfaces, so its record keeps their calls in a
        // single order. The graph is given plain addresses of fixture members, which must outlive
        // it; TearDown deletes it before they go.
        SystemInterfaces interfaces;
        interfaces.addTextToLog = &log_;
        interfaces.getCreatedModule = &finder_;
        interfaces.open = &system_;
        interfaces.close = &system_;
        interfaces.getSubchannel = &system_;
        interfaces.ethernetDiscovery = &system_;
        g_nativeApi.Attach(interfaces, std::make_unique<Utilities::StringUtilities>());
    }

    // Also runs after the test that has already deleted the graph itself, so a second Delete has
    // to be harmless.
    void TearDown() override { g_nativeApi.Delete(); }

    // Runs the rows in order against the same doubles, so a row sees what earlier rows changed,
    // such as a handle already closed. The log and the calls are cleared for each row, and the
    // call must then leave exactly one log line, even when it fails.
    void Check(const std::vector<CallCase>& cases) {
        for (const auto& row : cases) {
            SCOPED_TRACE(row.what);
            log_.Clear();
            system_.ClearCalls();
            EXPECT_EQ(row.call(), row.result);
            EXPECT_THAT(log_.Texts(), ElementsAre(row.line));
            EXPECT_EQ(system_.Calls(), row.systemCalls);
        }
    }

    LogCapture log_;
    FakeModuleFinder finder_;
    FakeSystemCalls system_;
    std::shared_ptr<TestSubchannel> channel_;
    std::shared_ptr<TestDevice> device_;
};

TEST_F(DeviceExportsTest, OpenLogsItsArgumentsAndHandsBackTheHandleOrZero) {
    std::uint32_t handle = 0x55;
    const std::string at = Address(&handle);
    // The mode 0x3F0004 is logged in hex and reaches the open as 4128772, the same number in
    // decimal. A NULL device id is logged as an empty text but a NULL transport as NULL, and both
    // are passed on as empty strings. Without a handle pointer the open is not tried at all.
    Check({
        {"open", [&] { return ZORV_Open("27000123", "127.0.0.1:5000", 0x3F0004, &handle); }, 0,
         "ZORV_Open(pDevice=\"27000123\", pTransport=\"127.0.0.1:5000\", "
         "operatingModes=0x3F0004(ZORV_OperatingMode_Expert), pDeviceHandle=" + at + ")",
         {"Open(27000123, 127.0.0.1:5000, 4128772)"}},
        {"NULL texts are the empty id and transport", [&] { return ZORV_Open(nullptr, nullptr, 0x3F0004, &handle); },
         0,
         "ZORV_Open(pDevice=\"\", pTransport=NULL, operatingModes=0x3F0004(ZORV_OperatingMode_Expert), "
         "pDeviceHandle=" + at + ")",
         {"Open(, , 4128772)"}},
        {"NULL handle pointer", [&] { return ZORV_Open("27000123", "t", 0x3F0004, nullptr); }, 12,
         "ZORV_Open(pDevice=\"27000123\", pTransport=\"t\", operatingModes=0x3F0004(ZORV_OperatingMode_Expert), "
         "pDeviceHandle=0x0)",
         {}},
    });
    // The value the fake open hands out; it replaced the 0x55 set at the start.
    EXPECT_EQ(handle, 0x77u);

    system_.openResult = ResultCode::DeviceNotFound;
    EXPECT_EQ(ZORV_Open("27000124", "", 0x3F0004, &handle), 2u);
    // A failed open writes 0 over the old 0x77, so a caller cannot go on with the handle of an
    // earlier open.
    EXPECT_EQ(handle, 0u);
}

TEST_F(DeviceExportsTest, CloseNamesTheDeviceBeforeItClosesAndAnUnknownHandleAfterwards) {
    // The same call twice. The first line carries the device id, which must be looked up before
    // the close drops the handle; the second finds no device, logs [] and gives 11, though the
    // close is still passed on.
    Check({
        {"close", [] { return ZORV_Close(ExportedDevice); }, 0, "[27000123] ZORV_Close(hDevice=0x1A2B)",
         {"Close(6699)"}},
        {"again", [] { return ZORV_Close(ExportedDevice); }, 11, "[] ZORV_Close(hDevice=0x1A2B)", {"Close(6699)"}},
    });
}

TEST_F(DeviceExportsTest, ChannelsDetailsAndInformationRecords) {
    std::uint32_t channel = 0;
    ZORV_DeviceDetail detail;
    // Filled with 0xAA so that the zero scale type and unit checked below must have been written
    // by the call.
    std::memset(&detail, 0xAA, sizeof(detail));
    ZORV_DeviceDetail untouched;
    // Handed only to the detail calls that must fail; its 0x5C filling shows whether they wrote
    // anything.
    std::memset(&untouched, 0x5C, sizeof(untouched));
    ZORV_DeviceInfo info;
    const std::string detailAt = Address(&detail);
    const std::string untouchedAt = Address(&untouched);
    // The failures stay apart: 12 for a NULL pointer, an unknown detail name or a channel the
    // device lacks, 10 for a channel detail asked of a plain device, 1 for information asked of a
    // channel, 11 for an unknown handle. Channel 200 is refused only after the system was asked, a
    // NULL pointer before that. The detail name is matched without regard to case.
    Check({
        {"channel", [&] { return ZORV_GetChannel(ExportedDevice, 1, &channel); }, 0,
         "[27000123] ZORV_GetChannel(hDevice=0x1A2B, channelNumber=1)", {"GetSubchannel(6699, 1)"}},
        {"channel the device lacks", [&] { return ZORV_GetChannel(ExportedDevice, 200, &channel); }, 12,
         "[27000123] ZORV_GetChannel(hDevice=0x1A2B, channelNumber=200)", {"GetSubchannel(6699, 200)"}},
        {"channel, NULL pointer", [&] { return ZORV_GetChannel(ExportedDevice, 1, nullptr); }, 12,
         "[27000123] ZORV_GetChannel(hDevice=0x1A2B, channelNumber=1)", {}},
        {"detail in upper case", [&] { return ZORV_GetDeviceDetail(ExportedChannel, "LOGICALCHANNEL", &detail); }, 0,
         "[] ZORV_GetDeviceDetail(hDevice=0x1A2C, pDetailName=\"LOGICALCHANNEL\", pDestination=" + detailAt + ")",
         {}},
        {"other detail", [&] { return ZORV_GetDeviceDetail(ExportedChannel, "serial", &untouched); }, 12,
         "[] ZORV_GetDeviceDetail(hDevice=0x1A2C, pDetailName=\"serial\", pDestination=" + untouchedAt + ")", {}},
        {"detail of a device that is no channel",
         [&] { return ZORV_GetDeviceDetail(ExportedDevice, "logicalChannel", &untouched); }, 10,
         "[27000123] ZORV_GetDeviceDetail(hDevice=0x1A2B, pDetailName=\"logicalChannel\", pDestination=" +
             untouchedAt + ")",
         {}},
        {"detail, NULL name", [&] { return ZORV_GetDeviceDetail(ExportedChannel, nullptr, &detail); }, 12,
         "[] ZORV_GetDeviceDetail(hDevice=0x1A2C, pDetailName=NULL, pDestination=" + detailAt + ")", {}},
        {"detail, NULL record", [&] { return ZORV_GetDeviceDetail(ExportedChannel, "logicalChannel", nullptr); }, 12,
         "[] ZORV_GetDeviceDetail(hDevice=0x1A2C, pDetailName=\"logicalChannel\", pDestination=NULL)", {}},
        {"information", [&] { return ZORV_GetDeviceInfo(ExportedDevice, &info); }, 0,
         "[27000123] ZORV_GetDeviceInfo(hDevice=0x1A2B)", {}},
        {"information, NULL record", [&] { return ZORV_GetDeviceInfo(ExportedDevice, nullptr); }, 12,
         "[27000123] ZORV_GetDeviceInfo(hDevice=0x1A2B)", {}},
        {"information of a channel", [&] { return ZORV_GetDeviceInfo(ExportedChannel, &info); }, 1,
         "[] ZORV_GetDeviceInfo(hDevice=0x1A2C)", {}},
        {"information, closed handle", [&] { return ZORV_GetDeviceInfo(0x99, &info); }, 11,
         "[] ZORV_GetDeviceInfo(hDevice=0x99)", {}},
    });
    // From the first row. The failing request for channel 200 used the same variable and left it
    // alone, unlike a failed open, which sets its handle to 0.
    EXPECT_EQ(channel, 0x78u);

    EXPECT_EQ(+detail.valueType, ZORV_ValueType_Integer);
    // Copied into a local first, so the macro binds its reference to an aligned variable and not
    // to the record's field.
    const std::int64_t channelNumber = detail.value.integerValue;
    // The channel number set in SetUp, not the 1 the device gave the channel when it was built.
    EXPECT_EQ(channelNumber, 2);
    EXPECT_EQ(+detail.scaleType, 0);
    EXPECT_EQ(+detail.unit, 0);
    EXPECT_STREQ(detail.name, "logicalChannel");
    EXPECT_STREQ(detail.displayName, "Logical Channel");
    // Compares every byte of the record, so a partial write by any of the failing calls would be
    // noticed.
    const std::vector<unsigned char> stillUntouched(sizeof(untouched), 0x5C);
    EXPECT_EQ(std::memcmp(&untouched, stillUntouched.data(), sizeof(untouched)), 0);

    // The rows for a channel and for a closed handle were given the same record after it was
    // filled, so this also shows that they did not change it.
    EXPECT_EQ(std::memcmp(&info, device_->GetDeviceInfo().get(), sizeof(info)), 0);
}

TEST_F(DeviceExportsTest, EthernetScanChecksEachPointerUnderItsOwnKey) {
    ZORV_DeviceInfo found[2];
    std::uint16_t count = 7;
    const std::string foundAt = Address(found);
    const std::string countAt = Address(&count);
    // Builds the expected line from the four arguments that vary. The callers add the quotes
    // themselves, because a NULL is logged without them.
    const auto line = [](const std::string& host1, const std::string& host2, const std::string& array,
                         const std::string& number) {
        return "ZORV_DiscoverEthernetDeviceInfo(pHost1=" + host1 + ", pHost2=" + host2 +
               ", portNumber=40303, openTimeoutMicroseconds=250000, pDeviceInfoArray=" + array +
               ", deviceInfoArrayLength=2, pNumberOfItemsDiscovered=" + number + ")";
    };
    // Each row after the first replaces a single pointer with NULL. The call is still logged in
    // full, but gives 12 and starts no scan.
    Check({
        {"scan",
         [&] { return ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.9", 40303, 250000, found, 2, &count); },
         0, line("\"127.0.0.1\"", "\"127.0.0.9\"", foundAt, countAt),
         {"DiscoverEthernetDeviceInfo(127.0.0.1, 127.0.0.9, 40303, 250000, 2)"}},
        {"NULL first host",
         [&] { return ZORV_DiscoverEthernetDeviceInfo(nullptr, "127.0.0.9", 40303, 250000, found, 2, &count); }, 12,
         line("NULL", "\"127.0.0.9\"", foundAt, countAt), {}},
        {"NULL last host",
         [&] { return ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", nullptr, 40303, 250000, found, 2, &count); }, 12,
         line("\"127.0.0.1\"", "NULL", foundAt, countAt), {}},
        {"NULL array",
         [&] { return ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.9", 40303, 250000, nullptr, 2, &count); },
         12, line("\"127.0.0.1\"", "\"127.0.0.9\"", "NULL", countAt), {}},
        {"NULL count",
         [&] { return ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.9", 40303, 250000, found, 2, nullptr); },
         12, line("\"127.0.0.1\"", "\"127.0.0.9\"", foundAt, "NULL"), {}},
    });
    // Began as 7, so a 0 shows that the count was written.
    EXPECT_EQ(count, 0u);
}

// Before start-up (and after shutdown) nothing is asked and nothing logged:
// every call gives 8, and the open leaves the handle 0.
TEST_F(DeviceExportsTest, WithoutAnObjectGraphEveryCallGives8AndLogsNothing) {
    // Removes the graph that SetUp attached; the doubles live on, so the last two checks can show
    // that nothing reached them.
    g_nativeApi.Delete();
    std::uint32_t handle = 0x55;
    std::uint16_t count = 0;
    ZORV_DeviceInfo info;
    ZORV_DeviceDetail detail;
    const std::vector<std::function<std::uint32_t()>> calls = {
        [&] { return ZORV_Open("27000123", "", 0x3F0004, &handle); },
        [&] { return ZORV_Close(ExportedDevice); },
        [&] { return ZORV_GetChannel(ExportedDevice, 1, &handle); },
        [&] { return ZORV_GetDeviceDetail(ExportedChannel, "logicalChannel", &detail); },
        [&] { return ZORV_GetDeviceInfo(ExportedDevice, &info); },
        [&] { return ZORV_GetDeviceListItemCount(&count); },
        [&] { return ZORV_GetDeviceListItems(0, 1, &info, &count); },
        [&] { return ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.1", 1, 1, &info, 1, &count); },
    };
    // EXPECT rather than ASSERT, so one wrong answer does not hide the others; the index tells
    // which call it was.
    for (std::size_t index = 0; index < calls.size(); ++index) {
        EXPECT_EQ(calls[index](), 8u) << "call " << index;
    }
    // The open runs first and clears the 0x55; the later channel request shares the variable and
    // must leave it at 0.
    EXPECT_EQ(handle, 0u);
    EXPECT_THAT(log_.Texts(), IsEmpty());
    EXPECT_THAT(system_.Calls(), IsEmpty());
}

// The started library with a scripted servo controller (27000123) answering
// discovery on 127.0.0.1, named in "deviceDiscovery.connections".
class DeviceListExportsTest : public ::testing::Test {
protected:
    // The answer to the probe is scripted before any test starts the library, so the first
    // discovery already finds a controller that replies.
    DeviceListExportsTest() { Testing::AnswerTheProbe(servo, {27000123, "TDC001"}); }

    // Declared before the controller, which is built on it.
    Testing::LoopbackLink link;
    Testing::ScriptedController servo{link, 0x50};
};

TEST_F(DeviceListExportsTest, ListsTheControllerFoundOnTheConfiguredConnection) {
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());

    std::uint16_t count = 0;
    // The count runs the discovery, so it comes before the records are fetched.
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), 0u);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(ZORV_GetDeviceListItemCount(nullptr), 12u);

    ZORV_DeviceInfo records[2];
    // The filling marks what the call did not write; room is given for two records although one
    // device is listed.
    std::memset(records, 0xEE, sizeof(records));
    std::uint16_t copied = 0;
    ASSERT_EQ(ZORV_GetDeviceListItems(0, 2, records, &copied), 0u);
    ASSERT_EQ(copied, 1u);
    // A local copy, again to keep the macro from binding a reference to a field of the record.
    const ZORV_DeviceType deviceType = records[0].deviceType;
    EXPECT_EQ(deviceType, 8u);
    EXPECT_STREQ(records[0].device, "27000123");
    EXPECT_STREQ(records[0].transport, link.Endpoint().c_str());
    EXPECT_STREQ(records[0].description, "Tessel Brushed Controller");
    // 525 bytes apart: the second record is untouched from its first byte.
    const auto* bytes = reinterpret_cast<const unsigned char*>(records);
    // Reads the serial number at its raw offset of 13 bytes, which pins the layout a C caller
    // relies on rather than the one this compiler sees through the field names.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 13), "27000123");
    EXPECT_EQ(bytes[525], 0xEE);

    // A NULL destination is refused even when no items are asked for.
    EXPECT_EQ(ZORV_GetDeviceListItems(0, 0, nullptr, &copied), 12u);
    EXPECT_EQ(ZORV_GetDeviceListItems(0, 1, records, nullptr), 12u);
    EXPECT_TRUE(library.events.WaitForEventsContaining(
        "ZORV_GetDeviceListItems(sourceStartIndex=0, numberOfItems=0, pDestination=NULL, pNumberOfItemsCopied=" +
            Address(&copied) + ")",
        1, 60s));
}

TEST_F(DeviceListExportsTest, ListChangesReachTheWorkerAndARegistrationHearsTheListAtOnce) {
    Testing::StartedLibrary library(link.Endpoint());
    ASSERT_TRUE(library.IsStarted());
    // Two recorders with two different callback functions: a handler is taken off by its function
    // pointer alone, so sharing one would leave the registrations indistinguishable.
    CallbackRecorder early;
    CallbackRecorder late;

    // Nothing is listed yet: the first callback hears the device when the
    // count's discovery adds it, on the notification worker.
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange, early.UserData()), 0u);
    std::uint16_t count = 0;
    ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), 0u);
    // The callback comes from another thread, so it has to be waited for, and only then may the
    // first entry be read.
    ASSERT_TRUE(early.WaitForDeviceListChanges(1, 60s));
    EXPECT_EQ(+early.DeviceListChanges()[0].change, ZORV_DeviceListChange_DeviceAdded);
    EXPECT_EQ(early.DeviceListChanges()[0].device, "27000123");
    EXPECT_NE(early.DeviceListChanges()[0].thread, std::this_thread::get_id());

    // The second hears the listed device before its registration returns.
    ASSERT_EQ(ZORV_RegisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2, late.UserData()), 0u);
    // Checked without a wait on purpose: the call must have been made already, on the registering
    // thread, as the thread id below confirms.
    ASSERT_EQ(late.DeviceListChanges().size(), 1u);
    EXPECT_EQ(+late.DeviceListChanges()[0].change, ZORV_DeviceListChange_DeviceAdded);
    EXPECT_EQ(late.DeviceListChanges()[0].device, "27000123");
    EXPECT_EQ(late.DeviceListChanges()[0].thread, std::this_thread::get_id());

    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange), 0u);
    // Taking off a handler that is no longer registered succeeds as well.
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange), 0u);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(&CallbackRecorder::OnDeviceListChange2), 0u);
    // The user data 16 appears as 0x10 in the log line awaited below; a refused registration is
    // logged like any other.
    EXPECT_EQ(ZORV_RegisterDeviceListChangeHandler(nullptr, 16), 12u);
    EXPECT_EQ(ZORV_UnregisterDeviceListChangeHandler(nullptr), 12u);
    EXPECT_TRUE(library.events.WaitForEventsContaining(
        "ZORV_RegisterDeviceListChangeHandler(handlerFn=0x0, userData=0x10)", 1, 60s));
    // Both calls for this callback are logged, the one that removed it and the one that found
    // nothing, hence the count of 2.
    EXPECT_TRUE(library.events.WaitForEventsContaining(
        "ZORV_UnregisterDeviceListChangeHandler(handlerFn=" +
            Address(reinterpret_cast<const void*>(&CallbackRecorder::OnDeviceListChange)) + ")",
        2, 60s));
}

}  // namespace
}  // namespace Corvelin::MotionControl
