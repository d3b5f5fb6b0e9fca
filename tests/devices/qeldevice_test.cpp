/*
 * Drives a device through its whole life on a scripted stream and compares what it writes and
 * which features it calls with exact, ordered lists. A test builds the device, initialises it,
 * which sends nothing, and then sets the operating modes, which runs the connect sequence. Packets
 * and feature calls land in one shared journal, so their order against each other can be checked.
 * The later tests cover shutdown, where timers and stream registrations have to end before the
 * device does, and the queries for bay, logical children and firmware.
 */
#include "devices/qeldevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/featurelookup.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/features/framework/ihardwareinfodevicefeature.h"
#include "devices/features/framework/inoflashprogrammingdevicefeature.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "support/callbackrecorder.h"
#include "support/fakedevicefeatures.h"
#include "support/publishedonlygroup.h"
#include "support/scripteddevicebed.h"
#include "support/testdevice.h"
#include "support/testenvironment.h"
#include "support/threadcensus.h"

namespace Corvelin::MotionControl::Devices {
namespace {

using namespace std::chrono_literals;
using Testing::ActivityJournal;
using Testing::CallbackRecorder;
using Testing::TestDevice;
using Testing::TestDeviceOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Packets on the wire at address 0x50, channel ident 0x01.
constexpr const char* HardwareInfoRequest = "TX 05 00 01 00 50 01";
// The leading TX marks a written packet in the journal. Calls() filters on it, and Written()
// returns the same packets without it.
constexpr const char* NoFlashProgramming = "TX 18 00 50 00 50 01";
constexpr const char* StartUpdateMessages = "TX 11 00 01 00 50 01";
constexpr const char* StopUpdateMessages = "TX 12 00 01 00 50 01";
constexpr const char* DisconnectMessage = "TX 02 00 00 00 50 01";
constexpr const char* SuspendEndOfMoveMessages = "TX 6B 04 01 00 50 01";
constexpr const char* ResumeEndOfMoveMessages = "TX 6C 04 01 00 50 01";
// A packet from the controller at 0x50 that the probe features accept.
constexpr const char* ProbeReply = "01 0F 01 00 01 50";

// Journal entries that are calls into features, not packets.
std::vector<std::string> Calls(const ActivityJournal& journal) {
    std::vector<std::string> calls;
    for (const std::string& entry : journal.Entries()) {
        // An entry with TX at its very start is a packet; the others are kept in the order they
        // were made.
        if (entry.rfind("TX ", 0) != 0) {
            calls.push_back(entry);
        }
    }
    return calls;
}

// Inherits the bed, so the stream, journal, controller and log are direct members and new for each
// test. A test that loops over cases shares them between its cases and has to clear the journal
// itself.
class QelDeviceTest : public ::testing::Test, protected Testing::ScriptedDeviceBed {};

// Connect sequence.

TEST_F(QelDeviceTest, ConnectsInOrderAskingTheExtraAddressFirst) {
    // The extra address is asked for its hardware information before the device's own, 0x50.
    TestDeviceOptions options;
    options.extraAddress = std::byte{0x11};
    auto device = MakeDevice(options);
    Initialize(*device);
    EXPECT_THAT(journal->Entries(), IsEmpty()) << "initialising sends nothing";

    // With no bit set no step is skipped, which makes this the full sequence.
    EXPECT_EQ(device->SetOperatingModes(0), ResultCode::Success);
    // The order is part of the contract: hardware information, no-flash message, stage,
    // calibration, parameters and, last, the status mode. Updates therefore start after everything
    // else has been set up.
    EXPECT_THAT(journal->Entries(),
                ElementsAre("TX 05 00 00 00 11 01", HardwareInfoRequest, NoFlashProgramming, "AutoSetConnectedProduct",
                            "AutoSetCalibration", "LoadParams", "SetStatusMode 0x0", StartUpdateMessages));
    EXPECT_EQ(device->StoredModes(), 0u);
}

TEST_F(QelDeviceTest, ExpertModesSendNothingAndLeaveTheStatusModeAsItIs) {
    auto device = MakeDevice();
    Initialize(*device);
    // The value is 0x3F0004. The bits in 0x3F0000 skip steps: 0x10000 the parameter load, 0x20000
    // the disconnect at the final close, 0x40000 the stage identification, 0x80000 the no-flash
    // message, 0x100000 the calibration and 0x200000 the hardware request. The low 4 leaves the
    // status mode unchanged.
    EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Expert), ResultCode::Success);
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x3F0004"));
    EXPECT_EQ(device->StoredModes(), static_cast<ZORV_OperatingMode>(ZORV_OperatingMode_Expert));
}

TEST_F(QelDeviceTest, SuspendsOrResumesEndOfMoveMessagesAsTheModesSay) {
    struct Case {
        ZORV_OperatingMode flags;
        std::vector<std::string> written;
    };
    // Bit 0x100 asks to resume and 0x200 to suspend; with neither, nothing is sent. 0x300 has both
    // and gives one packet, the suspending one.
    const std::vector<Case> cases{
        {0x000, {}},
        {0x100, {ResumeEndOfMoveMessages}},
        {0x200, {SuspendEndOfMoveMessages}},
        {0x300, {SuspendEndOfMoveMessages}},  // suspending wins
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.flags);
        journal->Clear();
        auto device = MakeDevice();
        Initialize(*device);
        // Combined with Expert, which silences the other steps, so that whatever is written comes
        // from the end-of-move step.
        EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_Expert | each.flags), ResultCode::Success);
        std::vector<std::string> written;
        for (const std::string& entry : journal->Written()) {
            // Written() drops the prefix that the expected constants carry, so it is put back
            // before comparing.
            written.push_back("TX " + entry);
        }
        EXPECT_EQ(written, each.written);
    }
}

TEST_F(QelDeviceTest, StopsOrPassesTheSequenceByEachStepsResult) {
    // No packets from the first steps, and a status mode that sends nothing.
    constexpr ZORV_OperatingMode Quiet = 0x280004;
    // One row forces a result on one step and lists the calls that should follow. A list that ends
    // early means the sequence stopped there.
    struct Case {
        const char* name;
        std::function<void(TestDevice&)> arrange;
        ZORV_OperatingMode modes;
        ResultCode expected;
        std::vector<std::string> calls;
    };
    // The calls of a run that reaches its end. A refused status mode has the same list, because
    // the call is journalled before its result counts.
    const std::vector<std::string> all{"AutoSetConnectedProduct", "AutoSetCalibration", "LoadParams",
                                       "SetStatusMode 0x280004"};
    // A step's failure is treated in one of three ways. Results that mean nothing to do, such as
    // no stage, no file or not supported, are passed over. An unsupported stage or a failed
    // calibration is returned unchanged. The end-of-move and status steps turn a failure into
    // Fail, and the parameter load turns it into LoadParamsError. Added bits show up in the status
    // call: 0x280004 with 0x40000 is 0x2C0004, and that bit skips calibration as well.
    const std::vector<Case> cases{
        {"all pass", [](TestDevice&) {}, Quiet, ResultCode::Success, all},
        {"no stage identified passes",
         [](TestDevice& d) { d.Identification().ForceResult(ResultCode::ConnectedProductNotSet); }, Quiet,
         ResultCode::Success, all},
        {"stage identification not supported passes",
         [](TestDevice& d) { d.Identification().ForceResult(ResultCode::FunctionNotSupported); }, Quiet,
         ResultCode::Success, all},
        {"unsupported stage stops",
         [](TestDevice& d) { d.Identification().ForceResult(ResultCode::ConnectedProductNotSupported); }, Quiet,
         ResultCode::ConnectedProductNotSupported, {"AutoSetConnectedProduct"}},
        {"no calibration file passes",
         [](TestDevice& d) { d.Calibration().ForceResult(ResultCode::CalibrationFileNotPresent); }, Quiet,
         ResultCode::Success, all},
        {"calibration without a stage passes",
         [](TestDevice& d) { d.Calibration().ForceResult(ResultCode::ConnectedProductNotSet); }, Quiet,
         ResultCode::Success, all},
        {"calibration failure stops unchanged",
         [](TestDevice& d) { d.Calibration().ForceResult(ResultCode::DataNotLoaded); }, Quiet,
         ResultCode::DataNotLoaded, {"AutoSetConnectedProduct", "AutoSetCalibration"}},
        {"no stage identification skips calibration too",
         [](TestDevice& d) { d.Calibration().ForceResult(ResultCode::DataNotLoaded); }, Quiet | 0x40000,
         ResultCode::Success, {"LoadParams", "SetStatusMode 0x2C0004"}},
        {"no calibration",
         [](TestDevice& d) { d.Calibration().ForceResult(ResultCode::DataNotLoaded); }, Quiet | 0x100000,
         ResultCode::Success, {"AutoSetConnectedProduct", "LoadParams", "SetStatusMode 0x380004"}},
        {"end-of-move failure gives Fail",
         [](TestDevice& d) { d.EndOfMove().ForceResult(ResultCode::Timeout); }, Quiet | 0x100, ResultCode::Fail,
         {"AutoSetConnectedProduct", "AutoSetCalibration", "SetEndOfMoveMessagesMode 1"}},
        {"end-of-move not supported passes",
         [](TestDevice& d) { d.EndOfMove().ForceResult(ResultCode::FunctionNotSupported); }, Quiet | 0x200,
         ResultCode::Success,
         {"AutoSetConnectedProduct", "AutoSetCalibration", "SetEndOfMoveMessagesMode 2", "LoadParams",
          "SetStatusMode 0x280204"}},
        {"parameter load failure gives LoadParamsError",
         [](TestDevice& d) { d.Params().SetResult(ResultCode::Timeout); }, Quiet, ResultCode::LoadParamsError,
         {"AutoSetConnectedProduct", "AutoSetCalibration", "LoadParams"}},
        {"no parameter load",
         [](TestDevice& d) { d.Params().SetResult(ResultCode::Timeout); }, Quiet | 0x10000, ResultCode::Success,
         {"AutoSetConnectedProduct", "AutoSetCalibration", "SetStatusMode 0x290004"}},
        {"status mode refused gives Fail",
         [](TestDevice& d) { d.StatusMode().ForceResult(ResultCode::InvalidArgument); }, Quiet, ResultCode::Fail,
         all},
        {"status mode not supported passes",
         [](TestDevice& d) { d.StatusMode().ForceResult(ResultCode::FunctionNotSupported); }, Quiet,
         ResultCode::Success, all},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The journal outlives each case's device, whose destruction adds entries of its own.
        journal->Clear();
        auto device = MakeDevice();
        Initialize(*device);
        // The forced result has to be in place before the connect sequence runs.
        each.arrange(*device);
        EXPECT_EQ(device->SetOperatingModes(each.modes), each.expected);
        EXPECT_EQ(Calls(*journal), each.calls);
        // A failed connect leaves the requested modes stored, and the shutdown later works from
        // them.
        EXPECT_EQ(device->StoredModes(), each.modes) << "stored also when a step fails";
    }
}

// Stage identification and calibration with the real features, from the
// hardware information the device holds.

struct StageCase {
    const char* name;
    // The two bytes form the stage id with the low one first: 0x18 and 0x00 give 24.
    std::uint8_t low;  // record byte 76
    std::uint8_t high;  // record byte 77
    ZORV_OperatingMode modes;
    ResultCode expected;
    const char* stage;  // connected afterwards; null: none
    std::vector<std::string> calls;
};

TEST_F(QelDeviceTest, IdentifiesTheStageFromItsHardwareInformation) {
    // Skips the hardware request (0x200000) and the no-flash message (0x80000) and leaves the
    // status mode alone (4), while identification, calibration and parameter load still run.
    constexpr ZORV_OperatingMode Quiet = 0x280004;
    const std::vector<std::string> all{"AutoSetConnectedProduct", "AutoSetCalibration", "LoadParams",
                                       "SetStatusMode 0x280004"};
    // The row for 0x0E is run with modes 0 to show that an unsupported stage ends even the full
    // sequence. The same id passes once 0x40000 is set, since the stage is then not looked up at
    // all.
    const std::vector<StageCase> cases{
        {"stage id 5", 0x05, 0x00, Quiet, ResultCode::Success, "GWAQ3", all},
        {"stage id 24", 0x18, 0x00, Quiet, ResultCode::Success, "BRESSCQ5", all},
        {"no entry stops", 0x0E, 0x00, 0, ResultCode::ConnectedProductNotSupported, nullptr,
         {"AutoSetConnectedProduct"}},
        {"Unknown is not in the catalogue", 0x01, 0x00, Quiet, ResultCode::ConnectedProductNotSupported, nullptr,
         {"AutoSetConnectedProduct"}},
        {"no identification", 0x0E, 0x00, Quiet | 0x40000, ResultCode::Success, nullptr,
         {"LoadParams", "SetStatusMode 0x2C0004"}},
        {"no identification whatever calibration says", 0x0E, 0x00, Quiet | 0x140000, ResultCode::Success, nullptr,
         {"LoadParams", "SetStatusMode 0x3C0004"}},
    };
    for (const StageCase& each : cases) {
        SCOPED_TRACE(each.name);
        journal->Clear();
        TestDeviceOptions options;
        // Lets the real identification and calibration run instead of having the test device
        // answer for them.
        options.runsStageSteps = true;
        options.hardwareInfo = std::make_shared<ZORV_HardwareInfo>();
        // The array begins at byte 66 of the record, so indexes 10 and 11 are bytes 76 and 77. The
        // rest of the new record is zero.
        options.hardwareInfo->deviceDependentData[10] = each.low;
        options.hardwareInfo->deviceDependentData[11] = each.high;
        auto device = MakeDevice(options);
        Initialize(*device);
        EXPECT_EQ(device->SetOperatingModes(each.modes), each.expected);
        EXPECT_EQ(Calls(*journal), each.calls);
        std::string name;
        // Compares two truth values: a name must be available exactly when the row expects a
        // stage.
        EXPECT_EQ(device->ConnectedProduct().GetConnectedProductName(name) == ResultCode::Success,
                  each.stage != nullptr);
        // The null check comes first because a string must not be compared with a null pointer.
        if (each.stage != nullptr) {
            EXPECT_EQ(name, each.stage);
        }
    }
}

TEST_F(QelDeviceTest, CalibratesTheIdentifiedStageFromTheFileOfItsSerialNumber) {
    constexpr ZORV_OperatingMode Quiet = 0x280004;
    // Created before the devices, since the calibration file is looked for under this directory;
    // it lasts until the end of the test.
    Testing::TemporaryHome home;
    TestDeviceOptions options;
    options.runsStageSteps = true;
    options.hardwareInfo = std::make_shared<ZORV_HardwareInfo>();
    options.hardwareInfo->serialNumber = 83000123;
    options.hardwareInfo->deviceDependentData[10] = 0x05;

    {
        // In a block of its own, so this device has shut down before the file is written and the
        // next one connects.
        auto device = MakeDevice(options);
        Initialize(*device);
        EXPECT_EQ(device->SetOperatingModes(Quiet), ResultCode::Success) << "no file passes";
        // A value that no expected state has, so the check below also proves that the call wrote
        // to it.
        ZORV_CalibrationState state = 0xEE;
        EXPECT_EQ(device->Calibration().GetCalibrationState(&state), ResultCode::Success);
        EXPECT_EQ(state, ZORV_CalibrationState_NoFile);
    }

    // The stream object is a temporary and closes the file at the end of this statement, so the
    // device reads it complete. The file name is the serial number set above.
    std::ofstream(home.Path() / "Corvelin" / "QV" / "Calibration" / "83000123.dat") << "0,0\n1000,1020\n";
    auto device = MakeDevice(options);
    Initialize(*device);
    EXPECT_EQ(device->SetOperatingModes(Quiet), ResultCode::Success);
    EXPECT_TRUE(device->Calibration().IsActive());
    std::int32_t corrected = 0;
    // The table pairs 0 with 0 and 1000 with 1020. 510 is halfway to 1020, so the result is
    // halfway to 1000, which is 500.
    EXPECT_EQ(device->Calibration().ToCalibratedValue(510, &corrected), ResultCode::Success);
    EXPECT_EQ(corrected, 500);

    // A bad file ends the connect with the calibration's failure.
    std::ofstream(home.Path() / "Corvelin" / "QV" / "Calibration" / "83000123.dat") << "0,0\n";
    // Opening the file again has emptied it, and a single point is not enough for a table. This
    // time the connect fails, whereas a missing file lets it pass.
    auto badFile = MakeDevice(options);
    Initialize(*badFile);
    EXPECT_EQ(badFile->SetOperatingModes(Quiet), ResultCode::DataNotLoaded);
}

TEST_F(QelDeviceTest, AFailingNoFlashMessageEndsTheSequenceWithFail) {
    // Not initialised: the feature knows no address and answers 19.
    auto device = MakeDevice();
    // The flag removes the hardware request, which leaves the no-flash message as the first step
    // to run. Its failure is turned into Fail and the later steps are not reached.
    EXPECT_EQ(device->SetOperatingModes(ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect), ResultCode::Fail);
    EXPECT_THAT(journal->Entries(), IsEmpty());
}

// Products that lack features.

// Publishes no feature at all.
class BareDevice : public QelDevice {
public:
    // Everything handed to the base is empty, and so is the group unless a derived class supplies
    // one.
    explicit BareDevice(std::shared_ptr<Features::IDeviceFeatureGroup> group = nullptr)
        : QelDevice(nullptr, FirmwareVersion(), nullptr, 0, std::nullopt, std::move(group)) {}
    // Shut down here, while this class's overrides still exist; in the base destructor a virtual
    // call would no longer reach them.
    ~BareDevice() override { ShutdownDevice(false); }
    bool GetRemoteChannel(std::byte&) override { return false; }
    void RegisterQelMessageProcessors() override {}
    void InitializeDeviceFeatureGroup(Features::INotificationConsumer&) override {}
};

// Publishes features as null.
class HollowDevice : public BareDevice {
public:
    // The entries are in the table but their accessors yield null. A lookup therefore finds the
    // feature listed without an object behind it, which is a different case from not listed.
    HollowDevice()
        : BareDevice(std::make_shared<Testing::PublishedOnlyGroup>(std::vector<PublishedFeature>{
              Testing::PublishedAsNull<Features::IHardwareInfoDeviceFeature>(),
              Testing::PublishedAsNull<Features::INoFlashProgrammingDeviceFeature>(),
              Testing::PublishedAsNull<Features::IEndOfMoveMessagesDeviceFeature>(),
              Testing::PublishedAsNull<Features::IStatusModeDeviceFeature>()})) {}
};

TEST_F(QelDeviceTest, AProductWithoutFeaturesConnectsAndOneWithEmptyAccessorsFails) {
    BareDevice bare;
    Initialize(bare);
    // 0x100 asks for end-of-move messages, which this device cannot handle. A feature that is not
    // published counts as not supported, and the step is passed.
    EXPECT_EQ(bare.SetOperatingModes(0x100), ResultCode::Success);
    FirmwareVersion device;
    FirmwareVersion required;
    EXPECT_EQ(bare.GetFirmwareVersionInfo(device, required), ResultCode::FunctionNotSupported);

    HollowDevice hollow;
    Initialize(hollow);
    // A listed feature without an object is an error, unlike a missing one. 0x80000 in the next
    // call skips the no-flash step that ends this one, so the sequence gets further.
    EXPECT_EQ(hollow.SetOperatingModes(0), ResultCode::Fail) << "no no-flash feature behind the accessor";
    EXPECT_EQ(hollow.SetOperatingModes(0x80000), ResultCode::Fail) << "no end-of-move feature";
    EXPECT_EQ(hollow.SetOperatingModes(0x80000 | ZORV_OperatingMode_Expert), ResultCode::Fail)
        << "no status-mode feature";
    // For this query both kinds of absence give the same answer.
    EXPECT_EQ(hollow.GetFirmwareVersionInfo(device, required), ResultCode::FunctionNotSupported);
    EXPECT_THAT(journal->Entries(), IsEmpty());
}

// Shutdown.

TEST_F(QelDeviceTest, FinalShutdownStopsPushedStatusAndDisconnectsOnce) {
    auto device = MakeDevice();
    Initialize(*device);
    device->ShutdownDevice(true);
    device->ShutdownDevice(true);
    // The second call adds nothing. The first switches from the stored mode 0 to manual polling,
    // 0x1, which stops the pushed updates, and sends the disconnect last.
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x1", StopUpdateMessages, DisconnectMessage));
}

TEST_F(QelDeviceTest, ShutdownSendsNoDisconnectWhenTheModesSaySoOrTheCloseIsNotFinal) {
    TestDeviceOptions options;
    options.modes = ZORV_OperatingMode_DoNotSendDisconnectOnFinalClose;
    auto device = MakeDevice(options);
    Initialize(*device);
    device->ShutdownDevice(true);
    // The stored flag 0x20000 stays in the value and 1 is added, giving 0x20001. The updates are
    // stopped as usual; only the disconnect is missing.
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x20001", StopUpdateMessages));

    journal->Clear();
    auto other = MakeDevice();
    Initialize(*other);
    // A close that is not final leaves out the disconnect even though the modes would allow it.
    other->ShutdownDevice(false);
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x1", StopUpdateMessages));
}

TEST_F(QelDeviceTest, ShutdownLeavesTheStatusModeAloneWhenAllPollingBitsAreSet) {
    TestDeviceOptions options;
    // 7 sets all three low bits. The shutdown then makes no status call and, as the disconnect is
    // left out too, nothing at all is journalled.
    options.modes = 7;
    auto device = MakeDevice(options);
    Initialize(*device);
    device->ShutdownDevice(false);
    EXPECT_THAT(journal->Entries(), IsEmpty());
}

TEST_F(QelDeviceTest, ShutdownEndsAutomaticPolling) {
    // Equals 0x3F0002: the step-skipping bits plus 2 for automatic polling.
    constexpr ZORV_OperatingMode Polling = 0x3F0000 | ZORV_OperatingMode_AutomaticStatusPolling;
    auto device = MakeDevice();
    Initialize(*device);
    ASSERT_EQ(device->SetOperatingModes(Polling), ResultCode::Success);
    // A request must have been seen first, or the silence after the shutdown would prove nothing.
    ASSERT_TRUE(device->StatusSource().WaitForRequests(1, 60s)) << "the timer polls";

    device->ShutdownDevice(false);
    // Manual polling, not the automatic bit with the manual one added (which
    // the feature would refuse, leaving the timer running).
    EXPECT_THAT(Calls(*journal), ElementsAre("SetStatusMode 0x3F0002", "SetStatusMode 0x3F0001"));
    // Counted after the shutdown has returned, since polls made before that point are legitimate.
    const std::size_t requests = device->StatusSource().Requests();
    // Nothing to wait for: the point is that nothing happens. Several polling
    // intervals pass.
    std::this_thread::sleep_for(3 * Features::StatusModeDeviceFeature::PollingInterval);
    EXPECT_EQ(device->StatusSource().Requests(), requests);
}

TEST_F(QelDeviceTest, ShutdownEndsPollingALaterCallStartedWhateverTheStoredMode) {
    // 4 (do not change) makes the stop a mode the feature refuses; 7 leaves
    // the mode alone. Either way the timer must not outlive the shutdown: it
    // calls into the device.
    for (const ZORV_OperatingMode modes : {ZORV_OperatingMode{4}, ZORV_OperatingMode{7}}) {
        SCOPED_TRACE(modes);
        TestDeviceOptions options;
        options.modes = modes;
        auto device = MakeDevice(options);
        Initialize(*device);
        // Taken after initialising and before polling starts, so the polling thread is among those
        // it waits for.
        const Testing::ThreadCensus census;
        Features::IStatusModeDeviceFeature* statusMode = nullptr;
        ASSERT_EQ(FindFeature<Features::IStatusModeDeviceFeature>(*device, statusMode), ResultCode::Success);
        // Started through the feature and not through SetOperatingModes, so the stored mode
        // remains 4 or 7 and tells the shutdown nothing about the running timer.
        ASSERT_EQ(statusMode->SetStatusMode(ZORV_OperatingMode_AutomaticStatusPolling), ResultCode::Success);
        ASSERT_TRUE(device->StatusSource().WaitForRequests(1, 60s)) << "the timer polls";

        device->ShutdownDevice(false);
        // Waits for the thread itself to end, which is stronger than seeing no further request.
        EXPECT_TRUE(census.WaitUntilStartedThreadsEnd()) << "the device still polls";
    }
}

TEST_F(QelDeviceTest, ShutdownEndsAPollThatWaitsForASilentController) {
    TestDeviceOptions options;
    // Makes each poll send a request and wait for its reply, so the shutdown meets a timer thread
    // that is blocked.
    options.statusAsksTheController = true;
    auto device = MakeDevice(options);
    Initialize(*device);
    ASSERT_EQ(device->SetOperatingModes(0x3F0002), ResultCode::Success);
    // The stop message, then the poll's request, which the controller never
    // answers: the poll now waits up to 2500 ms.
    ASSERT_TRUE(controller.WaitForRequests(2, 60s));

    const auto started = std::chrono::steady_clock::now();
    // Has to wake the waiting request and then join the timer; merely asking the timer to stop
    // would last as long as the request does.
    device->ShutdownDevice(false);
    // Far below the request's wait, and below the timer's 2000 ms stop limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
    // Shows that the timer really ended in time and was not given up on.
    EXPECT_EQ(log->CountContaining("did not exit"), 0u);
}

TEST_F(QelDeviceTest, ShutdownUnhooksTheDeviceFromTheStreamEverywhere) {
    auto device = MakeDevice();
    Initialize(*device);
    CallbackRecorder recorder;
    // Three kinds of handler are registered because each depends on a different path from the
    // stream through the device, and the shutdown has to close all of them.
    ASSERT_EQ(device->RegisterPacketHandler(&CallbackRecorder::OnPacket, recorder.UserData()), ResultCode::Success);
    ASSERT_EQ(device->RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, recorder.UserData()),
              ResultCode::Success);
    ASSERT_EQ(device->AddNotificationHandler(&CallbackRecorder::OnNotification, recorder.UserData()),
              ResultCode::Success);
    // A packet from the controller, a packet someone else writes, and the
    // stream's notification; each reaches the device at once on this thread.
    const auto poke = [&] {
        // Begins with a packet that the probe feature accepts, so the path to the features is
        // covered as well as the path to the handlers.
        Deliver(ProbeReply);
        Write("23 02 01 00 51 01");
        stream->Open();
    };

    poke();
    EXPECT_EQ(recorder.Packets().size(), 1u);
    // Two, because this handler sees traffic in both directions, including the packet written to
    // another address, 0x51. The packet handler saw the reply alone.
    EXPECT_EQ(recorder.TransceivedPackets().size(), 2u);
    EXPECT_EQ(recorder.NotificationCount(ZORV_NotificationId_DataStreamOpened), 1u);
    EXPECT_EQ(device->Probe().Accepted().size(), 1u);

    device->ShutdownDevice(false);
    // Clears the recorder but not the probe, whose count must therefore stay at 1 below.
    recorder.Clear();
    poke();
    EXPECT_THAT(recorder.Packets(), IsEmpty());
    EXPECT_THAT(recorder.TransceivedPackets(), IsEmpty());
    EXPECT_THAT(recorder.Notifications(), IsEmpty());
    EXPECT_EQ(device->Probe().Accepted().size(), 1u);
}

TEST_F(QelDeviceTest, InitialisesOnceAndAgainAfterShutdown) {
    auto device = MakeDevice();
    Initialize(*device);
    // The second call has no effect. A repeated registration would make the probe accept the
    // single reply twice.
    Initialize(*device);
    Deliver(ProbeReply);
    EXPECT_EQ(device->Probe().Accepted().size(), 1u) << "registered once";

    device->ShutdownDevice(false);
    // Removes the shutdown's entries, so that the list below holds the second connect alone.
    journal->Clear();
    Initialize(*device);
    Deliver(ProbeReply);
    // One from before the shutdown and one now. A registration left over from the first time would
    // make it three.
    EXPECT_EQ(device->Probe().Accepted().size(), 2u);
    // The skipping bits without a low bit: nothing is sent until the status step, which then
    // starts the updates.
    EXPECT_EQ(device->SetOperatingModes(0x3F0000), ResultCode::Success);
    EXPECT_THAT(journal->Entries(), ElementsAre("SetStatusMode 0x3F0000", StartUpdateMessages));
}

TEST_F(QelDeviceTest, ADeviceDestroyedWhilePollingLeavesNothingBehind) {
    auto device = MakeDevice();
    Initialize(*device);
    ASSERT_EQ(device->SetOperatingModes(0x3F0002), ResultCode::Success);
    // The timer must be at work when the device is destroyed, as that is the situation under test.
    ASSERT_TRUE(device->StatusSource().WaitForRequests(1, 60s));
    CallbackRecorder recorder;
    // Left registered on purpose, so the stream still has a way into the device at the moment it
    // is destroyed.
    ASSERT_EQ(device->RegisterPacketsTransceivedHandler(&CallbackRecorder::OnPacketsTransceived, recorder.UserData()),
              ResultCode::Success);
    device.reset();

    // The product ran the non-final shutdown itself.
    EXPECT_EQ(journal->Count("SetStatusMode 0x3F0001"), 1u);
    // Destruction counts as a close that is not final, so the controller is not told to
    // disconnect.
    EXPECT_EQ(journal->Count(DisconnectMessage), 0u);
    // The stream calls nothing of it any more (the sanitizers watch).
    Deliver(ProbeReply);
    // Together with the reply above and the opening below, this tries each path by which the
    // stream used to reach the device.
    Write("23 02 01 00 51 01");
    stream->Open();
}

// Queries.

TEST_F(QelDeviceTest, ReportsTheBayOfARackAddressAsItsLogicalChannel) {
    // The bay is the address minus 0x20, valid from 1 to 10: 0x2A gives 10. 0x20 and 0x2B lie just
    // outside on either side, and 0x50 is no rack address.
    const std::vector<std::pair<int, std::optional<std::int64_t>>> cases{
        {0x21, 1}, {0x2A, 10}, {0x25, 5}, {0x2B, std::nullopt}, {0x20, std::nullopt}, {0x50, std::nullopt}};
    for (const auto& [address, expected] : cases) {
        SCOPED_TRACE(address);
        TestDevice device;
        device.InitializeDevice(static_cast<std::byte>(address), log, nullptr, nullptr);
        // A marker that no bay can have. On failure it must still be there, which shows that the
        // output is left untouched.
        std::int64_t channel = -7;
        ASSERT_EQ(device.GetLogicalChannelNumber(channel), expected.has_value());
        EXPECT_EQ(channel, expected.value_or(-7));
        ZORV_DeviceDetail detail{};
        // The same value asked for by name; here a missing bay is reported as InternalError
        // instead of false.
        EXPECT_EQ(device.GetDeviceDetail("logicalChannel", detail),
                  expected ? ResultCode::Success : ResultCode::InternalError);
    }
    // Has been given no address, and is treated like one outside the rack.
    TestDevice unbound;
    std::int64_t channel = -7;
    EXPECT_FALSE(unbound.GetLogicalChannelNumber(channel));
    EXPECT_EQ(channel, -7);
}

TEST_F(QelDeviceTest, KeepsLogicalChildrenByTheirBay) {
    // Without an address the child is left uninitialised and therefore has no bay.
    const auto childAt = [this](std::optional<int> address) {
        auto child = std::make_shared<TestDevice>();
        if (address) {
            child->InitializeDevice(static_cast<std::byte>(*address), log, nullptr, nullptr);
        }
        return child;
    };
    const auto second = childAt(0x22);
    const auto fourth = childAt(0x24);
    TestDevice rack;
    // The keys play no part: "b" ends up in bay 2 and "a" in bay 4, because the bay comes from the
    // child's own address. The child without an address and the null one are passed over without
    // an error.
    rack.SetLogicalChildren({{"b", second}, {"a", fourth}, {"c", childAt(std::nullopt)}, {"d", nullptr}});
    EXPECT_EQ(rack.GetLogicalChild(2), second);
    EXPECT_EQ(rack.GetLogicalChild(4), fourth);
    // An empty bay and the invalid number 0 both give null.
    EXPECT_EQ(rack.GetLogicalChild(3), nullptr);
    EXPECT_EQ(rack.GetLogicalChild(0), nullptr);

    const auto replacement = childAt(0x24);
    // Setting children merges into what is there. Bay 4 gets the new child, and a caller that
    // wants a bay emptied cannot achieve it by leaving the child out.
    rack.SetLogicalChildren({{"x", replacement}});
    EXPECT_EQ(rack.GetLogicalChild(4), replacement);
    EXPECT_EQ(rack.GetLogicalChild(2), second) << "children absent from the new map stay";
}

TEST_F(QelDeviceTest, ReportsTheDevicesAndTheRequiredFirmware) {
    TestDeviceOptions options;
    options.requiredFirmware = FirmwareVersion(FirmwareVersionMajor{2}, FirmwareVersionInterim{0}, FirmwareVersionMinor{7});
    TestDevice noRecord(options);
    FirmwareVersion device;
    FirmwareVersion required;
    // Without a hardware record the device's version is unknown, and the call then fills neither
    // output although the required version is known.
    EXPECT_EQ(noRecord.GetFirmwareVersionInfo(device, required), ResultCode::NotInitialized);
    EXPECT_EQ(required.ToUInt32(), 0u) << "untouched";

    auto record = std::make_shared<ZORV_HardwareInfo>();
    record->firmwareVersion = {3, 2, 1, 0};  // minor, interim, major
    options.hardwareInfo = record;
    auto info = std::make_shared<ZORV_DeviceInfo>();
    options.deviceInfo = info;
    // Gets its record through the constructor, so the query works without a connect.
    TestDevice seeded(options);
    EXPECT_EQ(seeded.GetFirmwareVersionInfo(device, required), ResultCode::Success);
    // Major, interim and minor take one byte each from the top: 1, 2 and 3 give 0x010203, the
    // reverse of their order in the record. The required 2.0.7 likewise becomes 0x020007.
    EXPECT_EQ(device.ToUInt32(), 0x010203u);
    EXPECT_EQ(required.ToUInt32(), 0x020007u);
    // Compares pointers, so the device has to hand back the very object it was given and not an
    // equal copy.
    EXPECT_EQ(seeded.GetDeviceInfo(), info);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices
