/*
 * Takes the calibration feature from a text file on disk to converted positions. The fixture joins
 * a feature to an initialised unit converter and a notification recorder; a test writes a table,
 * loads it with AutoSetCalibration or Activate, and then converts. A row holds a corrected
 * position followed by the nominal device position, so To goes from the second column to the first
 * and From goes back. Other tests cover how text becomes points, what a failure returns, notifies
 * and logs, an absolute move sent through the table, and conversion while another thread switches
 * the table on and off.
 */
#include "devices/features/stage/calibrationdevicefeature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/converters/unitprovider.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/motion/moveabsolutedevicefeature.h"
#include "filesystem/filesystemmanager.h"
#include "protocol/standardqelcommand.h"
#include "filesystem/infilestream.h"
#include "settings/settingsmanager.h"
#include "utilities/byteutilities.h"
#include "support/fakeconnectedproduct.h"
#include "support/fakestatussetter.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"
#include "support/notificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using Converters::ConverterUnit;
using Testing::LogCapture;
using Testing::NotificationRecorder;
using Testing::TemporaryHome;
using ::testing::ElementsAre;
using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr ZORV_NotificationId Changed = ZORV_NotificationId_CalibrationChanged;

// A calibration for serial 12345 on a real file system under a temporary
// HOME, over a motor converter of 1 count per millimetre, so file numbers
// are device positions.
class CalibrationTest : public testing::Test {
protected:
    // The converter has to be initialised before a table can be applied: with an uninitialised one
    // AutoSetCalibration answers ConnectedProductNotSet, as WithoutAStageAppliesNothing shows.
    CalibrationTest() {
        EXPECT_EQ(converter_.Initialize(ConverterUnit::Millimetres, 1.0, 1.0, 1.0), ResultCode::Success);
        feature_.Initialize(&converter_);
        feature_.RegisterNotificationConsumer(&recorder_);
    }
    // recorder_ is declared after feature_ and so is destroyed first; unregistering here keeps the
    // feature from holding a pointer to a dead recorder.
    ~CalibrationTest() override { feature_.UnregisterNotificationConsumer(&recorder_); }

    // Must match the folder the feature builds below HOME, or the tests would write files it does
    // not look at.
    std::filesystem::path Folder() const { return home_.Path() / "Corvelin" / "QV" / "Calibration"; }
    std::filesystem::path File() const { return Folder() / "12345.dat"; }

    // The folders come first because an ofstream does not create missing directories. The stream
    // is a temporary, so the file is flushed and closed before the feature reads it, and writing
    // again replaces the old text.
    void WriteFile(const std::string& text) const {
        std::filesystem::create_directories(Folder());
        std::ofstream(File(), std::ios::binary) << text;
    }

    // Starts from 0xEE so that a call that returns Success without writing its output does not
    // pass for a real state.
    ZORV_CalibrationState State() {
        ZORV_CalibrationState state = 0xEE;
        EXPECT_EQ(feature_.GetCalibrationState(&state), ResultCode::Success);
        return state;
    }

    // Nominal device position in, corrected position out. A failed call is reported with its
    // input, and the test runs on.
    std::int32_t To(std::int32_t value) {
        std::int32_t out = 0;
        EXPECT_EQ(feature_.ToCalibratedValue(value, &out), ResultCode::Success) << value;
        return out;
    }
    // The inverse of To: corrected position in, nominal device position out.
    std::int32_t From(std::int32_t value) {
        std::int32_t out = 0;
        EXPECT_EQ(feature_.FromCalibratedValue(value, &out), ResultCode::Success) << value;
        return out;
    }

    // Members are built in this order and destroyed in reverse. The temporary HOME is therefore in
    // place before the file system manager exists, and converter_ outlives feature_, which keeps a
    // pointer to it.
    TemporaryHome home_;
    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
    std::shared_ptr<FileSystem::FileSystemManager> fileSystem_ =
        std::make_shared<FileSystem::FileSystemManager>(std::make_shared<Settings::SettingsManager>());
    MotorUnitConverterDeviceFeature converter_{std::make_shared<Converters::UnitProvider>()};
    CalibrationDeviceFeature feature_{"12345", log_, fileSystem_, std::make_shared<File::InFileStream>()};
    NotificationRecorder recorder_;
};

TEST_F(CalibrationTest, WithoutAFileReportsNoFileAndCreatesTheFolders) {
    EXPECT_EQ(State(), ZORV_CalibrationState_NoFile);
    // Nothing in this test calls WriteFile, so the folders can come from the feature alone.
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_EQ(feature_.AutoSetCalibration(), ResultCode::CalibrationFileNotPresent);
    EXPECT_EQ(feature_.Activate(), ResultCode::CalibrationFileNotPresent);
    EXPECT_EQ(recorder_.Count(Changed), 0U);
}

TEST_F(CalibrationTest, LifecycleOfStatesAndNotifications) {
    WriteFile("0,0\n1000,1020\n");
    // The presence of the file is enough for Inactive; no table has been applied yet.
    EXPECT_EQ(State(), ZORV_CalibrationState_Inactive);

    EXPECT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    EXPECT_EQ(State(), ZORV_CalibrationState_Active);
    // One AutoSetCalibration sends two notifications, whereas ApplyCalibrationFile on its own
    // sends one, as the file tests below count.
    EXPECT_EQ(recorder_.Count(Changed), 2U);

    EXPECT_EQ(feature_.Deactivate(), ResultCode::Success);
    EXPECT_EQ(State(), ZORV_CalibrationState_Inactive);
    EXPECT_EQ(recorder_.Count(Changed), 3U);
    std::int32_t out = 0;
    // With the table withdrawn a conversion is refused; it does not quietly hand back the
    // uncorrected 510.
    EXPECT_EQ(feature_.ToCalibratedValue(510, &out), ResultCode::DataNotLoaded);

    // A second Deactivate succeeds but stays silent because the state does not change.
    EXPECT_EQ(feature_.Deactivate(), ResultCode::Success);
    EXPECT_EQ(recorder_.Count(Changed), 3U);

    EXPECT_EQ(feature_.Activate(), ResultCode::Success);
    EXPECT_EQ(State(), ZORV_CalibrationState_Active);
    // Activate adds two notifications just as AutoSetCalibration does: 3 + 2 = 5.
    EXPECT_EQ(recorder_.Count(Changed), 5U);
}

TEST_F(CalibrationTest, CorrectsBetweenTheEndsAndPassesOthersUnchanged) {
    WriteFile("0,0\n1000,1020\n");
    ASSERT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    // 510 lies halfway between the nominals 0 and 1020, so it becomes the midpoint of 0 and 1000.
    EXPECT_EQ(To(510), 500);
    // The ends are exclusive: 1020 stays 1020 although its row says 1000. Positions outside the
    // table, such as -5 and 2000, are not extrapolated.
    for (const std::int32_t unchanged : {0, 1020, -5, 2000}) {
        EXPECT_EQ(To(unchanged), unchanged);
    }
    // In this direction the limits come from the corrected column. 500 lies inside 0 to 1000 and
    // gives 500 * 1020 / 1000 = 510, while 1000 is the end itself and is left alone.
    EXPECT_EQ(From(500), 510);
    EXPECT_EQ(From(1000), 1000);
}

TEST_F(CalibrationTest, FindsTheSegmentInALongerTable) {
    WriteFile("0,0\n100,200\n400,300\n500,1000\n");
    ASSERT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    // To searches the nominals 0, 200, 300, 1000. 100 is in the first segment: 100 * 100 / 200 =
    // 50. 250 is in the second: 100 + 300 * 50 / 100 = 250. 650 is in the last: 400 + 100 * 350 /
    // 700 = 450.
    EXPECT_EQ(To(100), 50);
    EXPECT_EQ(To(250), 250);
    EXPECT_EQ(To(650), 450);
    // From searches the corrected column 0, 100, 400, 500. 250 gives 200 + 100 * 150 / 300 = 250,
    // and 450 gives 300 + 700 * 50 / 100 = 650.
    EXPECT_EQ(From(250), 250);
    EXPECT_EQ(From(450), 650);
}

TEST_F(CalibrationTest, RefusesConversionsBeforeInitialisationAndWhileInactive) {
    CalibrationDeviceFeature uninitialised{"12345", log_, fileSystem_, std::make_shared<File::InFileStream>()};
    std::int32_t out = 0;
    EXPECT_EQ(uninitialised.ToCalibratedValue(1, &out), ResultCode::NotInitialized);
    EXPECT_EQ(uninitialised.FromCalibratedValue(1, &out), ResultCode::NotInitialized);
    EXPECT_EQ(uninitialised.Activate(), ResultCode::NotInitialized);
    EXPECT_EQ(uninitialised.Deactivate(), ResultCode::NotInitialized);
    // The fixture's feature is initialised but has no table applied, which is a different refusal
    // from the one above.
    EXPECT_EQ(feature_.ToCalibratedValue(1, &out), ResultCode::DataNotLoaded);
    EXPECT_EQ(feature_.FromCalibratedValue(1, &out), ResultCode::DataNotLoaded);
}

// One text and what applying it must give. A Success row needs at least two points because the
// test reads points[0] and points[1]; a failed row returns before that and leaves them empty.
struct FileCase {
    // Becomes the last part of the test name, so GoogleTest needs it unique within the table and
    // free of spaces and punctuation.
    const char* name;
    std::string text;
    ResultCode result;
    // Each pair is the corrected position, then the nominal one.
    Points points;       // in file order, for a successful case
    const char* reason;  // the logged reason, for a failed case
};

// Each row runs in a fresh fixture, so its recorder starts with no notifications counted.
class CalibrationFileTest : public CalibrationTest, public testing::WithParamInterface<FileCase> {};

TEST_P(CalibrationFileTest, ReadsThePointsOfTheText) {
    const FileCase& c = GetParam();
    WriteFile(c.text);
    // The path is passed in directly, so this result does not depend on finding the file by serial
    // number.
    EXPECT_EQ(feature_.ApplyCalibrationFile(File().string()), c.result);
    // A refused text is announced just like an accepted one, with a single notification.
    EXPECT_EQ(recorder_.Count(Changed), 1U);
    EXPECT_EQ(feature_.IsActive(), c.result == ResultCode::Success);
    if (c.result != ResultCode::Success) {
        EXPECT_TRUE(log_->Contains("Calibration file \"" + File().string() + "\" was not applied: " + c.reason))
            << testing::PrintToString(log_->Texts());
        return;
    }
    // Every interior nominal maps to its corrected value.
    for (std::size_t i = 1; i + 1 < c.points.size(); ++i) {
        // To leaves the end nominals unchanged, so a point can be checked only if its nominal lies
        // strictly between the first and the last. TrailingSeparatorRepeatsTheSecond skips its
        // inner point (100, 200) because the last nominal is also 200.
        if (c.points[i].second > c.points.front().second && c.points[i].second < c.points.back().second) {
            EXPECT_EQ(To(c.points[i].second), c.points[i].first) << i;
        }
    }
    // The middle of the first segment, when it has any width.
    const auto& [c0, n0] = c.points[0];
    const auto& [c1, n1] = c.points[1];
    // A segment less than 2 wide has no whole position strictly inside it. NominalDecreases has
    // the width 50 - 100 = -50 and is skipped as well, so that row checks loading alone.
    if (n1 - n0 >= 2 && c.points.back().second > n0 + 1) {
        const std::int32_t mid = n0 + (n1 - n0) / 2;
        // The product is formed in double, out of reach of 32-bit overflow. For CorrectedDecreases
        // mid is 25 and the result is 100 - 50 * 25 / 50 = 75; for ThreeNumbersChain mid is 20 and
        // the result is 0 + 10 * 10 / 20 = 5.
        EXPECT_EQ(To(mid), c0 + static_cast<std::int32_t>(std::lround(double(c1 - c0) * (mid - n0) / (n1 - n0))));
    }
}

// The rows fix these rules: commas, semicolons, spaces and tabs separate numbers, a run counts
// once and leading ones are ignored; a word reads as 0; three numbers a, b, c on a line give the
// points (a, b) and (b, c); a separator at the end of a line repeats the second number as a third;
// a line without a separator gives no point. Two points are required, but neither column has to
// increase.
INSTANTIATE_TEST_SUITE_P(
    Texts, CalibrationFileTest,
    ::testing::Values(
        FileCase{"HeaderIsAPointAtZero", "a,b\n100,200\n", ResultCode::Success, {{0, 0}, {100, 200}}, ""},
        FileCase{"ThreeNumbersGiveTwoPoints", "0,0,100\n", ResultCode::Success, {{0, 0}, {0, 100}}, ""},
        FileCase{"ThreeNumbersChain", "0;10;30\n", ResultCode::Success, {{0, 10}, {10, 30}}, ""},
        FileCase{"TrailingSeparatorRepeatsTheSecond", "0 0\n100\t200,\n", ResultCode::Success,
                 {{0, 0}, {100, 200}, {200, 200}}, ""},
        FileCase{"CarriageReturnsAndEmptyLines", "\n0,0\r\n\n100,200\r\n\n\n", ResultCode::Success,
                 {{0, 0}, {100, 200}}, ""},
        FileCase{"RunsAndLeadingSeparators", ",0, 0\n ,,100 ;\t200\n", ResultCode::Success, {{0, 0}, {100, 200}}, ""},
        FileCase{"OnePoint", "0,0\n", ResultCode::DataNotLoaded, {}, "fewer than 2 points."},
        FileCase{"NoSeparator", "0\n100\n", ResultCode::DataNotLoaded, {}, "fewer than 2 points."},
        FileCase{"Empty", "", ResultCode::DataNotLoaded, {}, "fewer than 2 points."},
        FileCase{"NominalDecreases", "0,100\n50,50\n", ResultCode::Success, {{0, 100}, {50, 50}}, ""},
        FileCase{"CorrectedDecreases", "100,0\n50,50\n", ResultCode::Success, {{100, 0}, {50, 50}}, ""}),
    [](const testing::TestParamInfo<FileCase>& row) { return std::string(row.param.name); });

TEST_F(CalibrationTest, PointsBeyondThePositionRangeSaturate) {
    WriteFile("-1e12,-1e12\n0,-100\n1e12,1e12\n");
    ASSERT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    // The ends are held at the 32-bit limits, so the upper segment runs from nominal -100,
    // corrected 0, to 2147483647 in both columns. Just below the top the correction has shrunk to
    // almost nothing, and 2147483646 rounds to itself.
    EXPECT_EQ(To(-100), 0);
    EXPECT_EQ(To(2147483646), 2147483646);
    EXPECT_EQ(From(-2147483647), -2147483647);
}

// A device that reported no serial number (or has no file system) names no
// file: the step finds none, which its connect tolerates, and stays off.
TEST_F(CalibrationTest, WithoutAFileNameOrFileSystemNoFileIsPresent) {
    CalibrationDeviceFeature unnamed{"", log_, fileSystem_, std::make_shared<File::InFileStream>()};
    CalibrationDeviceFeature noFileSystem{"12345", log_, nullptr, std::make_shared<File::InFileStream>()};
    // A file for 12345 does exist, so the second feature's answer comes from its null file system
    // and not from a missing file.
    WriteFile("0,0\n1000,1020\n");
    for (CalibrationDeviceFeature* feature : {&unnamed, &noFileSystem}) {
        // The check for Initialize comes before the search for a file, hence the different code
        // here.
        EXPECT_EQ(feature->AutoSetCalibration(), ResultCode::NotInitialized) << "before Initialize";
        feature->Initialize(&converter_);
        feature->RegisterNotificationConsumer(&recorder_);
        EXPECT_EQ(feature->AutoSetCalibration(), ResultCode::CalibrationFileNotPresent);
        EXPECT_FALSE(feature->IsActive());
        feature->UnregisterNotificationConsumer(&recorder_);
    }
    EXPECT_EQ(recorder_.Count(Changed), 0U);
}

TEST_F(CalibrationTest, WithoutAStageAppliesNothing) {
    MotorUnitConverterDeviceFeature noStage{std::make_shared<Converters::UnitProvider>()};
    CalibrationDeviceFeature feature{"12345", log_, fileSystem_, std::make_shared<File::InFileStream>()};
    feature.Initialize(&noStage);
    feature.RegisterNotificationConsumer(&recorder_);
    WriteFile("0,0\n1000,1020\n");
    EXPECT_EQ(feature.AutoSetCalibration(), ResultCode::ConnectedProductNotSet);
    EXPECT_FALSE(feature.IsActive());
    // The refused attempt sends two notifications, as many as a successful one.
    EXPECT_EQ(recorder_.Count(Changed), 2U);
    EXPECT_TRUE(log_->Contains("Calibration file \"" + File().string() + "\" was not applied: no stage is set."));
    ZORV_CalibrationState state = 0;
    EXPECT_EQ(feature.GetCalibrationState(&state), ResultCode::Success);
    EXPECT_EQ(state, ZORV_CalibrationState_Inactive);

    // The feature still points to this converter, so initialising the converter later is enough;
    // the feature itself is not initialised again.
    ASSERT_EQ(noStage.Initialize(ConverterUnit::Millimetres, 1.0, 1.0, 1.0), ResultCode::Success);
    EXPECT_EQ(feature.Activate(), ResultCode::Success);
    EXPECT_TRUE(feature.IsActive());
    feature.UnregisterNotificationConsumer(&recorder_);
}

// A column that dips is used as the interpolation defines it: the file
// opens the device, and one Warning tells its author.
TEST_F(CalibrationTest, ColumnsThatDoNotIncreaseConvertAsTheirSegmentsSayWithOneWarning) {
    WriteFile("0,0\n600,500\n400,1000\n1200,1500\n");
    EXPECT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    EXPECT_TRUE(feature_.IsActive());
    EXPECT_EQ(State(), ZORV_CalibrationState_Active);
    // The nominals rise evenly, so each segment is still found. 250 gives 600 * 250 / 500 = 300,
    // 750 gives 600 - 200 * 250 / 500 = 500 on the falling segment, and 1250 gives 400 + 800 * 250
    // / 500 = 800.
    EXPECT_EQ(To(250), 300);
    EXPECT_EQ(To(750), 500);
    EXPECT_EQ(To(1250), 800);
    // A corrected 500 occurs in three segments, at nominals of about 416.7, 750 and 1062.5; the
    // first is the one taken, rounded up.
    EXPECT_EQ(From(500), 417);  // bisection on the corrected column ends in the first segment
    std::size_t warnings = 0;
    for (const auto& entry : log_->Entries()) {
        warnings += entry.level == Logging::LogLevel::Warning ? 1U : 0U;
    }
    EXPECT_EQ(warnings, 1U);
    // Points are counted from 1: the corrected column falls from 600 at point 2 to 400 at point 3.
    EXPECT_TRUE(log_->Contains("Calibration file \"" + File().string() +
                               "\": the positions do not increase from point 2 to point 3; positions convert as the "
                               "segments between the points say."))
        << testing::PrintToString(log_->Texts());

    // A segment that is a single point in both columns converts nothing.
    WriteFile("0,0\n100,100\n100,100\n300,300\n");
    ASSERT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    // Interpolating across the zero-width segment would divide by zero; 100 has to come back as
    // the point itself, in both directions.
    EXPECT_EQ(To(100), 100);
    EXPECT_EQ(From(100), 100);
    EXPECT_EQ(To(200), 200);
}

// A file that exists but cannot be read is an absent one: the connect goes
// on without a calibration, and a Warning names the file and the error.
TEST_F(CalibrationTest, AFileThatCannotBeReadIsAbsentAndNamedInAWarning) {
    std::filesystem::create_directories(File());  // a folder where the file belongs
    EXPECT_EQ(State(), ZORV_CalibrationState_NoFile);
    EXPECT_EQ(feature_.AutoSetCalibration(), ResultCode::CalibrationFileNotPresent);
    EXPECT_EQ(feature_.Activate(), ResultCode::CalibrationFileNotPresent);
    EXPECT_FALSE(feature_.IsActive());
    EXPECT_EQ(recorder_.Count(Changed), 0U);
    EXPECT_TRUE(log_->Contains("Calibration file \"" + File().string() +
                               "\" cannot be read (Is a directory); the device goes on without a calibration."))
        << testing::PrintToString(log_->Texts());
    EXPECT_EQ(log_->Entries().back().level, Logging::LogLevel::Warning);

    if (geteuid() != 0) {  // root reads every file
        // The folder is empty, so remove can delete it and a regular file can take its name.
        std::filesystem::remove(File());
        WriteFile("0,0\n1000,1020\n");
        std::filesystem::permissions(File(), std::filesystem::perms::none);
        EXPECT_EQ(feature_.AutoSetCalibration(), ResultCode::CalibrationFileNotPresent);
        EXPECT_TRUE(log_->Contains("Calibration file \"" + File().string() +
                                   "\" cannot be read (Permission denied); the device goes on without a calibration."));
    }
}

TEST_F(CalibrationTest, AnUndeterminedFolderIsAFailureAndCreatesNothing) {
    auto noHome = std::make_shared<FileSystem::FileSystemManager>(std::make_shared<Settings::SettingsManager>(),
                                                                  [] { return std::string(); });
    CalibrationDeviceFeature feature{"12345", log_, noHome, std::make_shared<File::InFileStream>()};
    feature.Initialize(&converter_);
    const char* previous = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = previous != nullptr ? previous : "";
    ASSERT_EQ(setenv("HOME", "", 1), 0);
    ZORV_CalibrationState state = 0xEE;
    // The state query reports Fail and leaves its output at 0xEE, while AutoSetCalibration turns
    // the same condition into the code used for an absent file.
    EXPECT_EQ(feature.GetCalibrationState(&state), ResultCode::Fail);
    EXPECT_EQ(state, 0xEE);
    EXPECT_EQ(feature.AutoSetCalibration(), ResultCode::CalibrationFileNotPresent);
    ASSERT_EQ(setenv("HOME", saved.c_str(), 1), 0);
    // Looks in the working directory, where a relative path would have put the folders.
    EXPECT_FALSE(std::filesystem::exists("Corvelin"));
    EXPECT_TRUE(log_->Contains(
        "Calibration device feature was not able to determine an appropriate folder, calibration is not possible."));
}

// The table reaches the wire: the move carries the corrected target, and its
// completion reports the position the application asked for.
TEST_F(CalibrationTest, AnAbsoluteMoveAndItsCompletionGoThroughTheTable) {
    WriteFile("0,0\n1000,1020\n");
    ASSERT_EQ(feature_.AutoSetCalibration(), ResultCode::Success);
    Testing::FakeStatusSetter store{12};
    Testing::FakeConnectedProduct stage{true};
    Testing::ScriptedModuleBed bed;
    auto absolute = bed.module.Add(std::make_shared<Features::MoveAbsoluteDeviceFeature>(
        FirmwareVersion(), &store, &stage, &feature_, std::make_shared<Protocol::Qel::StandardQelCommand>()));
    bed.Initialize();
    // The length 14 covers what follows the six header bytes: a 16-bit 1, the 32-bit position 500
    // and 8 further bytes, 2 + 4 + 8.
    Testing::Bytes completion;
    Utilities::ByteUtilities::AppendLittleEndianUInt16(completion, 0x0464);
    Utilities::ByteUtilities::AppendLittleEndianUInt16(completion, 14);
    completion.push_back(std::byte{0x81});
    completion.push_back(std::byte{0x50});
    Utilities::ByteUtilities::AppendLittleEndianUInt16(completion, 1);
    Utilities::ByteUtilities::AppendLittleEndianInt32(completion, 500);
    completion.insert(completion.end(), 8, std::byte{0});
    // The last four bytes are 500 in little-endian order, the corrected value of the requested
    // 510. The exchange has to be scripted before the move, which waits for this reply.
    bed.controller.Expect("53 04 06 00 D0 01 01 00 F4 01 00 00").Reply(completion);

    EXPECT_EQ(absolute->MoveAbsolute(510, std::chrono::milliseconds(5000)), ResultCode::Success);
    const auto calls = store.Calls();
    ASSERT_EQ(calls.size(), 1U);
    // The reported 500 has gone back through the table, 500 * 1020 / 1000 = 510, before it was
    // stored.
    EXPECT_EQ(Utilities::ByteUtilities::ReadLittleEndianInt32(0, calls[0]), 510);
}

// Run under the sanitizers: conversions on one thread while another applies
// and withdraws the table.
TEST_F(CalibrationTest, ConvertsWhileAnotherThreadActivatesAndDeactivates) {
    WriteFile("0,0\n1000,1020\n");
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            std::int32_t out = 0;
            // Either answer is right, depending on the moment. A Success with a value other than
            // 500 would mean the conversion used a table that was only partly in place.
            const ResultCode result = feature_.ToCalibratedValue(510, &out);
            if (result == ResultCode::Success) {
                EXPECT_EQ(out, 500);
            } else {
                EXPECT_EQ(result, ResultCode::DataNotLoaded);
            }
        }
    });
    for (int i = 0; i < 50; ++i) {
        // EXPECT lets the loop run on after a failure; an early return would destroy a thread that
        // is still joinable and terminate the process.
        EXPECT_EQ(feature_.Activate(), ResultCode::Success);
        EXPECT_EQ(feature_.Deactivate(), ResultCode::Success);
    }
    // Has to precede the join, since the reader loops until it sees the flag.
    stop = true;
    reader.join();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
