/*
 * Tests digital outputs in their module and rack variants, and digital inputs. Output states
 * travel in the third byte of a short message, while input states arrive as a 32-bit word after
 * the header. Both features cache what they learn and notify on change; a set of the outputs fills
 * the cache without a reply. A feature must be added to the module and the bed initialized before
 * calls succeed, and the last test reads the inputs while another thread stores them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/io/digitalinputsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/tornreads.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::ScriptedModuleBed;

// Gives each feature a command object of its own.
std::shared_ptr<Protocol::Qel::StandardQelCommand> Command() {
    return std::make_shared<Protocol::Qel::StandardQelCommand>();
}

TEST(DigitalOutputsDeviceFeatureTest, ASetIsSentInTheFirstParameterByteAndCachedWithoutAReply) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(
        std::make_shared<DigitalOutputsDeviceFeature>(FirmwareVersion(), DigitalOutputsVariant::Module, Command()));
    Testing::NamedNotificationRecorder notifications;
    feature->RegisterNotificationConsumer(&notifications);
    bed.Initialize();

    ZORV_DigitalOutput states = ZORV_DigitalOutput_None;
    EXPECT_EQ(feature->GetDigitalOutputs(&states, 0ms), ResultCode::DataNotLoaded);
    // All four outputs make 0F. The message is expected twice, since setting the same states again
    // is still sent.
    bed.controller.Expect("13 02 0F 00 50 01");
    bed.controller.Expect("13 02 0F 00 50 01");
    EXPECT_EQ(feature->SetDigitalOutputs(ZORV_DigitalOutput_All), ResultCode::Success);
    EXPECT_EQ(feature->SetDigitalOutputs(ZORV_DigitalOutput_All), ResultCode::Success);
    // The second set changes nothing, so one notification covers both.
    EXPECT_EQ(notifications.Events(), std::vector<std::string>{"#7"});
    EXPECT_EQ(feature->GetDigitalOutputs(&states, 0ms), ResultCode::Success);
    EXPECT_EQ(states, ZORV_DigitalOutput_All);

    // The reply has no data part: 05 in the third byte means outputs 1 and 3.
    bed.controller.Expect("14 02 00 00 50 01").Reply("15 02 05 00 01 50");
    EXPECT_EQ(feature->GetDigitalOutputs(&states, 1000ms), ResultCode::Success);
    EXPECT_EQ(states, 5);
    // A wrong size is logged, and a waiting get goes on waiting.
    bed.controller.Expect("14 02 00 00 50 01").Reply("15 02 02 00 81 50 09 00");
    // The reply's 09 is not stored, and the get runs to its full timeout.
    EXPECT_EQ(feature->GetDigitalOutputs(&states, 200ms), ResultCode::Timeout);
    EXPECT_TRUE(bed.log->Contains(
        "Received HCMSG_MOD_GET_DIGOUTPUTS packet with unexpected size (8 bytes, expected 6). The packet was ignored."));
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
    feature->UnregisterNotificationConsumer(&notifications);
}

TEST(DigitalOutputsDeviceFeatureTest, TheRackFormAsksWith0x11AndTakesTheModuleReplyAsHandledUnread) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(
        std::make_shared<DigitalOutputsDeviceFeature>(FirmwareVersion(), DigitalOutputsVariant::Rack, Command()));
    bed.Initialize();

    // The rack variant uses message numbers of its own for request, reply and set, and puts 0x11
    // in the fourth byte of the request.
    bed.controller.Expect("29 02 00 11 50 01").Reply("30 02 03 00 01 50");
    ZORV_DigitalOutput states = ZORV_DigitalOutput_None;
    ASSERT_EQ(feature->GetDigitalOutputs(&states, 1000ms), ResultCode::Success);
    EXPECT_EQ(states, 3);

    // The module reply ends the wait (handled) without a size check and
    // leaves the cache as it was.
    bed.controller.Expect("29 02 00 11 50 01").Reply("15 02 02 00 81 50 09 00");
    EXPECT_EQ(feature->GetDigitalOutputs(&states, 1000ms), ResultCode::Success);
    // Still the 3 from the rack reply, not the 9 carried by the module reply.
    EXPECT_EQ(states, 3);
    EXPECT_EQ(bed.log->CountContaining("unexpected size"), 0u);

    // Output 4 is bit 0x08.
    bed.controller.Expect("28 02 08 00 50 01");
    EXPECT_EQ(feature->SetDigitalOutputs(ZORV_DigitalOutput_4), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST(DigitalInputsDeviceFeatureTest, EqualWordsNotifyOnceAndWrongSizesAreLogged) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<DigitalInputsDeviceFeature>(FirmwareVersion(), Command()));
    Testing::NamedNotificationRecorder notifications;
    feature->RegisterNotificationConsumer(&notifications);
    bed.Initialize();

    ZORV_DigitalInput states = 0;
    // With a pointer to fill and no timeout, the get looks at the cache and sends nothing.
    EXPECT_EQ(feature->GetDigitalInputs(&states, 0ms), ResultCode::DataNotLoaded);
    EXPECT_TRUE(bed.controller.Requests().empty());

    const std::string reply = "27 02 04 00 81 50 78 56 34 12";
    // One request is answered twice with the same word, to show that the repeat does not notify.
    bed.controller.Expect("26 02 00 00 50 01").Reply(reply).Reply(reply);
    // With a null pointer and no timeout the request is sent and the call returns at once, so the
    // test has to wait for the exchange itself.
    EXPECT_EQ(feature->GetDigitalInputs(nullptr, 0ms), ResultCode::Success);
    ASSERT_TRUE(bed.controller.WaitForExpectations(60s));
    EXPECT_EQ(feature->GetDigitalInputs(&states, 0ms), ResultCode::Success);
    // The bytes 78 56 34 12 are read low byte first.
    EXPECT_EQ(states, 0x12345678u);
    EXPECT_EQ(notifications.Events(), std::vector<std::string>{"#6"});

    // Eight data bytes make a packet of 14.
    bed.controller.Push("27 02 08 00 81 50 01 00 00 00 00 00 00 00");
    ASSERT_TRUE(bed.log->WaitFor(
        "Received HCMSG_RACK_GET_STATUSBITS packet with unexpected size (14 bytes, expected 10). The packet was "
        "ignored.",
        60s));
    bed.controller.Expect("26 02 00 00 50 01").Reply("27 02 04 00 81 50 01 00 00 00");
    ASSERT_EQ(feature->GetDigitalInputs(&states, 1000ms), ResultCode::Success);
    EXPECT_EQ(states, 1u);
    // The recorder keeps its earlier event. The second comes from the change to 1, so neither the
    // repeat nor the oversized packet added one.
    EXPECT_EQ(notifications.Events(), (std::vector<std::string>{"#6", "#6"}));
    feature->UnregisterNotificationConsumer(&notifications);
}

TEST(DigitalStatesDeviceFeatureTest, BeforeTheDeviceBindsTheCommandEveryCallGives19) {
    // These features are never added to a module, so no device has bound their commands.
    DigitalInputsDeviceFeature inputs(FirmwareVersion(), Command());
    DigitalOutputsDeviceFeature outputs(FirmwareVersion(), DigitalOutputsVariant::Module, Command());
    ZORV_DigitalInput in = 0;
    ZORV_DigitalOutput out = 0;
    EXPECT_EQ(inputs.GetDigitalInputs(&in, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(outputs.GetDigitalOutputs(&out, 0ms), ResultCode::NotInitialized);
    EXPECT_EQ(outputs.SetDigitalOutputs(out), ResultCode::NotInitialized);
}

// The reader thread stores while application threads read: a reader sees
// either nothing or one of the stored words whole, never a present but
// unwritten or torn value.
TEST(DigitalStatesDeviceFeatureTest, ReadersNeverSeeAHalfStoredWord) {
    ScriptedModuleBed bed;
    auto feature = bed.module.Add(std::make_shared<DigitalInputsDeviceFeature>(FirmwareVersion(), Command()));
    bed.Initialize();

    // The first function stores a word made from the given byte, and the second reads one back, or
    // nothing while the cache is empty.
    const int torn = Testing::CountTornReads(
        [&](std::uint8_t i) {
            Testing::Bytes packet = Testing::Hex("27 02 04 00 81 50 00 00 00 00");
            // Fills the four bytes after the header with the same value. With i = 5 the word is
            // 0x05050505, so a word with unequal bytes must be a mix of two stores.
            std::memset(packet.data() + 6, i, 4);
            EXPECT_TRUE(feature->ProcessQelMessage(0x0227, packet));
        },
        [&]() -> std::optional<std::uint32_t> {
            ZORV_DigitalInput states = 0;
            if (feature->GetDigitalInputs(&states, 0ms) != ResultCode::Success) {
                return std::nullopt;
            }
            return states;
        });
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
