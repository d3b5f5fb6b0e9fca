/*
 * Runs the C exports for settings, status items, firmware, unit conversion and related commands
 * against a device with a scripted wire. Most calls are written as rows that give the call, the
 * packets it must send, its return code and the exact call line it must log, and the bed checks
 * all of these together. SetUp first loads a parameter record with offset 10, so later expected
 * packets are that record with one value changed. Calls that fill caller memory are checked
 * against values planted beforehand, which shows whether a refused call wrote anything. The rows
 * of a test run in order on one device and share their output variables, so moving a row can
 * change what a later check sees.
 */
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/nativeapi.h"
#include "zorv_qv_native.h"
#include "support/deviceexportbed.h"
#include "support/hexbytes.h"
#include "support/settingstext.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl {
namespace {

using Testing::DeviceExportBed;
using Testing::ExportRow;
using Testing::MakeTestParams;
using Testing::TestParams;
using Testing::ToHex;

// The handle as the call line prints it. It has to agree with the handle the bed passes to a row's
// call, or the expected lines no longer match.
const std::string Hs = "hDevice=0x1A2B";

std::string Ln(const std::string& call) { return DeviceExportBed::Line(call); }
std::string ZeroBytes(int count) { return DeviceExportBed::Zeros(count); }
std::string P(const void* pointer) { return DeviceExportBed::Pointer(pointer); }


// The device with its test parameters loaded (offset 10), as a product's
// settings are after connecting.
class SettingsExportsTest : public ::testing::Test {
protected:
    // The reply is scripted before the load is sent, because the load has to find its answer
    // waiting. The load goes through Check like any other row, so a wrong request packet, code or
    // call line already shows here and not in a later test.
    void SetUp() override {
        bed_.wire.controller.Expect(Params().RequestPacket(0x50)).Reply(Params().GetPacket(0x50, Record(10)));
        bed_.Check({"load", [](auto h) { return ZORV_LoadParams(h); }, {ToHex(Params().RequestPacket(0x50))}, 0,
                    Ln("ZORV_LoadParams(" + Hs + ")")});
    }

    Testing::TestParamsDeviceFeature& Params() { return bed_.device->Features().params; }
    // Only the offset and the label vary; the other values are fixed. A set packet carries the
    // whole record, so a change to one setting is expected as this same record with that one value
    // replaced, such as Record(5) after test.offset goes from 10 to 5.
    static TestParams Record(std::int32_t offset, const std::string& label = "abc") {
        return MakeTestParams(1, offset, true, 2.5f, label, 77);
    }

    // Reads the text from the feature directly, without the C interface, which gives the export
    // tests an independent expected value. The false leaves read-only items out, matching the 0
    // passed to the export. EXPECT is used because a fatal ASSERT cannot return from a function
    // that yields a string.
    std::string SettingsText(ZORV_SettingStringFormat format) {
        std::string text;
        EXPECT_EQ(bed_.device->Features().settings.GetSettings(text, format, false), ResultCode::Success);
        return text;
    }

    DeviceExportBed bed_;
};

TEST_F(SettingsExportsTest, SettingRows) {
    ZORV_Setting setting{};
    ZORV_Setting settings[8]{};
    std::uint16_t count = 0;
    const ZORV_Value outOfRange = Testing::Integer(5000);
    const ZORV_Value inRange = Testing::Integer(5);
    std::string value;
    // The call line shows a value as its raw bytes. The check on the size pins the form: 24 bytes
    // of two hex digits with 23 spaces between them make 48 + 23 = 71 characters. The row that
    // sets 5 spells the same form out as 05 and 23 zero bytes.
    NativeApi::GetDisplayText_Value(&outOfRange, value);
    ASSERT_EQ(value.size(), 71u);

    // Each row holds a name, the call, the packets it must send, the return code and the call
    // line. Refused rows list no packet, so a rejected value must not reach the wire. The two
    // successful sets send the full record, first with offset 5 and then with 7, and the reads
    // come before them while the offset is still 10.
    const ExportRow rows[] = {
        {"count", [&](auto h) { return ZORV_GetSettingCount(h, &count); }, {}, 0,
         Ln("ZORV_GetSettingCount(" + Hs + ", pCount=" + P(&count) + ")")},
        {"one", [&](auto h) { return ZORV_GetSetting(h, "test.offset", &setting, 0); }, {}, 0,
         Ln("ZORV_GetSetting(" + Hs + ", pSettingName=\"test.offset\", pDestination=" + P(&setting) +
              ", maxWaitInMilliseconds=ZORV_NoWait(0))")},
        {"unknown name", [&](auto h) { return ZORV_GetSetting(h, "test.nothing", &setting, 0); }, {}, 12,
         Ln("ZORV_GetSetting(" + Hs + ", pSettingName=\"test.nothing\", pDestination=" + P(&setting) +
              ", maxWaitInMilliseconds=ZORV_NoWait(0))")},
        {"null name", [&](auto h) { return ZORV_GetSetting(h, nullptr, &setting, -1); }, {}, 12,
         Ln("ZORV_GetSetting(" + Hs + ", pSettingName=NULL, pDestination=" + P(&setting) +
              ", maxWaitInMilliseconds=ZORV_InfiniteWait(-1))")},
        {"several", [&](auto h) { return ZORV_GetSettings(h, 0, 8, settings, &count); }, {}, 0,
         Ln("ZORV_GetSettings(" + Hs + ", sourceStartIndex=0, numberOfItems=8, pDestination=" + P(settings) +
              ", pNumberOfItemsCopied=" + P(&count) + ")")},
        {"out of range", [&](auto h) { return ZORV_SetSetting(h, "test.offset", &outOfRange); }, {}, 12,
         Ln("ZORV_SetSetting(" + Hs + ", pSettingName=\"test.offset\", pNewValue=" + value + ")")},
        {"null value", [&](auto h) { return ZORV_SetSetting(h, "test.offset", nullptr); }, {}, 12,
         Ln("ZORV_SetSetting(" + Hs + ", pSettingName=\"test.offset\", pNewValue=NULL)")},
        {"set", [&](auto h) { return ZORV_SetSetting(h, "test.offset", &inRange); },
         {ToHex(Params().SetPacket(0x50, Record(5)))}, 0,
         Ln("ZORV_SetSetting(" + Hs + ", pSettingName=\"test.offset\", pNewValue=05" + ZeroBytes(23) + ")")},
        {"from text", [](auto h) { return ZORV_SetSettingsFromString(h, "test.offset=7"); },
         {ToHex(Params().SetPacket(0x50, Record(7)))}, 0,
         Ln("ZORV_SetSettingsFromString(" + Hs + ", pBuffer=\"test.offset=7\")")},
    };
    for (const auto& row : rows) {
        bed_.Check(row);
        // Outputs are checked right after their own row because several rows share the same
        // variables: count is written by two of them, and setting is also passed to the calls with
        // an unknown and a null name.
        if (row.what == "count") {
            EXPECT_EQ(count, 6);
        } else if (row.what == "one") {
            EXPECT_STREQ(setting.name, "test.offset");
            EXPECT_EQ(+setting.value.integerValue, 10);
        } else if (row.what == "several") {
            // There is room for 8 items but the device has 6, so the copied number is 6 and index
            // 5 is the last one filled.
            EXPECT_EQ(count, 6);
            EXPECT_STREQ(settings[5].name, "test.serialNumber");
        }
    }

    // A start index of 6 is just past the last of the six settings. That counts as success with
    // nothing copied, and the 99 shows that the zero was really written.
    count = 99;
    EXPECT_EQ(ZORV_GetSettings(DeviceExportBed::Handle, 6, 8, settings, &count), 0u);
    EXPECT_EQ(count, 0);
}

TEST_F(SettingsExportsTest, TextResultsFollowTheStringBufferConvention) {
    struct Case {
        const char* what;
        // The arguments are the buffer, its length and where to put the result length. Handle,
        // setting name and format are bound inside each lambda, so one sequence of checks serves
        // both exports.
        std::function<std::uint32_t(char*, std::uint32_t, std::uint32_t*)> call;
        std::string expected;
    };
    std::string discreteValues;
    // The expected text comes from the feature itself, so the export is compared with its source
    // and not with a literal that would have to follow the test parameters.
    ASSERT_EQ(bed_.device->Features().settings.GetSettingDiscreteValues("test.mode", discreteValues),
              ResultCode::Success);
    const Case cases[] = {
        {"settings",
         [](char* buffer, std::uint32_t length, std::uint32_t* result) {
             return ZORV_GetSettingsAsString(DeviceExportBed::Handle, buffer, length, result, 1, 0);
         },
         SettingsText(1)},
        {"discrete values",
         [](char* buffer, std::uint32_t length, std::uint32_t* result) {
             return ZORV_GetSettingDiscreteValues(DeviceExportBed::Handle, "test.mode", buffer, length, result);
         },
         discreteValues},
    };
    for (const auto& testCase : cases) {
        const std::string& expected = testCase.expected;
        const auto length = static_cast<std::uint32_t>(expected.size());
        ASSERT_GT(length, 0u) << testCase.what;
        // One byte more than the text, for the terminator, and filled with x so that a write by a
        // refused call would show.
        std::vector<char> buffer(length + 1, 'x');
        std::uint32_t resultLength = 0;

        // With no buffer and length 0 the call is a size query: it succeeds and reports the length
        // without the terminator.
        EXPECT_EQ(testCase.call(nullptr, 0, &resultLength), 0u) << testCase.what;
        EXPECT_EQ(resultLength, length) << testCase.what;

        resultLength = 0;
        // A buffer of exactly the text's length is too short because the terminator needs a byte
        // as well. For a text of 10 characters, 10 is refused with 12 and 11 is accepted. The
        // needed length is still reported, and no part of the text is written.
        EXPECT_EQ(testCase.call(buffer.data(), length, &resultLength), 12u) << testCase.what;
        EXPECT_EQ(resultLength, length) << testCase.what;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(length + 1, 'x')) << testCase.what;

        resultLength = 0;
        EXPECT_EQ(testCase.call(buffer.data(), length + 1, &resultLength), 0u) << testCase.what;
        EXPECT_EQ(resultLength, length) << testCase.what;
        EXPECT_EQ(std::string(buffer.data()), expected) << testCase.what;
        EXPECT_EQ(buffer[length], '\0') << testCase.what;

        // The result length is not optional: a null pointer for it is refused even though the
        // buffer is large enough.
        EXPECT_EQ(testCase.call(buffer.data(), length + 1, nullptr), 12u) << testCase.what;
    }

    // Unlike the short buffer above, a refused format or a null setting name leaves the result
    // length alone, so 1234 has to survive both calls. The call line is still logged for each,
    // with the arguments as they were given.
    std::uint32_t untouched = 1234;
    char buffer[4] = "abc";
    EXPECT_EQ(ZORV_GetSettingsAsString(DeviceExportBed::Handle, buffer, sizeof(buffer), &untouched, 2, 1), 12u);
    EXPECT_EQ(untouched, 1234u);
    EXPECT_EQ(bed_.LastLine(), Ln("ZORV_GetSettingsAsString(" + Hs + ", pBuffer=" + P(buffer) +
                                    ", bufferLength=4, pResultLength=" + P(&untouched) +
                                    ", requiredFormat=2, includeReadOnlyItems=1)"));
    EXPECT_EQ(ZORV_GetSettingDiscreteValues(DeviceExportBed::Handle, nullptr, nullptr, 0, &untouched), 12u);
    EXPECT_EQ(bed_.LastLine(), Ln("ZORV_GetSettingDiscreteValues(" + Hs + ", pSettingName=NULL, pBuffer=NULL, "
                                    "bufferLength=0, pResultLength=" + P(&untouched) + ")"));
    EXPECT_EQ(untouched, 1234u);
}

// A text setting may hold control bytes (a controller's text may): the JSON
// export escapes them, so a strict JSON parser takes it, and importing it
// sends the very bytes again.
TEST_F(SettingsExportsTest, AJsonExportOfControlBytesIsStrictJsonAndImportsBack) {
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the b would become part of it. The text is six bytes: a, 0x01, b, 0x1F, a tab and c.
    const std::string text = "a\x01" "b\x1f\tc";
    const ZORV_Value value = Testing::Text(text);
    ASSERT_EQ(ZORV_SetSetting(DeviceExportBed::Handle, "test.label", &value), 0u);
    ASSERT_EQ(bed_.Take(), std::vector<std::string>{ToHex(Params().SetPacket(0x50, Record(10, text)))});

    const std::string exported = Testing::ExportSettingsText(DeviceExportBed::Handle, ZORV_SettingStringFormat_Json);
    // With exceptions off, a parse error yields a discarded value that is not an object, so the
    // next check fails and prints the exported text.
    const nlohmann::json parsed = nlohmann::json::parse(exported, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(parsed.is_object()) << exported;
    EXPECT_EQ(parsed.value("test.label", std::string()), text) << exported;

    // The label is changed first so that the import has something to restore; otherwise an import
    // that did nothing would still pass the final read. Taking the packets here discards the one
    // for this change, which leaves only the import's packet for the comparison below.
    const ZORV_Value other = Testing::Text("other");
    ASSERT_EQ(ZORV_SetSetting(DeviceExportBed::Handle, "test.label", &other), 0u);
    bed_.Take();
    ASSERT_EQ(ZORV_SetSettingsFromString(DeviceExportBed::Handle, exported.c_str()), 0u);
    EXPECT_EQ(bed_.Take(), std::vector<std::string>{ToHex(Params().SetPacket(0x50, Record(10, text)))});
    ZORV_Setting setting{};
    ASSERT_EQ(ZORV_GetSetting(DeviceExportBed::Handle, "test.label", &setting, 0), 0u);
    EXPECT_EQ(std::string(setting.value.stringValue), text);
}

TEST_F(SettingsExportsTest, StatusRows) {
    ZORV_StatusItem item{};
    ZORV_StatusItem items[30]{};
    std::uint16_t count = 0;
    // The packets start with the message number, low byte first, so 6C 04 is message 0x046C. Mode
    // 3 for status and mode 0 for end-of-move messages are refused with 12 and send nothing. The
    // status request passes a wait of 0 and succeeds although no reply is scripted for it.
    const ExportRow rows[] = {
        {"count", [&](auto h) { return ZORV_GetStatusItemCount(h, &count); }, {}, 0,
         Ln("ZORV_GetStatusItemCount(" + Hs + ", pCount=" + P(&count) + ")")},
        {"position", [&](auto h) { return ZORV_GetStatusItem(h, 51, &item); }, {}, 0,
         Ln("ZORV_GetStatusItem(" + Hs + ", statusItemId=ZORV_StatusItemId_Position(51), pDestination=" + P(&item) +
              ")")},
        {"an item the device lacks", [&](auto h) { return ZORV_GetStatusItem(h, 1, &item); }, {}, 12,
         Ln("ZORV_GetStatusItem(" + Hs + ", statusItemId=ZORV_StatusItemId_ActuatorConnected(1), pDestination=" +
              P(&item) + ")")},
        {"all", [&](auto h) { return ZORV_GetStatusItems(h, 0, 30, items, &count); }, {}, 0,
         Ln("ZORV_GetStatusItems(" + Hs + ", sourceStartIndex=0, numberOfItems=30, pDestination=" + P(items) +
              ", pNumberOfItemsCopied=" + P(&count) + ")")},
        {"bad status mode", [](auto h) { return ZORV_SetStatusMode(h, 3); }, {}, 12,
         Ln("ZORV_SetStatusMode(" + Hs + ", newMode=0x3(ZORV_OperatingMode_ManualStatusPolling))")},
        {"bad end-of-move mode", [](auto h) { return ZORV_SetEndOfMoveMessagesMode(h, 0); }, {}, 12,
         Ln("ZORV_SetEndOfMoveMessagesMode(" + Hs + ", newMode=0x0)")},
        {"end-of-move messages on", [](auto h) { return ZORV_SetEndOfMoveMessagesMode(h, 1); },
         {"6C 04 01 00 50 01"}, 0,
         Ln("ZORV_SetEndOfMoveMessagesMode(" + Hs + ", newMode=0x1(ZORV_EndOfMoveMessagesMode_Enabled))")},
        {"status request", [](auto h) { return ZORV_RequestStatus(h, 0); }, {"90 04 01 00 50 01"}, 0,
         Ln("ZORV_RequestStatus(" + Hs + ", maxWaitInMilliseconds=ZORV_NoWait(0))")},
    };
    for (const auto& row : rows) {
        bed_.Check(row);
    }
    // Two rows write count, and the value seen here is from the later one, which copied the items.
    // The array has room for 30, so 23 is the device's own number and index 22 is the last item
    // filled.
    EXPECT_EQ(count, 23);
    EXPECT_EQ(+items[0].id, 51u);
    EXPECT_EQ(+items[22].id, 56u);
}

TEST_F(SettingsExportsTest, CommandAndFirmwareRows) {
    ZORV_FirmwareVersion device;
    ZORV_FirmwareVersion required;
    // The records are filled with 0xEE so that bytes a call did not write can be told from bytes
    // it set, including to zero.
    std::memset(&device, 0xEE, sizeof(device));
    std::memset(&required, 0xEE, sizeof(required));
    ZORV_RichResponse response;
    std::memset(&response, 0xEE, sizeof(response));
    // A copy of the filled record, compared byte by byte at the end, since the call that finds no
    // response must leave the caller's record as it was.
    const ZORV_RichResponse untouched = response;
    const std::string versions =
        "pDeviceFirmwareVersion=" + P(&device) + ", pRequiredFirmwareVersion=" + P(&required) + ")";
    // The firmware row must come before the one with the null record, because the loop below
    // prepares the device record between them. Persisting is the one packet here with data after
    // its six header bytes: 04 00 gives the four bytes that follow, and the destination 0x50
    // appears as 0xD0, with its top bit set.
    const ExportRow rows[] = {
        {"firmware", [&](auto h) { return ZORV_GetFirmwareVersionInfo(h, &device, &required); }, {}, 0,
         Ln("ZORV_GetFirmwareVersionInfo(" + Hs + ", " + versions)},
        {"firmware without a record", [&](auto h) { return ZORV_GetFirmwareVersionInfo(h, &device, nullptr); }, {},
         12,
         Ln("ZORV_GetFirmwareVersionInfo(" + Hs + ", pDeviceFirmwareVersion=" + P(&device) +
              ", pRequiredFirmwareVersion=NULL)")},
        {"no rich response yet", [&](auto h) { return ZORV_GetRichResponse(h, &response); }, {}, 22,
         Ln("ZORV_GetRichResponse(" + Hs + ", pRichResponse=" + P(&response) + ")")},
        {"disconnect", [](auto h) { return ZORV_Disconnect(h); }, {"02 00 00 00 50 01"}, 0,
         Ln("ZORV_Disconnect(" + Hs + ")")},
        {"persist all", [](auto h) { return ZORV_PersistParams(h, 0); }, {"B9 04 04 00 D0 01 01 00 00 00"}, 0,
         Ln("ZORV_PersistParams(" + Hs + ", parameterGroupId=0)")},
        {"factory defaults", [](auto h) { return ZORV_RestoreFactoryDefaults(h); }, {"F3 04 01 00 50 01"}, 0,
         Ln("ZORV_RestoreFactoryDefaults(" + Hs + ")")},
        {"no flash", [](auto h) { return ZORV_SendNoFlashProgramming(h); }, {"18 00 50 00 50 01"}, 0,
         Ln("ZORV_SendNoFlashProgramming(" + Hs + ")")},
        {"yes flash", [](auto h) { return ZORV_SendYesFlashProgramming(h); }, {"17 00 00 00 50 01"}, 0,
         Ln("ZORV_SendYesFlashProgramming(" + Hs + ")")},
    };
    for (const auto& row : rows) {
        bed_.Check(row);
        if (row.what == "firmware") {
            EXPECT_EQ(ToHex(reinterpret_cast<const std::byte*>(&device), 4), "0A 02 02 00");
            EXPECT_EQ(ToHex(reinterpret_cast<const std::byte*>(&required), 4), "08 02 02 00");
            // Filled again for the next row, which passes this record together with a null one.
            // The check after the loop then shows that the refused call did not fill in the half
            // it could have.
            std::memset(&device, 0xEE, sizeof(device));
        }
    }
    EXPECT_EQ(ToHex(reinterpret_cast<const std::byte*>(&device), 4), "EE EE EE EE");
    EXPECT_EQ(std::memcmp(&response, &untouched, sizeof(response)), 0);
}

TEST_F(SettingsExportsTest, ConversionsWriteTheUnitOnlyOnSuccess) {
    double physical = -1.0;
    std::int64_t counts = -1;
    // A marker that no successful call here is expected to return, used first to show that failed
    // calls leave the unit alone and then that a successful one replaces it.
    ZORV_Unit unit = 0xEEEE;
    const std::string convert = ", pPhysicalValue=" + P(&physical) + ", pUnit=" + P(&unit) + ")";
    // No connected product has been set yet, so there is no converter for distances and both calls
    // give 5.
    const ExportRow withoutStage[] = {
        {"no converter", [&](auto h) { return ZORV_ConvertFromDeviceToPhysical(h, 1, 100, &physical, &unit); }, {}, 5,
         Ln("ZORV_ConvertFromDeviceToPhysical(" + Hs + ", scaleType=0x1(ZORV_ScaleType_Distance), deviceValue=100" +
              convert)},
        {"no preferred unit", [&](auto h) { return ZORV_GetPreferredPhysicalUnit(h, 1, &unit); }, {}, 5,
         Ln("ZORV_GetPreferredPhysicalUnit(" + Hs + ", scaleType=0x1(ZORV_ScaleType_Distance), pUnit=" + P(&unit) +
              ")")},
    };
    for (const auto& row : withoutStage) {
        bed_.Check(row);
    }
    EXPECT_EQ(unit, 0xEEEE);

    // Naming a connected product is what makes conversions available: the same unit request that
    // gave 5 above now succeeds.
    ASSERT_EQ(ZORV_SetConnectedProduct(DeviceExportBed::Handle, "GWAQ3"), 0u);
    EXPECT_EQ(ZORV_GetPreferredPhysicalUnit(DeviceExportBed::Handle, 1, &unit), 0u);
    EXPECT_NE(unit, 0xEEEE);
    const ZORV_Unit millimetres = unit;

    // The application's locale writes a decimal comma; the call line does not.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The result is null, and the locale stays as it was, when this locale is not installed; the
    // row below then still runs, but without a decimal comma in force. The earlier name was copied
    // into a string because a later setlocale call may overwrite the text it returned.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    std::string unitText;
    NativeApi::GetDisplayText_Unit(millimetres, unitText);
    // The value has to appear as 1.500000, with a point and six decimals, whatever the numeric
    // locale is.
    bed_.Check({"to device", [&](auto h) { return ZORV_ConvertFromPhysicalToDevice(h, 1, millimetres, 1.5, &counts); },
                {}, 0,
                Ln("ZORV_ConvertFromPhysicalToDevice(" + Hs + ", scaleType=0x1(ZORV_ScaleType_Distance), unit=" +
                     unitText + ", physicalValue=1.500000, pDeviceValue=" + P(&counts) + ")")});
    // The locale belongs to the whole process, so it is put back before the remaining checks and
    // the tests that run after this one.
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!comma) {
        std::cout << "no locale with a decimal comma here; the line was checked in the C locale\n";
    }
    EXPECT_GT(counts, 0);

    // Both outputs are cleared so that the conversion back has to write them. Counts are whole
    // numbers, so 1.5 may return slightly rounded, hence the tolerance of 0.001.
    unit = 0;
    physical = 0.0;
    EXPECT_EQ(ZORV_ConvertFromDeviceToPhysical(DeviceExportBed::Handle, 1, counts, &physical, &unit), 0u);
    EXPECT_EQ(unit, millimetres);
    EXPECT_NEAR(physical, 1.5, 1e-3);
    EXPECT_EQ(ZORV_ConvertFromPhysicalToDevice(DeviceExportBed::Handle, 1, millimetres, 1.5, nullptr), 12u);
}

TEST_F(SettingsExportsTest, TheSeparatorNeedsNoStartUp) {
    // After this the separator is still returned, but its call leaves no line: the last one is
    // still the load from SetUp.
    g_nativeApi.Delete();
    EXPECT_EQ(ZORV_GetSettingDisplayNamePathSeparator(), '|');
    EXPECT_EQ(bed_.LastLine(), Ln("ZORV_LoadParams(" + Hs + ")"));

    // With only the text log attached, the same call does log its line. It is compared as bare
    // text, without the form that Ln gives the lines of device calls.
    SystemInterfaces interfaces;
    interfaces.addTextToLog = &bed_.calls;
    g_nativeApi.Attach(interfaces, nullptr);
    EXPECT_EQ(ZORV_GetSettingDisplayNamePathSeparator(), '|');
    EXPECT_EQ(bed_.LastLine(), "ZORV_GetSettingDisplayNamePathSeparator()");
}

TEST_F(SettingsExportsTest, OnAnAxisWithoutTheFeaturesEveryExportGives1AndAnUnknownHandle11) {
    // The axis publishes none of these features: each gives 1 after its line,
    // and nothing is written.
    char buffer[8];
    std::uint32_t length = 0;
    std::uint16_t count = 0;
    ZORV_Setting setting{};
    ZORV_StatusItem item{};
    ZORV_FirmwareVersion version{};
    ZORV_RichResponse response{};
    ZORV_ConnectedProductInfo info{};
    ZORV_MoveSyncArray array{};
    ZORV_MoveSyncParams params{};
    ZORV_MoveSyncStartParams start{};
    ZORV_CalibrationState state = 0;
    const ZORV_Value value = Testing::Integer(1);
    double physical = 0;
    std::int64_t counts = 0;
    ZORV_Unit unit = 0;
    // Each entry takes just the handle, so the loop can run it once with the channel's handle and
    // once with 0. The other arguments are mostly plausible ones, so that the code returned tells
    // of the missing feature and not of a bad argument. Move is listed with several move types.
    const std::function<std::uint32_t(std::uint32_t)> calls[] = {
        [&](auto h) { return ZORV_GetSetting(h, "a", &setting, 0); },
        [&](auto h) { return ZORV_GetSettingCount(h, &count); },
        [&](auto h) { return ZORV_GetSettingDiscreteValues(h, "a", buffer, 8, &length); },
        [&](auto h) { return ZORV_GetSettings(h, 0, 1, &setting, &count); },
        [&](auto h) { return ZORV_GetSettingsAsString(h, buffer, 8, &length, 0, 0); },
        [&](auto h) { return ZORV_SetSetting(h, "a", &value); },
        [&](auto h) { return ZORV_SetSettingsFromString(h, "a=1"); },
        [&](auto h) { return ZORV_GetStatusItem(h, 51, &item); },
        [&](auto h) { return ZORV_GetStatusItemCount(h, &count); },
        [&](auto h) { return ZORV_GetStatusItems(h, 0, 1, &item, &count); },
        [&](auto h) { return ZORV_SetStatusMode(h, 0); },
        [&](auto h) { return ZORV_SetEndOfMoveMessagesMode(h, 1); },
        [&](auto h) { return ZORV_RequestStatus(h, 0); },
        [&](auto h) { return ZORV_PersistParams(h, 0); },
        [&](auto h) { return ZORV_RestoreFactoryDefaults(h); },
        [&](auto h) { return ZORV_GetFirmwareVersionInfo(h, &version, &version); },
        [&](auto h) { return ZORV_GetRichResponse(h, &response); },
        [&](auto h) { return ZORV_Disconnect(h); },
        [&](auto h) { return ZORV_SendNoFlashProgramming(h); },
        [&](auto h) { return ZORV_SendYesFlashProgramming(h); },
        [&](auto h) { return ZORV_ConvertFromDeviceToPhysical(h, 1, 1, &physical, &unit); },
        [&](auto h) { return ZORV_ConvertFromPhysicalToDevice(h, 1, 1, 1.0, &counts); },
        [&](auto h) { return ZORV_GetPreferredPhysicalUnit(h, 1, &unit); },
        [&](auto h) { return ZORV_Home(h, 0); },
        [&](auto h) { return ZORV_Move(h, 0, 1, 0); },
        [&](auto h) { return ZORV_Move(h, 3, 1, 0); },
        [&](auto h) { return ZORV_Move(h, 5, 1, 0); },
        [&](auto h) { return ZORV_Move(h, 6, 1, 0); },
        [&](auto h) { return ZORV_Stop(h, 1, 0); },
        [&](auto h) { return ZORV_SetMoveSyncArray(h, &array); },
        [&](auto h) { return ZORV_SetMoveSyncParams(h, &params); },
        [&](auto h) { return ZORV_MoveSyncStart(h, &start); },
        [&](auto h) { return ZORV_Identify(h); },
        [&](auto h) { return ZORV_RackIdentify(h, 1); },
        [&](auto h) { return ZORV_ActivateCalibration(h); },
        [&](auto h) { return ZORV_DeactivateCalibration(h); },
        [&](auto h) { return ZORV_GetCalibrationState(h, &state); },
        [&](auto h) { return ZORV_GetConnectedProduct(h, buffer, 8); },
        [&](auto h) { return ZORV_GetConnectedProductInfo(h, &info); },
        [&](auto h) { return ZORV_GetConnectedProductsSupported(h, buffer, 8, &length); },
        [&](auto h) { return ZORV_SetConnectedProduct(h, "GWAQ3"); },
        [&](auto h) { return ZORV_SetConnectedProductInfo(h, &info); },
        [&](auto h) { return ZORV_SetActuatorType(h, 1); },
    };
    // Drops the packets recorded so far, so that the final check covers these calls alone.
    bed_.Take();
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(calls[i](DeviceExportBed::ChannelHandle), 1u) << "call " << i;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix. The brackets in front of the call are empty for this handle.
        EXPECT_EQ(bed_.LastLine().rfind("[] ZORV_", 0), 0u) << "call " << i << ": " << bed_.LastLine();
        EXPECT_EQ(calls[i](0), 11u) << "call " << i;
    }
    // Neither the missing feature nor the unknown handle may let a packet out to the device.
    EXPECT_TRUE(bed_.Take().empty());
}

}  // namespace
}  // namespace Corvelin::MotionControl
