/*
 * Checks the three synchronized-move features byte by byte: point arrays, a parameter record and
 * the start command. The fixture adds them to one scripted module and initializes it, so the tests
 * can send at once; a separate test uses features that were never bound. Array requests are
 * checked against the point limit, the 16-bit message length and the point data pointer before
 * anything is written. The limits given to the constructors also appear as read-only settings,
 * which loading fills in without asking the controller.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/features/motion/movesyncarraydevicefeature.h"
#include "devices/features/motion/movesyncparamsdevicefeature.h"
#include "devices/features/motion/movesyncstartdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/hexbytes.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"
#include "support/valuebuilders.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

using namespace std::chrono_literals;
using Testing::Integer;
using Testing::ScriptedModuleBed;

// Four two-byte fields and an eight-byte pointer make 16 bytes. The first operand switches the
// check off where pointers have another size.
static_assert(sizeof(void*) != 8 || sizeof(ZORV_MoveSyncArray) == 16, "the array record keeps natural alignment");

// The three features as a multi-axis controller's group builds them.
class MoveSyncTest : public ::testing::Test {
protected:
    MoveSyncTest()
        : array_(bed_.module.Add(std::make_shared<MoveSyncArrayDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), 60000))),
          params_(bed_.module.Add(std::make_shared<MoveSyncParamsDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()))),
          start_(bed_.module.Add(std::make_shared<MoveSyncStartDeviceFeature>(
              FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), 1, 102400ns))) {
        // Comes after the member initializers, because the features have to be in the module
        // before it is initialized.
        bed_.Initialize();
    }

    // Point words 0x11111111, 0x22222222, ... as the controller receives them.
    static std::vector<std::uint32_t> Points(std::size_t words) {
        std::vector<std::uint32_t> points;
        for (std::size_t i = 1; i <= words; ++i) {
            // The factor stays within 1 to 15, so the product fits 32 bits: i = 1 gives
            // 0x22222222, i = 14 gives 0xFFFFFFFF and i = 15 starts again at 0x11111111. The four
            // bytes of a word are equal, so byte order cannot affect the expected text.
            points.push_back(static_cast<std::uint32_t>(0x11111111U * (i % 15 + 1)));
        }
        return points;
    }
    static std::string Hex(const std::vector<std::uint32_t>& words) {
        return Testing::ToHex(reinterpret_cast<const std::byte*>(words.data()), words.size() * 4);
    }

    // Has to stay above the features, whose initializers add them to its module.
    ScriptedModuleBed bed_;
    std::shared_ptr<MoveSyncArrayDeviceFeature> array_;
    std::shared_ptr<MoveSyncParamsDeviceFeature> params_;
    std::shared_ptr<MoveSyncStartDeviceFeature> start_;
};

TEST_F(MoveSyncTest, AnArrayCarriesItsHeadWordsAndOneWordPerSelectedAxisAndTimeInEachPoint) {
    struct Case {
        std::uint16_t axes;
        std::uint16_t points;
        std::string header;
        std::size_t words;
    };
    // Mask 0x0005 selects two axes, so a point takes three words with its time: 3 points make 9
    // words or 36 bytes, and with the 8 head bytes 44, or 2C. Mask 0x0010 lies above the four axis
    // bits, which leaves one time word per point: 8 + 8 = 16, or 10. With no points the length is
    // the head alone, and a null pointer is accepted.
    for (const Case& c : {Case{0x0005, 3, "00 0A 2C 00 D0 01", 9}, Case{0x0010, 2, "00 0A 10 00 D0 01", 2},
                          Case{0xFFF0, 0, "00 0A 08 00 D0 01", 0}}) {
        const std::vector<std::uint32_t> points = Points(c.words);
        const ZORV_MoveSyncArray array{0xA1B2, c.axes, c.points, 0xC3D4, c.words != 0 ? points.data() : nullptr};
        // The mask goes out as given, even its bits above the axes. The high byte of the point
        // count is written as zero here, so the cases must stay below 256 points.
        std::string expected = c.header + " B2 A1 " + Testing::ToHex(Testing::Bytes{std::byte(c.axes & 0xFF),
                                                                                    std::byte(c.axes >> 8)}) +
                               " " + Testing::ToHex(Testing::Bytes{std::byte(c.points & 0xFF), std::byte{0}}) +
                               " D4 C3";
        if (c.words != 0) {
            expected += " " + Hex(points);
        }
        bed_.controller.Expect(expected);
        EXPECT_EQ(array_->SetMoveSyncArray(array), ResultCode::Success) << c.axes;
        EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
    }
}

TEST_F(MoveSyncTest, ArraysTheMessageCannotCarryOrThatHaveNoPointDataAreRefusedUnsent) {
    // Holds exactly 3276 points of five words. The request for 3277 must therefore be refused
    // before its data is read.
    const std::vector<std::uint32_t> points = Points(5 * 3276);
    // Four axes: 20 bytes a point; 3276 points make 65528 data bytes, one
    // more passes the 16-bit length.
    EXPECT_EQ(array_->SetMoveSyncArray(ZORV_MoveSyncArray{0, 0x000F, 3277, 0, points.data()}),
              ResultCode::InvalidArgument);
    EXPECT_EQ(array_->SetMoveSyncArray(ZORV_MoveSyncArray{0, 0x0001, 2, 0, nullptr}), ResultCode::InvalidArgument);
    EXPECT_TRUE(bed_.controller.Requests().empty());

    EXPECT_EQ(array_->SetMoveSyncArray(ZORV_MoveSyncArray{0, 0x000F, 3276, 0, points.data()}), ResultCode::Success);
    ASSERT_EQ(bed_.controller.Requests().size(), 1u);
    // Six header bytes come on top of the data. The count of 3276 is far below the fixture's limit
    // of 60000, so here the message length alone decides.
    EXPECT_EQ(bed_.controller.Requests()[0].size(), 6u + 65528u);
}

// A controller that takes 15000 points: 15001 single-word points would fit
// the message, and are refused all the same.
TEST(MoveSyncArrayLimitTest, MorePointsThanTheControllerTakesAreRefusedUnsent) {
    ScriptedModuleBed bed;
    auto array = bed.module.Add(std::make_shared<MoveSyncArrayDeviceFeature>(
        FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), 15000));
    bed.Initialize();
    // 15001 points of one time word are 60004 bytes, 60012 with the head, which is still below
    // 65535. The refusal can only come from the point limit.
    const std::vector<std::uint32_t> points(15001);
    EXPECT_EQ(array->SetMoveSyncArray(ZORV_MoveSyncArray{0, 0, 15001, 0, points.data()}),
              ResultCode::InvalidArgument);
    EXPECT_TRUE(bed.controller.Requests().empty());
    bed.controller.Expect("00 0A 08 00 D0 01 00 00 00 00 00 00 00 00");
    EXPECT_EQ(array->SetMoveSyncArray(ZORV_MoveSyncArray{0, 0, 0, 0, nullptr}), ResultCode::Success);
    EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
}

TEST_F(MoveSyncTest, ParametersAndStartAreSentUnchangedWithoutAChannelWord) {
    ZORV_MoveSyncParams params{};
    for (std::uint8_t i = 0; i < 20; ++i) {
        params.data[i] = static_cast<std::uint8_t>(i + 1);
    }
    // The length 14 is 20 in decimal, the record itself: its first byte follows the header
    // directly, with no channel in between.
    bed_.controller.Expect("03 0A 14 00 D0 01 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14");
    EXPECT_EQ(params_->SetMoveSyncParams(params), ResultCode::Success);
    // Six data bytes: the 32-bit field low byte first, then the 16-bit one, with no padding behind
    // them.
    bed_.controller.Expect("06 0A 06 00 D0 01 04 03 02 01 06 05");
    EXPECT_EQ(start_->MoveSyncStart(ZORV_MoveSyncStartParams{0x01020304, 0x0506}), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.AllExpectationsMet()) << bed_.controller.Describe();
}

TEST_F(MoveSyncTest, LoadingShowsTheProductValuesAsReadOnlySettingsAndSendsNothing) {
    Testing::NamedNotificationRecorder notifications;
    // Registered with the start feature alone, so the array feature's own setting does not show up
    // in the events below.
    start_->RegisterNotificationConsumer(&notifications);
    ZORV_Setting setting{};
    ASSERT_EQ(start_->GetSetting("move.updateInterval", setting, 0ms), ResultCode::Success);
    // Before loading, the setting can already be queried but is marked as having no value. The
    // unary plus hands gtest a promoted copy of the field instead of a reference into the record.
    EXPECT_EQ(+setting.isValueSet, 0);

    EXPECT_EQ(array_->LoadParams(1000ms), ResultCode::Success);
    EXPECT_EQ(start_->LoadParams(1000ms), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.Requests().empty());
    EXPECT_EQ(notifications.TakeEvents(),
              (std::vector<std::string>{"move.numberOfTimePositionsArrays", "move.updateInterval"}));

    ASSERT_EQ(start_->GetSetting("move.updateInterval", setting, 0ms), ResultCode::Success);
    // The 102400ns passed to the constructor, shown as a plain count of nanoseconds.
    EXPECT_EQ(+setting.value.integerValue, 102400);
    EXPECT_EQ(+setting.isReadOnly, 1);
    EXPECT_EQ(+setting.scaleType, 6);
    EXPECT_EQ(+setting.unit, 18);
    EXPECT_STREQ(setting.displayName, "Move|Update Interval");
    ASSERT_EQ(start_->GetSetting("move.numberOfTimePositionsArrays", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, 1);
    ASSERT_EQ(array_->GetSetting("move.timePositionsArraysMaxEntryCount", setting, 0ms), ResultCode::Success);
    EXPECT_EQ(+setting.value.integerValue, 60000);
    EXPECT_STREQ(setting.displayName, "Move|Time-Positions Arrays Max. Entry Count");

    EXPECT_EQ(start_->SetSetting("move.updateInterval", Integer(1), std::nullopt), ResultCode::ItemIsReadOnly);
    EXPECT_EQ(array_->SetSetting("move.timePositionsArraysMaxEntryCount", Integer(1), 3),
              ResultCode::ItemIsReadOnly);
    // The refused change under batch 3 left nothing to write, so completing the batch succeeds
    // without a message.
    EXPECT_EQ(array_->CompleteBatchUpdate(3), ResultCode::Success);
    EXPECT_TRUE(bed_.controller.Requests().empty());
    // The recorder is a local and is destroyed before the fixture's features, so it has to be
    // taken off first.
    start_->UnregisterNotificationConsumer(&notifications);
}

TEST(MoveSyncUnboundTest, BeforeTheDeviceBindsTheCommandEveryFeatureGives19) {
    const std::uint32_t point = 0;
    MoveSyncArrayDeviceFeature array(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), 10);
    MoveSyncParamsDeviceFeature params(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>());
    MoveSyncStartDeviceFeature start(FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>(), 1,
                                     102400ns);
    // The arguments are valid, one point with one word of data and a limit of 10, so the result
    // can only come from the unbound command.
    EXPECT_EQ(array.SetMoveSyncArray(ZORV_MoveSyncArray{0, 0, 1, 0, &point}), ResultCode::NotInitialized);
    EXPECT_EQ(params.SetMoveSyncParams(ZORV_MoveSyncParams{}), ResultCode::NotInitialized);
    EXPECT_EQ(start.MoveSyncStart(ZORV_MoveSyncStartParams{}), ResultCode::NotInitialized);
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
