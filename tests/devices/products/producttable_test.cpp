// The member tables of every product the factory builds: each must play
// every role its members' types can play (the compile-time check), and
// deleting any one role entry must make the check fail at that row.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "devices/featuretable.h"
#include "devices/products/dadaza.h"
#include "devices/products/qelanonymous.h"
#include "devices/products/qeldiscovery.h"

namespace Corvelin::MotionControl::Devices::Products {
namespace {

// Each role entry of `table`, taken away one at a time: the row (index)
// the check then names, or a note of the entry it missed.
template <typename Table>
std::vector<std::string> EntriesTheCheckMisses(const Table& table) {
    std::vector<std::string> missed;
    std::vector<FeatureRoles> rows;
    std::apply([&](const auto&... row) { (rows.push_back(row.roles), ...); }, table);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (FeatureRoles bit = 1; bit <= FeatureRole::All; bit <<= 1) {
            if ((rows[row] & bit) != 0 && FirstRoleMistake(WithoutRoles(table, row, bit)) != row) {
                missed.push_back("row " + std::to_string(row) + " role bit " + std::to_string(std::countr_zero(bit)));
            }
        }
    }
    return missed;
}

template <typename Table>
std::size_t RoleEntries(const Table& table) {
    std::size_t entries = 0;
    std::apply([&](const auto&... row) { ((entries += static_cast<std::size_t>(std::popcount(row.roles))), ...); },
               table);
    return entries;
}

TEST(ProductTableTest, EveryProductsTableIsComplete) {
    static_assert(FirstRoleMistake(DadazADeviceFeatures::Table()) == NoRoleMistake);
    static_assert(FirstRoleMistake(QelDiscoveryDeviceFeatures::Table()) == NoRoleMistake);
    static_assert(FirstRoleMistake(QelAnonymousDeviceFeatures::Table()) == NoRoleMistake);
    // 32 processors, 35 notifiers, 11 settings providers, 11 loaders, 2
    // status-item sources, the settings and load-parameters features and
    // the automatic status updates.
    EXPECT_EQ(RoleEntries(DadazADeviceFeatures::Table()), 32U + 35U + 11U + 11U + 2U + 3U);
}

TEST(ProductTableTest, DeletingAnyRoleEntryFailsTheCheckAtItsRow) {
    EXPECT_TRUE(EntriesTheCheckMisses(DadazADeviceFeatures::Table()).empty());
    EXPECT_TRUE(EntriesTheCheckMisses(QelDiscoveryDeviceFeatures::Table()).empty());

    // One case spelled out: the home parameters' notifications (row 12).
    constexpr auto withoutHomeNotifications =
        WithoutRoles(DadazADeviceFeatures::Table(), 12, FeatureRole::NotificationProvider);
    static_assert(FirstRoleMistake(withoutHomeNotifications) == 12);
}

TEST(ProductTableTest, ARowThatLeavesOutOrClaimsWhatItsTypeCannotPlayIsAMistake) {
    using F = DadazADeviceFeatures;
    // The status store keeps items but processes no message.
    static_assert(!PlaysItsRoles(MemberRow(&F::statusStore, FeatureRole::NotificationProvider |
                                                                FeatureRole::StatusItemSource |
                                                                FeatureRole::MessageProcessor)));
    // Leaving out a role the row plays.
    static_assert(!PlaysItsRoles(MemberRow(&F::identify, FeatureRole::MessageProcessor,
                                           LeftOut{FeatureRole::MessageProcessor})));
    // The identify feature is no notifier, so it has nothing to leave out.
    static_assert(PlaysItsRoles(MemberRow(&F::identify, FeatureRole::MessageProcessor)));
    SUCCEED();
}

}  // namespace
}  // namespace Corvelin::MotionControl::Devices::Products
