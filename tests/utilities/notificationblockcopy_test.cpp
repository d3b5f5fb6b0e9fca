/*
 * Checks that a notification's two 32-bit parameters reach the callback intact, even after the
 * memory they referred to has gone. The first test builds blocks in inner scopes, copies them,
 * lets them go and raises the copies afterwards, reading the contents back through the addresses
 * the callback receives. The second covers parameters that must come out exactly as they went in.
 */
#include "utilities/notificationblockcopy.h"

#include <cstring>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/lowaddressblock.h"
#include "utilities/statusitemschangedblock.h"

namespace Corvelin::MotionControl::Utilities {
namespace {

// Widens to pointer size before the cast, so a 32-bit address becomes a full pointer with its
// upper bits zero.
const std::byte* At(std::uint32_t address32) {
    return reinterpret_cast<const std::byte*>(static_cast<std::uintptr_t>(address32));
}

// A copy made while the raising call's blocks lived still gives the
// callback what they held once they are gone and their memory reused.
TEST(NotificationBlockCopyTest, RaisesCopiesOfBlocksThatHaveGone) {
    const std::vector<ZORV_StatusItemId> changed{7, 9, 11};
    std::optional<NotificationBlockCopy> statusCopy;
    std::optional<NotificationBlockCopy> nameCopy;
    {
        const LowAddressBlock ids(changed.data(), changed.size() * sizeof(ZORV_StatusItemId));
        // The header holds the address of a second block, so copying the header's bytes alone is
        // not enough: the ids must be copied too and reached through idsAddress.
        const StatusItemsChangedBlock header{3, ids.GetAddress32()};
        const LowAddressBlock block(&header, sizeof(header));
        ASSERT_TRUE(block.IsValid()) << "no memory below 4 GiB here";
        statusCopy.emplace(ZORV_NotificationId_StatusItemsChanged, block.GetAddress32(), sizeof(header));
    }
    {
        char name[128] = "move.acceleration";
        const LowAddressBlock block(name, sizeof(name));
        nameCopy.emplace(ZORV_NotificationId_SettingChanged, block.GetAddress32(), sizeof(name));
    }
    // Whatever comes next on this thread reuses the blocks' memory.
    const std::vector<std::byte> noise(256, std::byte{0xEE});
    const LowAddressBlock reused(noise.data(), noise.size());

    // The checks sit inside the callback, so without this flag a Raise that never called it would
    // pass unnoticed.
    bool raised = false;
    statusCopy->Raise([&](std::uint32_t param1, std::uint32_t param2) {
        raised = true;
        ASSERT_NE(param1, 0u);
        EXPECT_EQ(param2, sizeof(StatusItemsChangedBlock));
        StatusItemsChangedBlock header{};
        std::memcpy(&header, At(param1), sizeof(header));
        ASSERT_EQ(header.count, 3u);
        std::vector<ZORV_StatusItemId> ids(3);
        std::memcpy(ids.data(), At(header.idsAddress), ids.size() * sizeof(ZORV_StatusItemId));
        EXPECT_EQ(ids, changed);
    });
    EXPECT_TRUE(raised);
    nameCopy->Raise([&](std::uint32_t param1, std::uint32_t param2) {
        EXPECT_EQ(param2, 128u);
        EXPECT_STREQ(reinterpret_cast<const char*>(At(param1)), "move.acceleration");
    });
}

TEST(NotificationBlockCopyTest, PassesValuesAndEmptyBlocksOnAsTheyCame) {
    struct Case {
        ZORV_NotificationId id;
        std::uint32_t param1;
        std::uint32_t param2;
        bool copyBlocks;
    };
    // The last: a call made while the block lives takes its address as is.
    for (const Case& each : {Case{ZORV_NotificationId_DataStreamError, 0, 0, true},
                             Case{ZORV_NotificationId_HomeParamsChanged, 0, 0, true},
                             Case{ZORV_NotificationId_SettingChanged, 0, 128, true},
                             Case{ZORV_NotificationId_SettingChanged, 0xDEADBEEF, 128, false}}) {
        // A zero address leaves nothing to copy, even with a size of 128. 0xDEADBEEF is only a
        // number here; copying 128 bytes from it would read memory the test never set up.
        const NotificationBlockCopy copy(each.id, each.param1, each.param2, each.copyBlocks);
        copy.Raise([&](std::uint32_t param1, std::uint32_t param2) {
            EXPECT_EQ(param1, each.param1);
            EXPECT_EQ(param2, each.param2);
        });
    }
}

}  // namespace
}  // namespace Corvelin::MotionControl::Utilities
