/*
 * Checks the lookup from a numeric command id to the name of its constant, at both ends of the
 * known ids and for ids without a name.
 */
#include "protocol/commandname.h"

#include <gtest/gtest.h>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol {
namespace {

TEST(CommandNameTest, NamesEveryIdAsItsConstantAndAnUnknownIdAsUnknown) {
    EXPECT_EQ(CommandName(CommandIds::HCMSG_HW_DISCONNECT), "HCMSG_HW_DISCONNECT");  // the lowest
    EXPECT_EQ(CommandName(CommandIds::HCMSG_MOT_MOVE_HOMED), "HCMSG_MOT_MOVE_HOMED");
    EXPECT_EQ(CommandName(CommandIds::HCMSG_PZMOT_GET_PARAMS), "HCMSG_PZMOT_GET_PARAMS");  // the highest
    EXPECT_EQ(CommandName(0x0000), "UNKNOWN");
    EXPECT_EQ(CommandName(0x0443), "HCMSG_MOT_MOVE_HOME");
    // Near the known 0x0443 yet unnamed: a gap must not borrow a neighbour's name.
    EXPECT_EQ(CommandName(0x0449), "UNKNOWN");
    EXPECT_EQ(CommandName(0xFFFF), "UNKNOWN");
}

}  // namespace
}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol
