/*
 * Asks the provider through the IGetRemoteAddress interface and expects success, with the caller's
 * byte changed from 0 to 0x11.
 */
#include "protocol/motherboardaddressprovider.h"

#include <gtest/gtest.h>

namespace Corvelin::MotionControl::Utilities {
namespace {

TEST(MotherboardAddressProviderTest, AnswersTheMotherboardAddress) {
    MotherboardAddressProvider provider;
    Devices::IGetRemoteAddress& remote = provider;
    std::byte address{0};
    EXPECT_TRUE(remote.GetRemoteAddress(address));
    EXPECT_EQ(address, std::byte{0x11});
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
