// The README read as a user reads it, against what the library does.
//
// Its table of products: every product the simulation factory builds has a
// row that says so, every row's example description creates the product it
// names through the C interface with the device type the row gives, every
// stage or actuator name a row lists is taken, and every name the product's
// stage table holds is listed. A product the factory gains without its row
// fails here. The DADAZA path for any other stage text, as the text under
// the table tells it.
//
// Its statements of behaviour elsewhere, each as it is written: an
// anonymous open of a TCP listener that says nothing, the serial ports that
// open and those refused, the ConcatenatedJson records split by the rule it
// gives, level and format values that name none, and what the log file says
// of each open that fails. The C header's word on which log lines reach a
// logging callback, read and held the same way. (The compile lines and
// the inertial stage move example are built and run as written by
// tests/scripts/.)
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "productidentity/caskeaconstants.h"
#include "productidentity/quorraconstants.h"
#include "productidentity/quorrxconstants.h"
#include "productidentity/rindeaconstants.h"
#include "simulation/connectedproducts/simulateddadazastages.h"
#include "simulation/connectedproducts/simulatedfeltrastages.h"
#include "simulation/connectedproducts/simulatedgantrbstages.h"
#include "simulation/connectedproducts/simulatedwendrxlogicalchannelstages.h"
#include "simulation/connectedproducts/simulatedwybxbrushlessstages.h"
#include "simulation/connectedproducts/simulatedzubrastages.h"
#include "simulation/devices/simulationfactory.h"
#include "simulation/simulatedmanualticksource.h"
#include "support/callbackrecorder.h"
#include "support/hexbytes.h"
#include "support/logfilemessages.h"
#include "support/loopbackcontroller.h"
#include "support/openedsimulation.h"
#include "support/pseudoterminal.h"
#include "support/sourcetree.h"
#include "support/startedlibrary.h"
#include "support/testenvironment.h"
#include "zorv_qv_native.h"

namespace Corvelin::MotionControl {
namespace {

using namespace std::chrono_literals;

// One row of the table, its cells as written.
struct ReadmeRow {
    std::string partNumber;
    std::string deviceType;  // a number, or "none"
    bool simulated = false;
    std::string example;              // the example description, "" when not simulated
    std::vector<std::string> names;   // the stage or actuator names in back quotes
};

std::string ReadmeText() { return Testing::SourceTreeText("README.md"); }

std::vector<std::string> ReadmeCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream stream(line);
    std::getline(stream, cell, '|');  // before the first bar
    while (std::getline(stream, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    }
    // Nothing follows the last bar: getline gives no cell for it.
    return cells;
}

std::vector<std::string> ReadmeQuoted(const std::string& cell) {
    std::vector<std::string> texts;
    static const std::regex quoted("`([^`]*)`");
    for (auto match = std::sregex_iterator(cell.begin(), cell.end(), quoted); match != std::sregex_iterator();
         ++match) {
        texts.push_back((*match)[1]);
    }
    return texts;
}

// The rows between the table's markers: part number, device type, what it
// is, simulated, example description, names, channels.
std::vector<ReadmeRow> ReadmeProducts() {
    const std::string text = ReadmeText();
    const auto begin = text.find("<!-- products begin -->");
    const auto end = text.find("<!-- products end -->");
    EXPECT_NE(begin, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    std::vector<ReadmeRow> rows;
    if (begin == std::string::npos || end == std::string::npos) {
        return rows;
    }
    std::istringstream table(text.substr(begin, end - begin));
    std::string line;
    while (std::getline(table, line)) {
        if (line.rfind("| `", 0) != 0) {
            continue;  // the header, its rule and the markers
        }
        const auto cells = ReadmeCells(line);
        EXPECT_EQ(cells.size(), 7u) << line;
        if (cells.size() != 7) {
            continue;
        }
        ReadmeRow row;
        row.partNumber = ReadmeQuoted(cells[0]).empty() ? cells[0] : ReadmeQuoted(cells[0])[0];
        row.deviceType = cells[1];
        row.simulated = cells[3] == "yes";
        EXPECT_TRUE(cells[3] == "yes" || cells[3] == "no") << line;
        const auto example = ReadmeQuoted(cells[4]);
        row.example = example.empty() ? std::string() : example[0];
        row.names = ReadmeQuoted(cells[5]);
        rows.push_back(std::move(row));
    }
    return rows;
}

const ReadmeRow* FindReadmeRow(const std::vector<ReadmeRow>& rows, const std::string& partNumber) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ReadmeRow& row) { return row.partNumber == partNumber; });
    return found == rows.end() ? nullptr : &*found;
}

// The example with every "ActuatorType" set to `name`.
std::string ReadmeWithActuator(const std::string& example, const std::string& name) {
    static const std::regex actuator(R"re("ActuatorType": "[^"]*")re");
    return std::regex_replace(example, actuator, "\"ActuatorType\": \"" + name + "\"");
}

TEST(ReadmeProductTableTest, ListsEveryProductTheSimulationFactoryBuilds) {
    const auto rows = ReadmeProducts();
    std::set<std::string> simulated;
    for (const auto& factoryRow : Simulation::Devices::SimulationFactory::ProductRows()) {
        SCOPED_TRACE(factoryRow.partNumber);
        const ReadmeRow* row = FindReadmeRow(rows, factoryRow.partNumber);
        ASSERT_NE(row, nullptr) << "a product the simulation factory knows without its row in the README";
        EXPECT_EQ(row->simulated, static_cast<bool>(factoryRow.creator));
        EXPECT_EQ(row->example.empty(), !factoryRow.creator);
        if (factoryRow.creator) {
            simulated.insert(factoryRow.partNumber);
        }
    }
    for (const auto& row : rows) {
        EXPECT_EQ(row.simulated, simulated.contains(row.partNumber))
            << row.partNumber << ": the README's word on its simulation is not the factory's";
    }
}

// The products the host knows and the simulation does not build: their
// device types come from their identities alone.
TEST(ReadmeProductTableTest, ProductsWithoutSimulationShowTheirIdentity) {
    namespace Products = Devices::Products;
    const std::map<std::string, std::string> expected{
        {"CASKEA", std::to_string(Products::CaskeAConstants::DeviceType)},
        {"GANTRA", "none"},
        {"QUORRA", std::to_string(Products::QuorrAConstants::DeviceType)},
        {"QUORRX", std::to_string(Products::QuorrXConstants::DeviceType)},
        {"RINDEA", std::to_string(Products::RindeAConstants::DeviceType)},
    };
    const auto rows = ReadmeProducts();
    for (const auto& row : rows) {
        if (row.simulated) {
            continue;
        }
        SCOPED_TRACE(row.partNumber);
        const auto found = expected.find(row.partNumber);
        ASSERT_NE(found, expected.end()) << "a product without simulation this test does not know";
        EXPECT_EQ(row.deviceType, found->second);
    }
    for (const auto& [partNumber, type] : expected) {
        EXPECT_NE(FindReadmeRow(rows, partNumber), nullptr) << partNumber;
    }
}

// Each example, given to ZORV_CreateSimulation as a user would, lists the
// controller under its serial number with the row's device type.
TEST(ReadmeProductTableTest, EveryExampleCreatesItsProduct) {
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    for (const auto& row : ReadmeProducts()) {
        if (!row.simulated) {
            continue;
        }
        SCOPED_TRACE(row.partNumber);
        ASSERT_EQ(ZORV_CreateSimulation(row.example.c_str()), ZORV_ResultCode_Success) << row.example;
        static const std::regex serial(R"re(^\{"PartNumber": "[^"]*", "SerialNumber": ([0-9]+))re");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(row.example, match, serial)) << "the example begins with its part and serial number";
        std::uint16_t count = 0;
        ASSERT_EQ(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
        std::vector<ZORV_DeviceInfo> list(count);
        std::uint16_t copied = 0;
        ASSERT_EQ(ZORV_GetDeviceListItems(0, count, list.data(), &copied), ZORV_ResultCode_Success);
        const auto entry = std::find_if(list.begin(), list.begin() + copied, [&](const ZORV_DeviceInfo& info) {
            return std::string(info.device) == match[1].str();
        });
        ASSERT_NE(entry, list.begin() + copied) << "not listed";
        EXPECT_EQ(std::to_string(entry->deviceType), row.deviceType);
        EXPECT_EQ(ZORV_RemoveSimulation(row.example.c_str()), ZORV_ResultCode_Success);
    }
}

// The names a row lists are exactly those its product's stage table holds,
// and each one, put in the example, creates the product.
TEST(ReadmeProductTableTest, ListsTheStageNamesEachProductTakes) {
    namespace Stages = Simulation::ConnectedProducts;
    std::vector<std::string> dadaza;
    for (const auto& stage : Stages::SimulatedDadazAStages::All) {
        for (std::string_view key : stage.keys) {
            if (!key.empty()) {
                dadaza.emplace_back(key);
            }
        }
    }
    std::vector<std::string> feltra;
    for (const auto& stage : Stages::SimulatedFeltrAStages::All) {
        feltra.emplace_back(stage.key);
    }
    std::vector<std::string> gantrb;
    for (const auto& stage : Stages::SimulatedGantrBStages::All) {
        gantrb.emplace_back(stage.partNumber);
    }
    std::vector<std::string> zubr;
    for (const auto* stage : Stages::SimulatedZubrAStages::All) {
        zubr.emplace_back(stage->partNumber);
    }
    std::vector<std::string> wendrx;
    for (const auto& stage : Stages::SimulatedWendrXLogicalChannelStages::All) {
        wendrx.emplace_back(stage.key);
    }
    std::vector<std::string> wybx;
    for (const auto& stage : Stages::SimulatedWybXBrushlessStages::All) {
        wybx.emplace_back(stage.key);
    }
    const std::map<std::string, std::vector<std::string>> tables{
        {"DADAZA", dadaza}, {"FELTRA", feltra}, {"GANTRB", gantrb}, {"ZUBRA", zubr},   {"ZUBRB", zubr},
        {"WENDRA", wendrx}, {"WENDRB", wendrx}, {"WENDRC", wendrx}, {"WYBX", wybx},
    };

    const auto ticks = std::make_shared<Simulation::SimulatedManualTickSource>();
    Simulation::Devices::SimulationFactory factory(Simulation::SimulatedControllerContext{ticks, nullptr});
    const auto rows = ReadmeProducts();
    for (const auto& factoryRow : Simulation::Devices::SimulationFactory::ProductRows()) {
        const bool takesNames = factoryRow.rule.stage || factoryRow.rule.channelStage;
        SCOPED_TRACE(factoryRow.partNumber);
        EXPECT_EQ(tables.contains(factoryRow.partNumber), takesNames) << "the stage table of a product is not known here";
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.partNumber);
        const auto table = tables.find(row.partNumber);
        if (table == tables.end()) {
            EXPECT_TRUE(row.names.empty());
            continue;
        }
        std::vector<std::string> listed = row.names;
        std::vector<std::string> known = table->second;
        std::sort(listed.begin(), listed.end());
        std::sort(known.begin(), known.end());
        EXPECT_EQ(listed, known);
        for (const auto& name : row.names) {
            std::string refusal;
            EXPECT_NE(factory.CreateSimulation(0, ReadmeWithActuator(row.example, name), refusal), nullptr)
                << name << ": " << refusal;
        }
    }
}

// ---- The DADAZA row: any other stage text ----

// The text under the table: the simulation is created with a Warning naming
// the text, the open fails with 23, and without the automatic stage the
// device opens and refuses to home or move with 25.
TEST(ReadmeProductTableTest, DadazaWithAnyOtherStageTextOpensOnlyWithoutItsStage) {
    const auto rows = ReadmeProducts();
    const ReadmeRow* row = FindReadmeRow(rows, "DADAZA");
    ASSERT_NE(row, nullptr);
    const std::string description = ReadmeWithActuator(row->example, "Q5KZ");
    static const std::regex serialNumber(R"re("SerialNumber": ([0-9]+))re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(description, match, serialNumber));
    const std::string serial = match[1].str();

    Testing::OpenedSimulation product;
    ASSERT_NO_FATAL_FAILURE(product.RecordLinesFrom(ZORV_LogLevel_Warning));
    ASSERT_NO_FATAL_FAILURE(product.Create(description));
    EXPECT_TRUE(product.lines.WaitForEventsContaining("\"Q5KZ\"", 1, 60s)) << "no Warning names the stage text";

    std::uint32_t device = 0;
    EXPECT_EQ(ZORV_Open(serial.c_str(), "", ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_ConnectedProductNotSupported);
    EXPECT_EQ(device, 0u);
    ASSERT_NO_FATAL_FAILURE(product.OpenDevice(
        serial, device, ZORV_OperatingMode_Default | ZORV_OperatingMode_DoNotAutoSetConnectedProduct));
    EXPECT_EQ(ZORV_Home(device, 20000), ZORV_ResultCode_ConnectedProductNotSet);
    EXPECT_EQ(ZORV_Move(device, ZORV_MoveMode_Absolute, 1000, 20000), ZORV_ResultCode_ConnectedProductNotSet);
}

// ---- Transports: an anonymous open ----

// A listener that accepts the connection and never says a word: the
// anonymous open gives 0, the handle is device type 23 and takes raw
// packets, and the calls that need a product give 1. 17 comes once nothing
// accepts the connection.
TEST(ReadmeStatementsTest, AnAnonymousOpenOfASilentListenerGivesARawDevice) {
    Testing::LoopbackController silent;
    ASSERT_NE(silent.Port(), 0);
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const std::string endpoint = silent.Endpoint();

    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("", endpoint.c_str(), ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    EXPECT_TRUE(silent.WaitForConnections(1, 60s));
    ZORV_DeviceInfo info{};
    ASSERT_EQ(ZORV_GetDeviceInfo(device, &info), ZORV_ResultCode_Success);
    EXPECT_EQ(std::uint32_t{info.deviceType}, 23u);
    EXPECT_EQ(std::string(info.transport), endpoint);

    ZORV_HardwareInfo hardware{};
    const std::vector<std::pair<const char*, ZORV_ResultCode>> calls{
        {"ZORV_Home", ZORV_Home(device, 2000)},
        {"ZORV_Move", ZORV_Move(device, ZORV_MoveMode_Absolute, 1000, 2000)},
        {"ZORV_GetHardwareInfo", ZORV_GetHardwareInfo(device, &hardware, 2000)},
        {"ZORV_RequestStatus", ZORV_RequestStatus(device, 2000)},
        {"ZORV_Stop", ZORV_Stop(device, ZORV_StopMode_Immediate, 2000)},
        {"ZORV_Identify", ZORV_Identify(device)},
    };
    for (const auto& [call, result] : calls) {
        EXPECT_EQ(result, ZORV_ResultCode_FunctionNotSupported) << call;
    }
    const unsigned char request[] = {0x05, 0x00, 0x00, 0x00, 0x50, 0x01};
    EXPECT_EQ(ZORV_WritePacket(device, request, sizeof(request)), ZORV_ResultCode_Success);
    EXPECT_TRUE(silent.WaitForReceived(sizeof(request), 60s)) << "the raw packet did not reach the listener";
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);

    silent.StopListening();
    device = 0;
    EXPECT_EQ(ZORV_Open("", endpoint.c_str(), ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_TransportNotAvailable);
    EXPECT_EQ(device, 0u);
}

// ---- Transports: which serial ports open ----

// The sentence under the table of transports: another device path, a
// pseudo-terminal's own among them, gives 17 with a line naming the rule
// and the path; the same pseudo-terminal, reached through a /dev/ttyUSB...
// link, opens.
TEST(ReadmeStatementsTest, OnlyASerialPortWhosePathBeginsWithDevTtyUsbOpens) {
    EXPECT_NE(ReadmeText().find("Only a serial port whose path begins with `/dev/ttyUSB` opens"), std::string::npos)
        << "the README no longer gives the rule this test holds it to";
    Testing::PseudoTerminal terminal;
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());

    std::vector<std::string> refused{"/dev/ttyS0", "/dev/ttyACM0"};
    if (terminal.IsAvailable()) {
        refused.push_back(terminal.GetSlavePath());
    }
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        std::uint32_t device = 0;
        EXPECT_EQ(ZORV_Open("", path.c_str(), ZORV_OperatingMode_Default, &device),
                  ZORV_ResultCode_TransportNotAvailable);
        EXPECT_EQ(device, 0u);
        EXPECT_TRUE(library.events.WaitForEventsContaining(
            "[SERIALPORT] Open aborted. Missing or invalid port specifier: a serial port is a path beginning with "
            "/dev/ttyUSB, not \"" + path + "\"",
            1, 60s));
    }

    if (!terminal.IsAvailable()) {
        GTEST_SKIP() << "no pseudo-terminal behind a /dev/ttyUSB link: " << terminal.GetErrorText();
    }
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("", terminal.GetPortPath().c_str(), ZORV_OperatingMode_Default, &device),
              ZORV_ResultCode_Success);
    ZORV_DeviceInfo info{};
    ASSERT_EQ(ZORV_GetDeviceInfo(device, &info), ZORV_ResultCode_Success);
    EXPECT_EQ(std::string(info.transport), terminal.GetPortPath());
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

// ---- Logging: the ConcatenatedJson records ----

TEST(ReadmeStatementsTest, ConcatenatedJsonRecordsSplitAfterEachLineThatIsABraceAlone) {
    EXPECT_NE(ReadmeText().find("A reader splits the file after each line that is `}` alone"), std::string::npos)
        << "the README no longer gives the rule this test reads the file by";
    // Messages with what could mislead a reader: line feeds, braces that
    // would be lines of their own, quotes and backslashes; one too long to be
    // written.
    const std::vector<std::string> messages{
        "plain",
        "two\nlines",
        "}\n{\n}",
        "a \"quoted\" \\ backslash }",
        std::string(20000, 'x'),
    };
    Testing::StartedLibrary library("", 0);
    ASSERT_TRUE(library.IsStarted());
    for (const auto& message : messages) {
        ASSERT_EQ(ZORV_AddUserMessageToLog(message.c_str()), ZORV_ResultCode_Success);
    }
    ASSERT_EQ(ZORV_AddUserMessageToLog("last"), ZORV_ResultCode_Success);
    const auto folder = library.home.Path() / "Corvelin" / "QV" / "Logs";
    // Written as each line is logged; waited for all the same.
    std::string file;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((file = Testing::LogFilesText(folder, ".json")).find("\"message\": \"last\"\n}\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }

    const auto records = Testing::ConcatenatedJsonRecords(file);
    ASSERT_GT(records.size(), messages.size());
    std::vector<nlohmann::json> userRecords;
    for (const auto& record : records) {
        EXPECT_EQ(record.substr(0, 2), "{\n") << record;
        EXPECT_GT(std::count(record.begin(), record.end(), '\n'), 2) << "a record on one line: " << record;
        const auto json = nlohmann::json::parse(record, nullptr, false);
        ASSERT_TRUE(json.is_object()) << record;
        for (const char* member : {"timestamp", "level", "category", "message"}) {
            EXPECT_TRUE(json.contains(member)) << member << " in " << record;
        }
        if (json.value("category", "") == "User") {
            userRecords.push_back(json);
        }
    }
    ASSERT_EQ(userRecords.size(), messages.size() + 1);
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        // A line feed is written as the two characters "\n".
        const std::string written = std::regex_replace(messages[i], std::regex("\n"), "\\n");
        EXPECT_EQ(userRecords[i]["message"], written);
    }
    // Too long to write: the message is empty and "messageinvalid" says so.
    EXPECT_EQ(userRecords[messages.size() - 1]["message"], "");
    EXPECT_TRUE(userRecords[messages.size() - 1].contains("messageinvalid"));
}

// ---- Settings: level and format values ----

// Compared exactly, case included; a value that names no level or format is
// taken (0) and gives the setting's default: "none" leaves the console
// printing Warning lines, "semistructured" leaves the files in JSON.
TEST(ReadmeStatementsTest, ALevelOrFormatValueThatNamesNoneGivesTheDefault) {
    Testing::TemporaryHome home;
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "none", "logging.fileOutput.format": "semistructured",
                               "logging.interval": 0, "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UpdateSystemSettings(R"({"logging.consoleOutput.level": "NONE"})"), ZORV_ResultCode_Success);
    testing::internal::CaptureStdout();
    // A description without a serial number: refused with one Warning line.
    EXPECT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "MIRREA"})"), ZORV_ResultCode_SimulationCreationError);
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find(" [Warning    ] "), std::string::npos) << "the console printed no Warning: " << console;

    const auto folder = home.Path() / "Corvelin" / "QV" / "Logs";
    EXPECT_NE(Testing::LogFilesText(folder, ".json").find(R"(missing \"SerialNumber\")"), std::string::npos);
    EXPECT_EQ(Testing::LogFilesText(folder, ".log"), "");
}

// A settings update changes the console's level only from the next start:
// it gives 0, and Warning lines keep printing until then.
TEST(ReadmeStatementsTest, AnUpdateOfTheConsoleLevelTakesEffectAtTheNextStart) {
    Testing::TemporaryHome home;
    // A description without a serial number: refused with one Warning line.
    const auto consoleAfterAWarning = [] {
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZORV_CreateSimulation(R"({"PartNumber": "MIRREA"})"), ZORV_ResultCode_SimulationCreationError);
        EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
        return testing::internal::GetCapturedStdout();
    };
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "Warning", "logging.interval": 0,
                               "deviceDiscovery.interval": 0})"),
              ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_UpdateSystemSettings(R"({"logging.consoleOutput.level": "None"})"), ZORV_ResultCode_Success);
    const std::string beforeTheRestart = consoleAfterAWarning();
    EXPECT_NE(beforeTheRestart.find(" [Warning    ] "), std::string::npos) << beforeTheRestart;

    // The next start's text does not name the level: the update's value holds.
    ASSERT_EQ(ZORV_Startup(R"({"logging.interval": 0, "deviceDiscovery.interval": 0})"), ZORV_ResultCode_Success);
    const std::string afterTheRestart = consoleAfterAWarning();
    EXPECT_EQ(afterTheRestart.find(" [Warning    ] "), std::string::npos) << afterTheRestart;

    // Later tests start from the default level again.
    ASSERT_EQ(ZORV_Startup(R"({"logging.consoleOutput.level": "Warning"})"), ZORV_ResultCode_Success);
    EXPECT_EQ(ZORV_Shutdown(), ZORV_ResultCode_Success);
}

// ---- Transports: what the log file says of an open that fails ----

// The records of the JSON log files in `folder` up to the User message
// `marker`, which this logs last, once the files hold it.
std::vector<nlohmann::json> ReadmeLogRecordsUpTo(const std::filesystem::path& folder, const std::string& marker) {
    EXPECT_EQ(ZORV_AddUserMessageToLog(marker.c_str()), ZORV_ResultCode_Success);
    // Cut after the marker: a record written after it may be half written.
    const std::string end = "\"message\": \"" + marker + "\"\n}\n";
    std::string file;
    std::size_t found = std::string::npos;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((found = (file = Testing::LogFilesText(folder, ".json")).find(end)) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_NE(found, std::string::npos) << "the log file never held " << marker;
    std::vector<nlohmann::json> records;
    if (found != std::string::npos) {
        for (const auto& record : Testing::ConcatenatedJsonRecords(file.substr(0, found + end.size()))) {
            records.push_back(nlohmann::json::parse(record, nullptr, false));
        }
    }
    return records;
}

// `text` as a regular expression that matches it alone.
std::string ReadmeLiteral(const std::string& text) {
    static const std::regex special(R"re([.^$|()\[\]{}*+?\\])re");
    return std::regex_replace(text, special, R"(\$&)");
}

// A /dev/ttyUSB... path of a large random number that names nothing yet.
std::filesystem::path ReadmeUnusedTtyUsbPath() {
    std::random_device random;
    std::uniform_int_distribution<std::uint32_t> numbers(100000000u, 999999999u);
    std::filesystem::path path;
    std::error_code error;
    for (int tries = 0; tries < 100; ++tries) {
        path = "/dev/ttyUSB" + std::to_string(numbers(random));
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            break;
        }
    }
    return path;
}

// A /dev/ttyUSB... link to `target` for the test's time, if one can be made.
class ReadmeTtyUsbLink {
public:
    explicit ReadmeTtyUsbLink(const std::filesystem::path& target) : path_(ReadmeUnusedTtyUsbPath()) {
        std::error_code error;
        std::filesystem::create_symlink(target, path_, error);
        made_ = !error;
        if (!made_) {
            why_ = path_.string() + ": " + error.message();
        }
    }
    ~ReadmeTtyUsbLink() {
        if (made_) {
            std::error_code error;
            std::filesystem::remove(path_, error);
        }
    }
    ReadmeTtyUsbLink(const ReadmeTtyUsbLink&) = delete;
    ReadmeTtyUsbLink& operator=(const ReadmeTtyUsbLink&) = delete;

    bool IsMade() const { return made_; }
    std::string Path() const { return path_.string(); }
    const std::string& Why() const { return why_; }

private:
    std::filesystem::path path_;
    bool made_ = false;
    std::string why_;
};

// The list after the open's result codes, case by case: after the line of
// the ZORV_Open call, the Error and Warning lines of the file are exactly
// those it gives, in its order, with its Information line where it puts it.
TEST(ReadmeStatementsTest, AFailedOpenLogsWhatTheReadmeListsForItsCase) {
    const std::string readme = Testing::JoinedWhiteSpace(ReadmeText());
    for (const char* text : {
             "the log file has these Error lines",
             "`Transport type not recognised`, without the text.",
             "`[SERIALPORT] Open /dev/ttyUSB0 failed`, which names the port and that its open failed, not why.",
             "`[IPv4] Open 192.168.1.50:40303 failed.`, with no reason; the line before it, at Information (the log "
             "file's default level), begins `Socket ConnectTo`, names the host and port and ends with the system's "
             "error code (`'connect' error code 111`: refused)",
             "`Port is incorrectly formatted. Expected an integer, but found \"//192.168.1.50:40303\".` or `Port is "
             "out of range. Expected 1 to 65535, but found \"70000\".`, then `[IPv4] Open aborted. Missing or invalid "
             "port`.",
             "Each of these that gives 17 ends with `Transport not available`.",
             "An empty transport (12): none.",
             "`Open device (83000001 on \"192.168.1.50:40303\") failed: Error code 2 (DeviceNotFound)`, after the "
             "lines discovery logged trying the transport: those above for one that does not open, `No transport "
             "provider available for transport: \"192.168.1.50\"` for one that names no kind of transport.",
         }) {
        EXPECT_NE(readme.find(text), std::string::npos) << "the README no longer says: " << text;
    }

    const std::string missing = ReadmeUnusedTtyUsbPath().string();
    // What a /dev/ttyUSB... link may lead to that is no serial port.
    Testing::TemporaryHome scratch;
    const auto file = scratch.Path() / "not a port";
    std::ofstream(file) << "text";
    const ReadmeTtyUsbLink links[] = {ReadmeTtyUsbLink("/dev/null"), ReadmeTtyUsbLink(scratch.Path()),
                                      ReadmeTtyUsbLink(file)};
    std::string refused;
    {
        Testing::LoopbackController nothing;
        ASSERT_NE(nothing.Port(), 0);
        refused = nothing.Endpoint();
        nothing.StopListening();
    }

    struct Line {
        const char* level;
        std::string pattern;  // of the whole message
    };
    const auto error = [](const std::string& message) { return Line{"Error", ReadmeLiteral(message)}; };
    const Line notAvailable = error("Transport not available");
    const auto serialPort = [&](const std::string& port) { return error("[SERIALPORT] Open " + port + " failed"); };
    struct Case {
        std::string what;
        std::string device;
        std::string transport;
        ZORV_ResultCode result;
        std::vector<Line> lines;
    };
    std::vector<Case> cases{
        {"no kind of transport", "", "127.0.0.1", ZORV_ResultCode_AllocationError,
         {error("Transport type not recognised")}},
        {"no such serial port", "", missing, ZORV_ResultCode_TransportNotAvailable,
         {serialPort(missing), notAvailable}},
        {"another path", "", "/dev/ttyS0", ZORV_ResultCode_TransportNotAvailable,
         {error("[SERIALPORT] Open aborted. Missing or invalid port specifier: a serial port is a path beginning with "
                "/dev/ttyUSB, not \"/dev/ttyS0\""),
          notAvailable}},
        {"nothing accepts", "", refused, ZORV_ResultCode_TransportNotAvailable,
         {{"Information", "Socket ConnectTo .*" + ReadmeLiteral(refused) + "\\b.*'connect' error code 111"},
          error("[IPv4] Open " + refused + " failed."),
          notAvailable}},
        {"port not a number", "", "tcp://127.0.0.1:40303", ZORV_ResultCode_TransportNotAvailable,
         {error("Port is incorrectly formatted. Expected an integer, but found \"//127.0.0.1:40303\"."),
          error("[IPv4] Open aborted. Missing or invalid port"), notAvailable}},
        {"port out of range", "", "127.0.0.1:70000", ZORV_ResultCode_TransportNotAvailable,
         {error("Port is out of range. Expected 1 to 65535, but found \"70000\"."),
          error("[IPv4] Open aborted. Missing or invalid port"), notAvailable}},
        {"empty", "", "", ZORV_ResultCode_InvalidArgument, {}},
        {"device on no such serial port", "83000001", missing, ZORV_ResultCode_DeviceNotFound,
         {serialPort(missing), notAvailable,
          error("Open device (83000001 on \"" + missing + "\") failed: Error code 2 (DeviceNotFound)")}},
        {"device on no kind of transport", "83000001", "127.0.0.1", ZORV_ResultCode_DeviceNotFound,
         {error("No transport provider available for transport: \"127.0.0.1\""),
          error("Open device (83000001 on \"127.0.0.1\") failed: Error code 2 (DeviceNotFound)")}},
    };
    std::string notMade;
    for (const auto& link : links) {
        if (link.IsMade()) {
            cases.push_back({"a link to " + std::filesystem::read_symlink(link.Path()).string(), "", link.Path(),
                             ZORV_ResultCode_TransportNotAvailable, {serialPort(link.Path()), notAvailable}});
        } else {
            notMade += " " + link.Why();
        }
    }

    for (const auto& row : cases) {
        SCOPED_TRACE(row.what + ": \"" + row.device + "\" on \"" + row.transport + "\"");
        Testing::StartedLibrary library;
        ASSERT_TRUE(library.IsStarted());
        std::uint32_t device = 0;
        EXPECT_EQ(ZORV_Open(row.device.c_str(), row.transport.c_str(), ZORV_OperatingMode_Default, &device),
                  row.result);
        EXPECT_EQ(device, 0u);
        const auto records =
            ReadmeLogRecordsUpTo(library.home.Path() / "Corvelin" / "QV" / "Logs", "every line of the open is written");
        const std::string call = "ZORV_Open(pDevice=\"" + row.device + "\", pTransport=\"" + row.transport + "\",";
        const auto opened = std::find_if(records.begin(), records.end(), [&](const nlohmann::json& record) {
            return record.value("message", "").starts_with(call);
        });
        ASSERT_NE(opened, records.end()) << "no line of the call quoting its transport";

        // The Warnings and Errors after the call, and the lines the list
        // gives at Information, in their order.
        std::vector<std::pair<std::string, std::string>> shown;
        for (auto record = std::next(opened); record != records.end(); ++record) {
            const std::string level = record->value("level", "");
            const std::string message = record->value("message", "");
            const bool listedInformation = std::any_of(row.lines.begin(), row.lines.end(), [&](const Line& line) {
                return line.level == level && std::regex_match(message, std::regex(line.pattern));
            });
            if (level == "Error" || level == "Warning" || level == "Critical" || listedInformation) {
                shown.emplace_back(level, message);
            }
        }
        ASSERT_EQ(shown.size(), row.lines.size()) << testing::PrintToString(shown);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].first, row.lines[i].level) << shown[i].second;
            EXPECT_TRUE(std::regex_match(shown[i].second, std::regex(row.lines[i].pattern)))
                << shown[i].second << "\n  is not\n" << row.lines[i].pattern;
        }
    }

    if (!notMade.empty()) {
        GTEST_SKIP() << "the /dev/ttyUSB links not made were not tried:" << notMade;
    }
}

// ---- Logging callbacks: which lines reach them ----

// The logging callback of the test below: it records every line it gets
// and, for the first that holds ReadmeWriteOnce, writes one request to the
// device ReadmeWriterDevice; never again, so it cannot loop.
constexpr char ReadmeWriteOnce[] = "write one request";
constexpr unsigned char ReadmeRequest[] = {0x05, 0x00, 0x00, 0x00, 0x50, 0x01};
std::atomic<std::uint32_t> ReadmeWriterDevice{0};
std::atomic<bool> ReadmeWriterWrote{false};
std::atomic<ZORV_ResultCode> ReadmeWriterResult{ZORV_ResultCode_Fail};

void ReadmeWritesOnce(const char* text, unsigned length, unsigned userData) {
    Testing::CallbackRecorder::OnLogLine(text, length, userData);
    if (std::string_view(text, length).find(ReadmeWriteOnce) != std::string_view::npos &&
        !ReadmeWriterWrote.exchange(true)) {
        ReadmeWriterResult = ZORV_WritePacket(ReadmeWriterDevice, ReadmeRequest, sizeof(ReadmeRequest));
    }
}

// The header's word on ZORV_LoggingCallback: the lines a callback's own
// call logs on its thread reach no callback; the line the stream's reader
// logs for the reply that call brings reaches them all, the caller's too.
TEST(ReadmeStatementsTest, ALoggingCallbackGetsWhatOtherThreadsLogForItsCallsButNotWhatItsCallsLog) {
    const std::string header = Testing::JoinedWhiteSpace(Testing::SourceTreeText("include/zorv_qv_native_base.h"));
    for (const char* text : {
             "The lines that the ZORV_ calls it makes log on its own thread go to the log file and the console but "
             "to no logging callback.",
             "Lines that other threads of the library log because of those calls (a stream's reader for each packet "
             "it receives, a device's polling or status threads, discovery) reach the logging callbacks as any line "
             "does, this one included: a callback whose calls make other threads log must act only on the lines it "
             "means to act on, not on every line it receives, or it may feed itself for ever: such a loop runs on the "
             "logging's own thread, never on the application's thread whose call began it.",
         }) {
        EXPECT_NE(header.find(text), std::string::npos) << "the header no longer says: " << text;
    }

    // A controller that answers every request.
    Testing::LoopbackController controller;
    ASSERT_NE(controller.Port(), 0);
    const Testing::Bytes reply = Testing::Hex("06 00 00 00 01 50");
    controller.SetReceiveHook([&controller, reply](const Testing::Bytes&) { controller.Send(reply); });
    Testing::StartedLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const std::string endpoint = controller.Endpoint();
    std::uint32_t device = 0;
    ASSERT_EQ(ZORV_Open("", endpoint.c_str(), ZORV_OperatingMode_Default, &device), ZORV_ResultCode_Success);
    ASSERT_TRUE(controller.WaitForConnections(1, 60s));

    ReadmeWriterDevice = device;
    ReadmeWriterWrote = false;
    Testing::CallbackRecorder heard;
    ASSERT_EQ(ZORV_RegisterLoggingHandler(&ReadmeWritesOnce, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_All,
                                          heard.UserData()),
              ZORV_ResultCode_Success);
    struct Registration {
        ~Registration() { EXPECT_EQ(ZORV_UnregisterLoggingHandler(&ReadmeWritesOnce), ZORV_ResultCode_Success); }
    } registration;

    ASSERT_EQ(ZORV_AddUserMessageToLog(ReadmeWriteOnce), ZORV_ResultCode_Success);
    // The reader thread's line for the reply, at Information.
    const std::string received = "[" + endpoint + ", IPv4] RX (6 bytes) [06 00 00 00 01 50]";
    EXPECT_TRUE(heard.WaitForEventsContaining(received, 1, 60s)) << "the calling callback did not get the reply's line";
    EXPECT_TRUE(ReadmeWriterWrote);
    EXPECT_EQ(ReadmeWriterResult, ZORV_ResultCode_Success);
    EXPECT_TRUE(controller.WaitForReceived(sizeof(ReadmeRequest), 60s));

    // The write's own lines went to the file and to no callback, the test
    // bed's included: handed over before the reply's line, had they been.
    const auto records =
        ReadmeLogRecordsUpTo(library.home.Path() / "Corvelin" / "QV" / "Logs", "every line of the write is written");
    // The anonymous device's name, before the call, is empty.
    const std::string call = "[] ZORV_WritePacket(hDevice=";
    const std::string sent = "[" + endpoint + ", IPv4] TX (6 bytes) [05 00 00 00 50 01]";
    for (const std::string& line : {call, sent}) {
        const auto inFile = std::count_if(records.begin(), records.end(), [&](const nlohmann::json& record) {
            return record.value("message", "").starts_with(line);
        });
        EXPECT_EQ(inFile, 1) << line;
        for (const Testing::CallbackRecorder* recorder : {&heard, &library.events}) {
            const auto events = recorder->Events();
            EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                                     [&](const std::string& event) { return event.starts_with(line); }))
                << line << " reached a callback";
        }
    }
    EXPECT_EQ(controller.Received().size(), sizeof(ReadmeRequest)) << "the callback wrote more than once";
    EXPECT_EQ(ZORV_Close(device), ZORV_ResultCode_Success);
}

}  // namespace
}  // namespace Corvelin::MotionControl
