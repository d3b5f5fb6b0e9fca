/*
 * Checks that the no-flash-programming command is refused until the module is initialized, and
 * that it then sends one six-byte frame whose address bytes follow the controller the bed was
 * built for.
 */
#include "devices/features/framework/noflashprogrammingdevicefeature.h"

#include <gtest/gtest.h>

#include <memory>

#include "protocol/standardqelcommand.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Devices::Features {
namespace {

TEST(NoFlashProgrammingDeviceFeatureTest, NamesTheControllerByItsOwnAddress) {
    for (const std::uint8_t address : {std::uint8_t{0x50}, std::uint8_t{0x23}}) {
        Testing::ScriptedModuleBed bed(address);
        auto feature = bed.module.Add(std::make_shared<NoFlashProgrammingDeviceFeature>(
            FirmwareVersion(), std::make_shared<Protocol::Qel::StandardQelCommand>()));
        EXPECT_EQ(feature->SendNoFlashProgramming(), ResultCode::NotInitialized);

        bed.Initialize();
        // The address fills bytes 2 and 4, so for 0x23 the frame is 18 00 23 00 23 01; a
        // hard-coded 0x50 would fail the second round.
        const Testing::Bytes expected{std::byte{0x18}, std::byte{0x00}, std::byte{address},
                                      std::byte{0x00}, std::byte{address}, std::byte{0x01}};
        bed.controller.Expect(expected);
        EXPECT_EQ(feature->SendNoFlashProgramming(), ResultCode::Success);
        EXPECT_TRUE(bed.controller.AllExpectationsMet()) << bed.controller.Describe();
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Features
