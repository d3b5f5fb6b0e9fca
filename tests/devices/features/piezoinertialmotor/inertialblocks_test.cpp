// The inertial blocks of the compact controllers and the stage jog: a row
// of the parameter-feature suite per block, then what each block adds (its
// refusals, the bytes it sends, the records it keeps and the replies it
// complains about).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devices/features/piezoinertialmotor/jogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/limitswitchparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/openloopmoveparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/positioncountsdevicefeature.h"
#include "devices/features/piezoinertialmotor/pulseparaacquiredevicefeature.h"
#include "devices/features/piezoinertialmotor/stageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoveabsoluteparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoverelativeparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselpidparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseltriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/triggertargetpositiondevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "protocol/submessageqelcommand.h"
#include "support/fakeconnectedproduct.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/parameterfeaturesuite.h"
#include "support/scriptedmodulebed.h"
#include "support/testmodule.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Testing::ParameterSuite {
namespace {

using namespace Devices::Features::PiezoInertialMotor;

// A block whose constructor takes further arguments after its command.
template <typename Feature, typename... Extra>
std::function<Handles(ScriptedModuleBed&)> InertialBlockMaker(Extra... extra) {
    // The extra arguments are captured by value, because the suite calls the maker long after the
    // vectors passed to it have gone. Each call builds a new feature with a command of its own on
    // the given bed.
    return [=](ScriptedModuleBed& bed) {
        auto feature = bed.module.Add(std::make_shared<Feature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>(), extra...));
        // These are several views of one and the same feature.
        Handles handles{feature, feature.get(), feature.get(), feature.get(), nullptr};
        // The lambda keeps a plain pointer, so it may be called only while the feature is alive.
        handles.get = [raw = feature.get()](std::byte* out, std::chrono::milliseconds wait) {
            // The suite handles records as bytes because each block has its own record type. The
            // buffer behind out must be large enough for Feature::Record.
            return raw->GetParams(reinterpret_cast<typename Feature::Record*>(out), wait);
        };
        return handles;
    };
}

// Fills in what the blocks have in common: 0x08C0 sends a record, 0x08C1 requests one and 0x08C2
// brings the reply. The sub-message id is what tells the blocks apart.
FeatureCase InertialBlockCase(std::string name, std::function<Handles(ScriptedModuleBed&)> make,
                              std::uint16_t subMessageId, std::size_t length, ZORV_NotificationId notification,
                              std::string replyName, std::vector<SettingRow> settings, bool withChannelWord = true) {
    // The expected order of the settings is the order of the rows, which need not follow the
    // offsets: the panel block lists directionSense at offset 6 before maxStepRate at offset 2.
    // Moving a row therefore changes what is expected.
    std::vector<std::string> order;
    for (const SettingRow& row : settings) {
        order.push_back(row.name);
    }
    // The names were copied out above because settings is moved from here.
    FeatureCase c{std::move(name),      std::move(make), 0x08C0, 0x08C1, 0x08C2, length, notification,
                  std::move(replyName), std::move(settings), std::move(order)};
    c.subMessageId = subMessageId;
    // False for the unit-wide blocks, whose messages are two bytes shorter.
    c.withChannelWord = withChannelWord;
    return c;
}

// Each row gives a setting's name, then its byte offset and width in the record. For the tessel
// jog the last row is at 14 with width 4, which matches the record length of 18. The length counts
// neither the sub-message id nor the channel word.
std::vector<FeatureCase> InertialBlockCases() {
    constexpr ZORV_Unit steps = 20;
    // Shared by the tessel jog and the stage jog. For the stage jog the list is not enforced on a
    // write; the send cases store a mode 3 there.
    const DiscreteValues jogModes{{1, "Continuous"}, {2, "Single Step"}};
    // Rows need not cover a whole record. The panel's settings take 18 of its 26 bytes and the
    // trigger's take 32 of 44; the remaining bytes are exercised by the send and change tests
    // below. Blocks with an empty list offer no settings and go through the suite by their record
    // alone.
    return {
        InertialBlockCase(
            "TesselMmi", SubmessageMaker<TesselMmiParamsDeviceFeature>(), 0x15, 26, 19,
            "SUBMSG_PZMOT_GET_TESSELMMIPARAMS",
            {{"deviceControls.joystickMode", 0, 2, false, {}, {}, false, "Device Controls|Joy Stick Mode", 0, 0,
              {{1, "Controls Velocity"}, {2, "Jogs"}, {3, "Goes to Position"}}},
             {"deviceControls.directionSense", 6, 2, false, {}, {}, false, "Device Controls|Direction Sense", 0, 0,
              {{0, "Disabled"}, {1, "Positive"}, {2, "Negative"}}},
             {"deviceControls.maxStepRate", 2, 4, true, 1, 2000, false, "Device Controls|Maximum Step Rate", 2, 8, {}},
             {"deviceDisplay.brightness", 16, 2, false, 0, 100, false, "Device Display|Brightness", 5, 0, {}},
             {"deviceControls.presetPos1", 8, 4, true, {}, {}, false, "Device Controls|Preset Position 1", 1, 7, {}},
             {"deviceControls.presetPos2", 12, 4, true, {}, {}, false, "Device Controls|Preset Position 2", 1, 7, {}}}),
        InertialBlockCase("TesselJog", SubmessageMaker<TesselJogParamsDeviceFeature>(), 0x2D, 18, 84,
                          "SUBMSG_PZMOT_GET_TESSELJOGPARAMS",
                          {{"jog.mode", 0, 2, false, {}, {}, false, "Jog|Mode", 0, 0, jogModes},
                           {"jog.forwardSize", 2, 4, false, 1, 2000, false, "Jog|Forward Size", 1, steps, {}},
                           {"jog.reverseSize", 6, 4, false, 1, 2000, false, "Jog|Reverse Size", 1, steps, {}},
                           {"jog.stepRate", 10, 4, false, 1, 2000, false, "Jog|Step Rate", 2, steps, {}},
                           {"jog.stepAcceleration", 14, 4, false, 1, 100000, false, "Jog|Step Acceleration", 3,
                            steps, {}}}),
        InertialBlockCase("TesselChannelEnable",
                          InertialBlockMaker<TesselChannelEnableDeviceFeature>(
                              std::vector<ZORV_PZIM_TesselChannelEnableMode>{0, 1, 2, 3, 4, 5, 6}),
                          0x2B, 2, 83, "SUBMSG_PZMOT_GET_TESSELCHANNELNELENABLEMODE",
                          {{"channel.channel", 0, 2, false, {}, {}, false, "Active Channel|Channel", 0, 0,
                            TesselChannelEnableDeviceFeature::ModeTexts()}},
                          false),
        InertialBlockCase("TesselFeedbackSignal", InertialBlockMaker<TesselFeedbackSignalParamsDeviceFeature>(true),
                          0x30, 14, 85, "SUBMSG_PZMOT_GET_TESSELFEEDBACKSIGNALPARAMS",
                          {{"feedbackSignal.mode", 0, 2, false, {}, {}, false, "Feedback Signal|Mode", 0, 0,
                            {{0, "Disabled"}, {1, "LimitSwitch"}}}}),
        InertialBlockCase("TesselMoveAbsolute", SubmessageMaker<TesselMoveAbsoluteParamsDeviceFeature>(), 0x34, 4, 87,
                          "SUBMSG_PZMOT_GET_TESSELMOVEABSOLUTEPARAMS",
                          {{"io.triggerInput.moveAbsolute", 0, 4, true, -2000000000, 2000000000, false,
                            "I/O|Trigger Input|Absolute Move Position", 1, steps, {}}}),
        InertialBlockCase("TesselMoveRelative", SubmessageMaker<TesselMoveRelativeParamsDeviceFeature>(), 0x32, 4, 88,
                          "SUBMSG_PZMOT_GET_TESSELMOVERELATIVEPARAMS",
                          {{"io.triggerInput.moveRelative", 0, 4, true, -100000000, 100000000, false,
                            "I/O|Trigger Input|Relative Move Step", 1, steps, {}}}),
        InertialBlockCase(
            "TesselTrigger", SubmessageMaker<TesselTriggerParamsDeviceFeature>(), 0x19, 44, 82,
            "SUBMSG_PZMOT_GET_TESSELTRIGGERPARAMS",
            {{"io.triggerOuput.startPositionForward", 0, 4, true, 0, I32Max, false,
              "I/O|Trigger Ouput|Forward Start Position", 0, steps, {}},
             {"io.triggerOuput.intervalForward", 4, 4, true, 0, I32Max, false, "I/O|Trigger Ouput|Forward Interval", 1,
              steps, {}},
             {"io.triggerOuput.numberPulsesForward", 8, 4, false, 0, I32Max, false,
              "I/O|Trigger Ouput|Number of forward steps", 0, 0, {}},
             {"io.triggerOuput.startPositionReverse", 12, 4, true, 0, I32Max, false,
              "I/O|Trigger Ouput|Reverse Start Position", 0, steps, {}},
             {"io.triggerOuput.intervalReverse", 16, 4, true, 0, I32Max, false, "I/O|Trigger Ouput|Reverse Interval", 1,
              steps, {}},
             {"io.triggerOuput.numberPulsesReverse", 20, 4, false, 0, I32Max, false,
              "I/O|Trigger Ouput|Number of reverse steps", 0, 0, {}},
             {"io.triggerOuput.numberCycles", 28, 4, false, 0, I32Max, false, "I/O|Trigger Ouput|Number of cycles", 0,
              0, {}},
             {"io.triggerOuput.pulseWidth", 24, 4, false, 1, 1000000, false, "I/O|Trigger Ouput|Pulse Width", 6, 11,
              {}}}),
        InertialBlockCase("OpenLoopMove", SubmessageMaker<OpenLoopMoveParamsDeviceFeature>(), 0x46, 4, 72,
                          "Get_PZMOT_OpenMoveParams",
                          {{"move.presetOpenLoopPosition", 0, 4, true, -10000000, 10000000, false,
                            "Move|Preset Open Loop Position", 1, steps, {}}}),
        // The closed-loop fields read as unsigned (see the stage jog test).
        InertialBlockCase(
            "StageJog", SubmessageMaker<JogParamsDeviceFeature>(), 0x44, 26, 71, "Get_PZMOT_JogParams",
            {{"jog.mode", 0, 2, false, {}, {}, false, "Jog|Mode", 0, 0, jogModes},
             {"jog.openLoopStepSize", 2, 4, false, 1, 20000, false, "Jog|Open Loop Step Size", 1, steps, {}},
             {"jog.openLoopMaxVelocity", 6, 4, false, 800, 20000, false, "Jog|Open Loop Max. Velocity", 2, steps, {}},
             {"jog.openLoopAcceleration", 10, 4, false, 1, 20000, false, "Jog|Open Loop Acceleration", 3, steps, {}},
             {"jog.closedLoopStepSize", 14, 4, false, 0, 2000000, false, "Jog|Closed Loop Step Size", 1, 1, {}},
             {"jog.closedLoopMaxVelocity", 18, 4, false, 0, 20000000, false, "Jog|Closed Loop Max. Velocity", 2, 1, {}},
             {"jog.closedLoopAcceleration", 22, 4, false, 0, 1000000000, false, "Jog|Closed Loop Acceleration", 3, 1,
              {}}}),
        InertialBlockCase("PositionCounts", SubmessageMaker<PositionCountsDeviceFeature>(), 0x05, 8, 38,
                          "Get_PZMOT_POSITIONCOUNTS", {}),
        InertialBlockCase("LimitSwitch", SubmessageMaker<LimitSwitchParamsDeviceFeature>(), 0x0B, 6, 23,
                          "SUBMSG_PZMOT_GET_LIMSWITCHPARAMS", {}),
        InertialBlockCase("TesselPid", SubmessageMaker<TesselPidParamsDeviceFeature>(), 0x36, 18, 90,
                          "SUBMSG_PZMOT_TESSELPIDPARAMS", {}),
    };
}

// The cases are generated before any test body runs, which is why they carry makers taking a bed
// instead of finished features.
INSTANTIATE_TEST_SUITE_P(InertialBlocks, ParameterFeaturesTest, ::testing::ValuesIn(InertialBlockCases()), CaseName);

}  // namespace
}  // namespace Corvelin::MotionControl::Testing::ParameterSuite

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {
namespace {

using namespace std::chrono_literals;
using Testing::Bytes;
using Testing::Hex;
using Testing::Integer;
using Testing::ScriptedModuleBed;

// A block on the bed, built with its own sub-message command.
template <typename Feature, typename... Extra>
std::shared_ptr<Feature> AddInertialBlock(ScriptedModuleBed& bed, Extra... extra) {
    // Each block gets a command object of its own. Extra arguments follow the command, for example
    // the list of supported modes.
    return bed.module.Add(
        std::make_shared<Feature>(FirmwareVersion(), std::make_shared<Protocol::Qel::SubmessageQelCommand>(), extra...));
}

// A 0x08C2 reply from the controller at 0x50 carrying `record` (hex) behind
// the sub-message id and, where carried, channel word 1.
Bytes BlockReply(std::uint8_t subMessageId, const std::string& record, bool withChannelWord = true) {
    Bytes body = Hex(record);
    // The length field counts what follows the six-byte header: the sub-message id, the channel
    // word if carried, and the record. For the record 01 00 with a channel word that is 2 + 2 + 2
    // = 6, which makes a packet of 12 bytes.
    const std::size_t length = body.size() + 2 + (withChannelWord ? 2 : 0);
    // The destination is the host's 0x01 with the top bit set, which marks data behind the header.
    // The high length byte is fixed at zero, so the payload must stay below 256 bytes; the longest
    // here is 44 + 4 = 48.
    Bytes packet{std::byte{0xC2},
                 std::byte{0x08},
                 static_cast<std::byte>(length),
                 std::byte{0x00},
                 std::byte{0x81},
                 std::byte{0x50},
                 static_cast<std::byte>(subMessageId),
                 std::byte{0x00}};
    // The word names channel 1, so a bed on another channel can only be given replies without it.
    if (withChannelWord) {
        packet.push_back(std::byte{0x01});
        packet.push_back(std::byte{0x00});
    }
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// Replies a case's block takes before its action: a module binds its
// features (and so their channel) only when the bed is initialised, so the
// cases queue them here and the test delivers them after Initialize.
std::vector<std::function<void()>>& InertialPendingReplies() {
    // One list serves all cases, so cases must be prepared one at a time and the list emptied
    // between them.
    static std::vector<std::function<void()>> pending;
    return pending;
}

template <typename Feature>
void InertialReplyLater(const std::shared_ptr<Feature>& feature, Bytes packet) {
    // Feature and packet are captured by value, so both live until the list is cleared. The result
    // of ProcessQelMessage is dropped; a reply that was refused shows up later, when the case's
    // action gives the wrong result.
    InertialPendingReplies().push_back([feature, packet] { feature->ProcessQelMessage(0x08C2, packet); });
}

// Eleven modes. The gap from 5 to 9 matters, as the constructor throws when it is given a 5.
const std::vector<ZORV_PZIM_TesselIoTriggerMode> InertialCompactTriggerModes{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15};

// What a block sends (or refuses, sending nothing) for a record or a
// setting. `prepare` adds the block to the bed and returns the action, run
// once the bed is bound.
struct InertialSendCase {
    const char* name;
    // Split in two because the feature must be added before Initialize, while its action needs a
    // bound one.
    std::function<std::function<ResultCode()>(ScriptedModuleBed&)> prepare;
    ResultCode result;
    const char* sent;  // empty: nothing is sent
};

template <typename Feature>
ResultCode InertialSettingWrite(const std::shared_ptr<Feature>& feature, const std::string& name, std::int64_t value) {
    // With nullopt in place of a batch number the write takes effect at once, instead of waiting
    // for CompleteBatchUpdate.
    return feature->SetSetting(name, Integer(value), std::nullopt);
}

std::vector<InertialSendCase> InertialSendCases() {
    // Queues a full panel record, so that a write to one setting has the other fields to send
    // along. It reads mode 2, rate 500 (F4 01), direction 1, presets -1 and 1000, brightness 50
    // (32), then eight trailing bytes.
    const auto mmiLoaded = [](ScriptedModuleBed& bed) {
        auto feature = AddInertialBlock<TesselMmiParamsDeviceFeature>(bed);
        InertialReplyLater(feature, BlockReply(0x15, "02 00 F4 01 00 00 01 00 FF FF FF FF E8 03 00 00 32 00 "
                                                            "01 02 03 04 05 06 07 08"));
        return feature;
    };
    // Supports modes 1 and 0 and no others, given out of numerical order on purpose of the test
    // that checks what is offered.
    const auto enable10 = [](ScriptedModuleBed& bed) {
        return AddInertialBlock<TesselChannelEnableDeviceFeature>(
            bed, std::vector<ZORV_PZIM_TesselChannelEnableMode>{1, 0});
    };
    const auto ioTrigger = [](ScriptedModuleBed& bed) {
        return AddInertialBlock<TesselIoTriggerParamsDeviceFeature>(bed, InertialCompactTriggerModes);
    };
    // Wraps a maker so that the block also gets a reply queued. The reply carries a channel word,
    // so the unit-wide blocks cannot use this helper and queue theirs by hand. The record is kept
    // as a pointer and has to be a string literal.
    const auto withRecord = [](auto make, std::uint8_t sub, const char* record) {
        return [=](ScriptedModuleBed& bed) {
            auto feature = make(bed);
            InertialReplyLater(feature, BlockReply(sub, record));
            return feature;
        };
    };
    // The expected bytes read: id 0x08C0, payload length, 0x50 with the top bit set, the host's
    // 0x01, sub-message id, channel word if carried, record. For the 26-byte panel record the
    // length is 26 + 4 = 30, or 1E; for channel enable, which has no channel word, it is 2 + 2 =
    // 4.
    return {
        {"panel record, trailing bytes as given",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // No reply is queued: a write of the whole record does not depend on one having been
             // read.
             auto feature = AddInertialBlock<TesselMmiParamsDeviceFeature>(bed);
             return [feature] {
                 return feature->SetTesselMmiParams(
                     ZORV_PZIM_TesselMmiParams{2, 500, 1, -1, 1000, 50, {1, 2, 3, 4, 5, 6, 7, 8}});
             };
         },
         ResultCode::Success,
         "C0 08 1E 00 D0 01 15 00 01 00 02 00 F4 01 00 00 01 00 FF FF FF FF E8 03 00 00 32 00 01 02 03 04 05 06 07 08"},
        {"panel brightness 0 on the cached record",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // Of the cached record only the word at offset 16 changes, from 32 00 to 00 00.
             // Brightness 0 is the lower limit and must be accepted rather than taken for a
             // missing value.
             auto feature = mmiLoaded(bed);
             return [feature] { return InertialSettingWrite(feature, "deviceDisplay.brightness", 0); };
         },
         ResultCode::Success,
         "C0 08 1E 00 D0 01 15 00 01 00 02 00 F4 01 00 00 01 00 FF FF FF FF E8 03 00 00 00 00 01 02 03 04 05 06 07 08"},
        {"tessel jog step acceleration 100000",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // 100000 is 0x186A0, sent as A0 86 01 00, and is the highest acceleration allowed.
             // The four distinct values 0A to 0D would show a write that landed in the wrong
             // field.
             auto feature = withRecord([](ScriptedModuleBed& b) { return AddInertialBlock<TesselJogParamsDeviceFeature>(b); },
                                       0x2D, "01 00 0A 00 00 00 0B 00 00 00 0C 00 00 00 0D 00 00 00")(bed);
             return [feature] { return InertialSettingWrite(feature, "jog.stepAcceleration", 100000); };
         },
         ResultCode::Success,
         "C0 08 16 00 D0 01 2D 00 01 00 01 00 0A 00 00 00 0B 00 00 00 0C 00 00 00 A0 86 01 00"},
        {"channel enable 1, no channel word",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = enable10(bed);
             return [feature] { return feature->SetTesselChannelEnable(ZORV_PZIM_TesselChannelEnableMode{1}); };
         },
         ResultCode::Success, "C0 08 04 00 D0 01 2B 00 01 00"},
        {"channel enable 2 not supported",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // Mode 2 is one the feature knows, but it is not in this unit's list, so the call is
             // refused before anything is sent.
             auto feature = enable10(bed);
             return [feature] { return feature->SetTesselChannelEnable(ZORV_PZIM_TesselChannelEnableMode{2}); };
         },
         ResultCode::InvalidArgument, ""},
        {"channel enable setting 2 not supported",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = enable10(bed);
             // A record is loaded first, so that the refusal can only come from the unsupported
             // mode and not from missing data. This covers the path by setting name; the case
             // before covers the record.
             InertialReplyLater(feature, BlockReply(0x2B, "01 00", false));
             return [feature] { return InertialSettingWrite(feature, "channel.channel", 2); };
         },
         ResultCode::InvalidArgument, ""},
        {"I/O trigger record, no channel word",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = ioTrigger(bed);
             // Six words and twelve reserved bytes make 24, and with the sub-message id 26, or 1A.
             // The reserved bytes are filled with AA to show that they are sent as the caller gave
             // them; zeros would hide a block that clears them.
             ZORV_PZIM_TesselIoTriggerParams params{1, 2, 3, 1, 11, 2, {}};
             for (auto& byte : params.reserved) {
                 byte = 0xAA;
             }
             return [feature, params] { return feature->SetTesselIoTriggerParams(params); };
         },
         ResultCode::Success,
         "C0 08 1A 00 D0 01 17 00 01 00 02 00 03 00 01 00 0B 00 02 00 AA AA AA AA AA AA AA AA AA AA AA AA"},
        {"I/O 2 mode 16 not supported",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = ioTrigger(bed);
             // The 16 is in the fifth word, the mode of I/O 2, while the other fields hold
             // acceptable values.
             return [feature] { return feature->SetTesselIoTriggerParams(ZORV_PZIM_TesselIoTriggerParams{0, 0, 1, 1, 16, 1, {}}); };
         },
         ResultCode::InvalidArgument, ""},
        {"I/O 1 mode setting 17 not supported",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = ioTrigger(bed);
             // Built without a channel word, as this block is unit-wide; with one the reply would
             // have the wrong size and nothing would be cached.
             InertialReplyLater(feature, BlockReply(0x17, "00 00 00 00 01 00 01 00 01 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00", false));
             return [feature] { return InertialSettingWrite(feature, "io.io1.mode", 17); };
         },
         ResultCode::InvalidArgument, ""},
        {"trigger input absolute move -2000000000",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = withRecord([](ScriptedModuleBed& b) { return AddInertialBlock<TesselMoveAbsoluteParamsDeviceFeature>(b); },
                                       0x34, "00 00 00 00")(bed);
             // Exactly the lower limit. -2000000000 is 0x88CA6C00 in two's complement, sent as 00
             // 6C CA 88.
             return [feature] { return InertialSettingWrite(feature, "io.triggerInput.moveAbsolute", -2000000000); };
         },
         ResultCode::Success, "C0 08 08 00 D0 01 34 00 01 00 00 6C CA 88"},
        {"trigger input absolute move 2000000000",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = withRecord([](ScriptedModuleBed& b) { return AddInertialBlock<TesselMoveAbsoluteParamsDeviceFeature>(b); },
                                       0x34, "00 00 00 00")(bed);
             // The upper limit, 0x77359400, which still fits a signed 32-bit field.
             return [feature] { return InertialSettingWrite(feature, "io.triggerInput.moveAbsolute", 2000000000); };
         },
         ResultCode::Success, "C0 08 08 00 D0 01 34 00 01 00 00 94 35 77"},
        {"PID record",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // Four 32-bit fields and a 16-bit one give a record of 18 bytes, so the length is 18
             // + 4 = 22, or 16 in hex. The last field is sent as two bytes, 05 00.
             auto feature = AddInertialBlock<TesselPidParamsDeviceFeature>(bed);
             return [feature] { return feature->SetDcPidParams(ZORV_DcPidParams{1, 2, 3, 4, 5}); };
         },
         ResultCode::Success,
         "C0 08 16 00 D0 01 36 00 01 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00"},
        {"trigger pulse width 100 at offset 24, reserved bytes as held",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // The loaded fields count from 1 to 8, so the 07 at offset 24 is the one that must
             // become 64, the hex for 100. The cycles at offset 28 stay 08, although their row
             // comes before the pulse width in the settings list; writing by list position would
             // mix the two up.
             auto feature = withRecord(
                 [](ScriptedModuleBed& b) { return AddInertialBlock<TesselTriggerParamsDeviceFeature>(b); }, 0x19,
                 "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00 "
                 "A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC")(bed);
             return [feature] { return InertialSettingWrite(feature, "io.triggerOuput.pulseWidth", 100); };
         },
         ResultCode::Success,
         "C0 08 30 00 D0 01 19 00 01 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 "
         "64 00 00 00 08 00 00 00 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC"},
        {"trigger pulses forward -1",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // The loaded record is within its limits, with a pulse width of 1 at offset 24, so
             // the refusal is due to the new value. -1 is below the minimum of 0 and must not go
             // out as the bit pattern FF FF FF FF.
             auto feature = withRecord(
                 [](ScriptedModuleBed& b) { return AddInertialBlock<TesselTriggerParamsDeviceFeature>(b); }, 0x19,
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 "
                 "00 00 00 00 00 00 00 00 00 00 00 00")(bed);
             return [feature] { return InertialSettingWrite(feature, "io.triggerOuput.numberPulsesForward", -1); };
         },
         ResultCode::InvalidArgument, ""},
        {"open-loop position -10000000",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = withRecord([](ScriptedModuleBed& b) { return AddInertialBlock<OpenLoopMoveParamsDeviceFeature>(b); },
                                       0x46, "00 00 00 00")(bed);
             // The lower limit again: -10000000 is 0xFF676980, sent as 80 69 67 FF.
             return [feature] { return InertialSettingWrite(feature, "move.presetOpenLoopPosition", -10000000); };
         },
         ResultCode::Success, "C0 08 08 00 D0 01 46 00 01 00 80 69 67 FF"},
        {"stage type 2",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // A two-byte type followed by two further bytes make a record of 4, hence a length of
             // 8.
             auto feature = AddInertialBlock<StageSelectParamsDeviceFeature>(bed);
             return [feature] { return feature->SetStageSelectParams(ZORV_PZIM_StageSelectParams{2, {0, 0}}); };
         },
         ResultCode::Success, "C0 08 08 00 D0 01 38 00 01 00 02 00 00 00"},
        {"stage type 3 by name, without a load",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // No reply is queued here, on purpose: unlike the blocks above, this one must accept
             // a write by name without a record having been loaded, and it sends zeros for the
             // remaining bytes.
             auto feature = AddInertialBlock<StageSelectParamsDeviceFeature>(bed);
             return [feature] { return InertialSettingWrite(feature, "stage.type", 3); };
         },
         ResultCode::Success, "C0 08 08 00 D0 01 38 00 01 00 03 00 00 00"},
        {"limit switch modes 1 and 2",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // Three words, 1, 2 and 0, make 6 bytes and a length of 10, or 0A.
             auto feature = AddInertialBlock<LimitSwitchParamsDeviceFeature>(bed);
             return [feature] { return feature->SetLimitSwitchParams(ZORV_PZIM_LimitSwitchParams{1, 2, 0}); };
         },
         ResultCode::Success, "C0 08 0A 00 D0 01 0B 00 01 00 01 00 02 00 00 00"},
        {"limit switch mode 6 first",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // The bad mode comes first here and second in the next case, so that a check of one
             // field alone would not pass both.
             auto feature = AddInertialBlock<LimitSwitchParamsDeviceFeature>(bed);
             return [feature] { return feature->SetLimitSwitchParams(ZORV_PZIM_LimitSwitchParams{6, 1, 0}); };
         },
         ResultCode::InvalidArgument, ""},
        {"limit switch mode 128 second",
         [](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             auto feature = AddInertialBlock<LimitSwitchParamsDeviceFeature>(bed);
             return [feature] { return feature->SetLimitSwitchParams(ZORV_PZIM_LimitSwitchParams{1, 128, 0}); };
         },
         ResultCode::InvalidArgument, ""},
        {"stage jog mode 3 (no discrete check)",
         [=](ScriptedModuleBed& bed) -> std::function<ResultCode()> {
             // Step size 1, velocity 800 (20 03) and acceleration 1 are the lowest values their
             // settings allow, so the open-loop fields are valid before the write.
             auto feature = withRecord(
                 [](ScriptedModuleBed& b) { return AddInertialBlock<JogParamsDeviceFeature>(b); }, 0x44,
                 "01 00 01 00 00 00 20 03 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")(bed);
             // Mode 3 is not among the values the setting offers, yet it is written as it is. A
             // discrete check added to this block would break the case.
             return [feature] { return InertialSettingWrite(feature, "jog.mode", 3); };
         },
         ResultCode::Success,
         "C0 08 1E 00 D0 01 44 00 01 00 03 00 01 00 00 00 20 03 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
}

TEST(InertialBlockSendsTest, EachRecordOrSettingSendsItsBytesOrIsRefusedBeforeSending) {
    for (const InertialSendCase& c : InertialSendCases()) {
        SCOPED_TRACE(c.name);
        ScriptedModuleBed bed;
        // Held after the bed in declaration order, so the action and the feature it captures are
        // released before the bed.
        const std::function<ResultCode()> act = c.prepare(bed);
        bed.Initialize();
        // Handed straight to the features, so the scripted controller sees none of this and its
        // request count stays at zero.
        for (const auto& reply : InertialPendingReplies()) {
            reply();
        }
        // Empties the shared list for the next case and drops the references to this bed's
        // features.
        InertialPendingReplies().clear();
        // For a refused write nothing is expected, and the count of zero below proves that nothing
        // went out.
        if (*c.sent != '\0') {
            bed.controller.Expect(c.sent);
        }
        EXPECT_EQ(act(), c.result);
        EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
        // Counts as well as matches, so that a record sent twice fails the case.
        EXPECT_EQ(bed.controller.Requests().size(), *c.sent != '\0' ? 1U : 0U);
    }
}


// A second reply that changes only what a block keeps without a setting
// (or nothing) raises the block's notification alone (or nothing).
struct InertialChangeCase {
    const char* name;
    std::function<std::shared_ptr<DeviceFeature>(ScriptedModuleBed&)> make;
    // Fills the empty cache. Its own events are discarded, and the second reply is judged against
    // it.
    Bytes first;
    Bytes second;
    // A number after # is the id of the block's notification; other entries are names of settings.
    // The comparison is exact, so the notification must come before the names.
    std::vector<std::string> events;
};

TEST(InertialBlockChangesTest, ASecondRecordAnnouncesOnlyWhatChanged) {
    // In the forward interval case 1000 (E8 03) becomes 2000 (D0 07), a field that has a setting,
    // so its name follows #82. The two I/O trigger words 1 and 2 become 3 and 4 but belong to no
    // setting, which leaves #17 alone. The PID block has no settings at all, so a change of its
    // last word gives just #90.
    const std::vector<InertialChangeCase> cases = {
        {"panel trailing bytes",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TesselMmiParamsDeviceFeature>(bed); },
         BlockReply(0x15, "01 00 0A 00 00 00 01 00 00 00 00 00 00 00 00 00 32 00 00 00 00 00 00 00 00 00"),
         BlockReply(0x15, "01 00 0A 00 00 00 01 00 00 00 00 00 00 00 00 00 32 00 01 02 03 04 05 06 07 08"),
         {"#19"}},
        {"feedback signal bytes 2 to 13",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TesselFeedbackSignalParamsDeviceFeature>(bed, true); },
         BlockReply(0x30, "01 00 00 00 00 00 00 00 00 00 00 00 00 00"),
         BlockReply(0x30, "01 00 01 02 03 04 05 06 07 08 09 0A 0B 0C"), {"#85"}},
        {"I/O trigger channels",
         [](ScriptedModuleBed& bed) {
             return AddInertialBlock<TesselIoTriggerParamsDeviceFeature>(bed, InertialCompactTriggerModes);
         },
         BlockReply(0x17, "01 00 02 00 01 00 01 00 0A 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00", false),
         BlockReply(0x17, "03 00 04 00 01 00 01 00 0A 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00", false), {"#17"}},
        {"trigger forward interval 1000 to 2000",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TesselTriggerParamsDeviceFeature>(bed); },
         BlockReply(0x19, "00 00 00 00 E8 03 00 00 05 00 00 00 00 00 00 00 E8 03 00 00 05 00 00 00 "
                          "64 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
         BlockReply(0x19, "00 00 00 00 D0 07 00 00 05 00 00 00 00 00 00 00 E8 03 00 00 05 00 00 00 "
                          "64 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
         {"#82", "io.triggerOuput.intervalForward"}},
        {"PID record changed",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TesselPidParamsDeviceFeature>(bed); },
         BlockReply(0x36, "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00"),
         BlockReply(0x36, "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 06 00"), {"#90"}},
        {"PID record equal",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TesselPidParamsDeviceFeature>(bed); },
         BlockReply(0x36, "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00"),
         BlockReply(0x36, "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00"), {}},
        {"position counts equal",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<PositionCountsDeviceFeature>(bed); },
         BlockReply(0x05, "01 00 00 00 02 00 00 00"), BlockReply(0x05, "01 00 00 00 02 00 00 00"), {}},
    };
    for (const InertialChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModuleBed bed;
        const auto feature = c.make(bed);
        Testing::NamedNotificationRecorder notifications;
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
        ASSERT_TRUE(feature->ProcessQelMessage(0x08C2, c.first));
        // Taking the events also clears the recorder, so the comparison below sees the second
        // reply alone. It further shows that the first record was announced.
        EXPECT_FALSE(notifications.TakeEvents().empty());
        // An equal record still counts as handled; it is merely not announced.
        ASSERT_TRUE(feature->ProcessQelMessage(0x08C2, c.second));
        EXPECT_EQ(notifications.Events(), c.events);
        // The recorder is destroyed before the feature, so it has to be withdrawn while both
        // exist.
        feature->UnregisterNotificationConsumer(&notifications);
    }
}

// Replies of the wrong size, as the blocks' own message names spell them.
TEST(InertialBlockSizesTest, AWrongSizeIsLoggedWithTheBlocksNameAndIgnored) {
    struct SizeCase {
        const char* name;
        std::function<std::shared_ptr<DeviceFeature>(ScriptedModuleBed&)> make;
        Bytes packet;
        const char* line;
    };
    // A good packet is 8 bytes for header and sub-message id, 2 for the channel word if carried,
    // and the record. The panel reply without its word has 8 + 26 = 34 bytes instead of 36; the
    // I/O trigger with a word it should not have has 8 + 2 + 24 = 34 instead of 32. The names in
    // the lines are matched literally, odd spellings included.
    const std::vector<SizeCase> cases = {
        {"panel record without channel word",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TesselMmiParamsDeviceFeature>(bed); },
         BlockReply(0x15, "01 00 0A 00 00 00 01 00 00 00 00 00 00 00 00 00 32 00 00 00 00 00 00 00 00 00", false),
         "Received SUBMSG_PZMOT_GET_TESSELMMIPARAMS packet with unexpected size (34 bytes, expected 36). The packet "
         "was ignored."},
        {"channel enable with channel word",
         [](ScriptedModuleBed& bed) {
             return AddInertialBlock<TesselChannelEnableDeviceFeature>(
                 bed, std::vector<ZORV_PZIM_TesselChannelEnableMode>{1, 0});
         },
         BlockReply(0x2B, "01 00"),
         "Received SUBMSG_PZMOT_GET_TESSELCHANNELNELENABLEMODE packet with unexpected size (12 bytes, expected 10). "
         "The packet was ignored."},
        {"I/O trigger with channel word",
         [](ScriptedModuleBed& bed) {
             return AddInertialBlock<TesselIoTriggerParamsDeviceFeature>(bed, InertialCompactTriggerModes);
         },
         BlockReply(0x17, "01 00 02 00 01 00 01 00 0A 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00"),
         "Received HCMSG_PZMOT_GET_PARAMS packet with unexpected size (34 bytes, expected 32). The packet was "
         "ignored."},
        {"stage jog one byte short",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<JogParamsDeviceFeature>(bed); },
         BlockReply(0x44, "01 00 01 00 00 00 20 03 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
         "Received Get_PZMOT_JogParams packet with unexpected size (35 bytes, expected 36). The packet was ignored."},
        {"trigger target one byte short",
         [](ScriptedModuleBed& bed) { return AddInertialBlock<TriggerTargetPositionDeviceFeature>(bed); },
         BlockReply(0x3D, "01 00 00"),
         "Received Get_PZMOT_TPOS packet with unexpected size (13 bytes, expected 14). The packet was ignored."},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModuleBed bed;
        const auto feature = c.make(bed);
        Testing::NamedNotificationRecorder notifications;
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
        // BlockReply computes the length field from the bytes given, so these packets are
        // consistent in themselves. The refusal comes from the size the block requires.
        EXPECT_FALSE(feature->ProcessQelMessage(0x08C2, c.packet));
        // Waits for the line rather than looking once, so the check does not depend on when the
        // log is written.
        EXPECT_TRUE(bed.log->WaitFor(c.line, 60s));
        EXPECT_TRUE(notifications.Events().empty());
        feature->UnregisterNotificationConsumer(&notifications);
    }
}

TEST(InertialChannelEnableTest, OffersOnlyTheSupportedModesAndKeepsARefusedBatchPending) {
    ScriptedModuleBed bed;
    const auto feature =
        AddInertialBlock<TesselChannelEnableDeviceFeature>(bed, std::vector<ZORV_PZIM_TesselChannelEnableMode>{1, 0});
    bed.Initialize();
    std::vector<std::shared_ptr<ISettingStore>> stores;
    feature->GetSettingStores(stores);
    ASSERT_EQ(stores.size(), 1U);
    DiscreteValues offered;
    stores[0]->GetDiscreteValues(offered);
    // The modes were passed as 1, 0 but come back in numerical order with their texts. The other
    // known modes are left out.
    EXPECT_EQ(offered, (DiscreteValues{{0, "None"}, {1, "Channel 1"}}));

    // Loads a record, so that the batch below can fail only because of its mode.
    ASSERT_TRUE(feature->ProcessQelMessage(0x08C2, BlockReply(0x2B, "01 00", false)));
    constexpr std::int32_t Batch = 3;
    // Inside a batch the unsupported mode 2 is accepted for now; it is judged when the batch is
    // completed.
    EXPECT_EQ(feature->SetSetting("channel.channel", Integer(2), Batch), ResultCode::Success);
    EXPECT_EQ(feature->CompleteBatchUpdate(Batch), ResultCode::InvalidArgument);
    // Completing a second time gives the same refusal, which shows that a failed completion does
    // not discard the pending value.
    EXPECT_EQ(feature->CompleteBatchUpdate(Batch), ResultCode::InvalidArgument);
    feature->AbandonBatchUpdate(Batch);
    // After the batch is abandoned nothing is pending under its number, and completing it succeeds
    // without sending.
    EXPECT_EQ(feature->CompleteBatchUpdate(Batch), ResultCode::Success);
    EXPECT_TRUE(bed.controller.Requests().empty());
}

// The unit-wide blocks carry no channel word: an axis on channel 2 takes
// the unit's reply as it is.
TEST(InertialChannelEnableTest, UnitWideRepliesAreNotTestedForTheChannel) {
    ScriptedModuleBed bed(0x50, std::byte{0x02});
    const auto enable =
        AddInertialBlock<TesselChannelEnableDeviceFeature>(bed, std::vector<ZORV_PZIM_TesselChannelEnableMode>{0, 2});
    const auto trigger = AddInertialBlock<TesselIoTriggerParamsDeviceFeature>(bed, InertialCompactTriggerModes);
    bed.Initialize();
    // On this bed of channel 2 a reply tested for its channel could be rejected. These carry no
    // word to test, so both blocks must take them.
    EXPECT_TRUE(enable->ProcessQelMessage(0x08C2, BlockReply(0x2B, "02 00", false)));
    EXPECT_TRUE(trigger->ProcessQelMessage(
        0x08C2, BlockReply(0x17, "01 00 02 00 01 00 01 00 0A 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00", false)));
    ZORV_PZIM_TesselChannelEnableMode mode = 0;
    // A wait of 0 reads the cache, proving that the reply was stored and not just reported as
    // handled.
    EXPECT_EQ(enable->GetTesselChannelEnable(&mode, 0ms), ResultCode::Success);
    EXPECT_EQ(+mode, 2);
}

TEST(InertialIoTriggerTest, BothModeSettingsOfferTheSupportedModesOnly) {
    ScriptedModuleBed bed;
    // The bed is never initialised here: the setting stores can be listed from an unbound feature.
    const auto feature = AddInertialBlock<TesselIoTriggerParamsDeviceFeature>(bed, InertialCompactTriggerModes);
    std::vector<std::shared_ptr<ISettingStore>> stores;
    feature->GetSettingStores(stores);
    std::vector<std::string> modeSettings;
    for (const auto& store : stores) {
        if (store->GetName().ends_with(".mode")) {
            DiscreteValues offered;
            store->GetDiscreteValues(offered);
            EXPECT_EQ(offered.size(), 11U);
            // 16, 17 and 18 are outside the compact controllers' list, so neither setting may
            // offer them.
            EXPECT_EQ(offered.count(16) + offered.count(17) + offered.count(18), 0U);
            EXPECT_EQ(offered.at(15), "Trigger Out - Position Step Both");
            modeSettings.push_back(store->GetName());
        }
    }
    // Checks the names found, since the loop would pass without testing anything if no setting
    // matched.
    EXPECT_EQ(modeSettings, (std::vector<std::string>{"io.io1.mode", "io.io2.mode"}));
}

TEST(InertialSupportedModesTest, AModeOutsideTheKnownOnesIsAWiringFault) {
    // Each constructor gets a valid command, so the exception can only be about the modes.
    const auto command = [] { return std::make_shared<Protocol::Qel::SubmessageQelCommand>(); };
    // Known modes run from 0 to 6, so 7 is one too many. The valid 0 beside it shows that a single
    // bad entry is enough.
    EXPECT_THROW(TesselChannelEnableDeviceFeature(FirmwareVersion(), command(),
                                                  std::vector<ZORV_PZIM_TesselChannelEnableMode>{0, 7}),
                 std::invalid_argument);
    // 5 lies in the gap between the known modes 4 and 10, so a plain check against the highest
    // mode would miss it.
    EXPECT_THROW(TesselIoTriggerParamsDeviceFeature(FirmwareVersion(), command(),
                                                    std::vector<ZORV_PZIM_TesselIoTriggerMode>{0, 5}),
                 std::invalid_argument);
}

TEST(InertialFeedbackSignalTest, WithoutTheFlagThereIsNoSettingButTheRecordWorks) {
    ScriptedModuleBed bed;
    // The flag is false here, whereas the suite's case passes true and expects the mode setting.
    const auto feature = AddInertialBlock<TesselFeedbackSignalParamsDeviceFeature>(bed, false);
    bed.Initialize();
    std::vector<std::shared_ptr<ISettingStore>> stores;
    feature->GetSettingStores(stores);
    EXPECT_TRUE(stores.empty());
    // The record has 14 bytes, so the length is 14 + 4 = 18, or 12 in hex. No reply has been
    // loaded before this write.
    bed.controller.Expect("C0 08 12 00 D0 01 30 00 01 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(feature->SetTesselFeedbackSignalParams(ZORV_PZIM_TesselFeedbackSignalParams{1, 0, {}}),
              ResultCode::Success);
    ZORV_PZIM_TesselFeedbackSignalParams cached{};
    // Nothing was ever received, so the mode read back with a wait of 0 comes from the record just
    // sent: a successful write updates the cache.
    EXPECT_EQ(feature->GetTesselFeedbackSignalParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(+cached.mode, 1);
    // Key 0 still writes the mode on the cached record.
    bed.controller.Expect("C0 08 12 00 D0 01 30 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // Goes by the numeric key instead of a setting name, so it works although the block offers no
    // settings. The cached mode 1 becomes 0 and the rest is sent again.
    EXPECT_EQ(feature->UpdateParams(0, Integer(0), std::nullopt), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(InertialPidTest, AReadIsNotSupportedWhateverItsWait) {
    ScriptedModuleBed bed;
    const auto feature = AddInertialBlock<TesselPidParamsDeviceFeature>(bed);
    bed.Initialize();
    // Filled with sevens so that a read which is refused but still writes to its output would be
    // noticed.
    ZORV_DcPidParams params{7, 7, 7, 7, 7};
    // Covers both ways of reading, from the cache and by asking the controller; neither may answer
    // or send a request.
    for (const auto wait : {0ms, 1000ms}) {
        EXPECT_EQ(feature->GetDcPidParams(&params, wait), ResultCode::FunctionNotSupported);
    }
    EXPECT_EQ(+params.proportional, 7U);
    EXPECT_TRUE(bed.controller.Requests().empty());
}

TEST(InertialTriggerTargetTest, ACacheReadBeforeAnyAnswerAndRepeatedEqualAnswers) {
    ScriptedModuleBed bed;
    const auto feature = AddInertialBlock<TriggerTargetPositionDeviceFeature>(bed);
    Testing::NamedNotificationRecorder notifications;
    feature->RegisterNotificationConsumer(&notifications);
    bed.Initialize();
    std::int32_t position = 0;
    // A wait of 0 looks in the cache alone, which is empty, and the target position is not
    // requested.
    EXPECT_EQ(feature->GetPiezoInertialMotorTriggerTargetPosition(&position, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed.controller.Requests().empty());

    // The request has no data, so the sub-message id 3D and the channel 01 sit in the third and
    // fourth header bytes. The reply FE FF FF FF is -2 when read as signed.
    bed.controller.Expect("C1 08 3D 01 50 01").Reply(BlockReply(0x3D, "FE FF FF FF"));
    EXPECT_EQ(feature->GetPiezoInertialMotorTriggerTargetPosition(&position, 5000ms), ResultCode::Success);
    EXPECT_EQ(position, -2);
    // The same answer again is handled but raises nothing, so the one event below belongs to the
    // first answer.
    EXPECT_TRUE(feature->ProcessQelMessage(0x08C2, BlockReply(0x3D, "FE FF FF FF")));
    EXPECT_EQ(notifications.Events(), std::vector<std::string>{"#74"});
    feature->UnregisterNotificationConsumer(&notifications);
}

TEST(InertialStageSelectTest, LoadingStoresTheFirstFamilyWithoutAskingTheController) {
    ScriptedModuleBed bed;
    const auto feature = AddInertialBlock<StageSelectParamsDeviceFeature>(bed);
    Testing::NamedNotificationRecorder notifications;
    feature->RegisterNotificationConsumer(&notifications);
    bed.Initialize();
    // No reply is scripted and no request may be seen at the end, so the load must supply the
    // record itself instead of waiting for one.
    EXPECT_EQ(feature->LoadParams(2500ms), ResultCode::Success);
    EXPECT_EQ(notifications.TakeEvents(), (std::vector<std::string>{"#86", "stage.type"}));
    ZORV_Setting setting{};
    ASSERT_EQ(feature->GetSetting("stage.type", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, 1);
    // The sum is 0 only if neither flag is set, so the stage type has no range.
    EXPECT_EQ(setting.hasMin + setting.hasMax, 0);
    // The second load finds the same type already stored, so it succeeds without announcing
    // anything.
    EXPECT_EQ(feature->LoadParams(2500ms), ResultCode::Success);
    EXPECT_TRUE(notifications.Events().empty());
    EXPECT_TRUE(bed.controller.Requests().empty());
    feature->UnregisterNotificationConsumer(&notifications);
}

// The stage jog reads its closed-loop fields as unsigned 32 bits.
TEST(InertialStageJogTest, ANegativeClosedLoopStepShowsAsItsBitPattern) {
    ScriptedModuleBed bed;
    const auto feature = AddInertialBlock<JogParamsDeviceFeature>(bed);
    bed.Initialize();
    // The four FF bytes are at offset 14, the closed-loop step size, behind a 2-byte mode and
    // three 4-byte open-loop fields.
    ASSERT_TRUE(feature->ProcessQelMessage(
        0x08C2, BlockReply(0x44, "01 00 01 00 00 00 20 03 00 00 01 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00")));
    ZORV_PZIM_JogParams cached{};
    EXPECT_EQ(feature->GetJogParams(&cached, 0ms), ResultCode::Success);
    EXPECT_EQ(+cached.closedLoopStepSize, -1);  // a copy: the record is packed
    ZORV_Setting setting{};
    ASSERT_EQ(feature->GetSetting("jog.closedLoopStepSize", setting, 0ms), ResultCode::Success);
    // The same 32 bits read as unsigned give 2^32 - 1. This is far above the setting's maximum of
    // 2000000, so a value from the controller is shown as received and is not limited.
    EXPECT_EQ(+setting.value.integerValue, 4294967295LL);
}

class InertialPulseAcquireTest : public ::testing::Test {
protected:
    // The constructor's body runs after the members below are built, so feature_ is already in the
    // module when the bed binds it.
    InertialPulseAcquireTest() { bed_.Initialize(); }

    ScriptedModuleBed bed_;
    // Counts as connected unless a test calls Set(false). It has to be declared before feature_,
    // which keeps its address.
    Testing::FakeConnectedProduct stage_;
    std::shared_ptr<PulseParaAcquireDeviceFeature> feature_ = bed_.module.Add(
        std::make_shared<PulseParaAcquireDeviceFeature>(FirmwareVersion(), &stage_,
                                                        std::make_shared<Protocol::Qel::StandardQelCommand>()));
};

TEST_F(InertialPulseAcquireTest, WithoutAStageNothingIsSent) {
    stage_.Set(false);
    // The stage is checked before the command is sent, so the 10 s wait is never a reason to
    // contact the controller.
    EXPECT_EQ(feature_->PulseParaAcquire(10000ms), ResultCode::ConnectedProductNotSet);
    EXPECT_TRUE(bed_.controller.Requests().empty());
}

TEST_F(InertialPulseAcquireTest, TheChannelsAcquiredMessageEndsTheWait) {
    // Another channel's message and a wrong size first: neither ends it.
    bed_.controller.Expect("02 21 01 00 50 01")
        .Reply("03 21 02 00 01 50")
        .Reply("03 21 02 00 81 50 00 00")
        .Reply("03 21 01 00 01 50");
    EXPECT_EQ(feature_->PulseParaAcquire(10000ms), ResultCode::Success);
    // The complaint shows that the second reply did arrive and was dropped, so the success above
    // came from the third.
    EXPECT_TRUE(bed_.log->WaitFor("Received HCMSG_PZMOT_PULSE_PARA_ACQUIRED packet with unexpected size (8 bytes, "
                                  "expected at least 6). The packet was ignored.",
                                  60s));
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(InertialPulseAcquireTest, AWrongSizeAloneEndsNothing) {
    bed_.controller.Expect("02 21 01 00 50 01").Reply("03 21 02 00 81 50 00 00");
    // The bad packet must not count as an answer, so the call has to use up its whole wait. That
    // is kept to 300 ms because the test really sits through it.
    EXPECT_EQ(feature_->PulseParaAcquire(300ms), ResultCode::Timeout);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
