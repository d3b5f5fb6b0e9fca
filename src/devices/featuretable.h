#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "devices/devicefeatureroles.h"
#include "devices/featurerow.h"
#include "devices/publishedfeature.h"

namespace Corvelin::MotionControl::Devices {

// A product's member table: a constexpr std::tuple of FeatureRow, one per
// member of its feature set that plays any part, in the product's order.
// Every role list of the product is the table filtered by that role, in
// table order; so where a product orders two lists differently, the rows
// are arranged so that each filtered order is the product's own (for DadazA
// the message-processor, settings-provider and loader orders all come out of
// one table order; the notification-provider order is not observable and
// follows the table).
//
//     static constexpr auto Table() {
//         using F = FooDeviceFeatures;
//         return std::tuple{
//             MemberRow(&F::homeParams, MessageProcessor | NotificationProvider | SettingsProvider |
//                                           ParameterLoader, PublishedAs<IHomeParamsDeviceFeature>{}),
//             ...};
//     }
//
// The table is checked at compile time (FirstRoleMistake, asserted by
// DeviceFeatureGroupOf for every feature set that has a table): a member
// whose type processes messages, notifies, provides settings, loads
// parameters, keeps status items, or is the settings, load-parameters or
// automatic-status-updates feature must play that part unless its row
// leaves it out by name (LeftOut); and no row claims a part its type cannot
// play. Forgetting a role therefore does not compile.

// `role` when `Member` has the interface that part asks for, else None.
template <typename Interface, typename Member>
constexpr FeatureRoles RoleIfItHas(FeatureRoles role) {
    return std::is_base_of_v<Interface, Member> ? role : FeatureRole::None;
}

// The parts a member of type `Member` can play: one bit per interface it
// has. AddRow below enters a member by the same pairs of part and interface.
template <typename Member>
constexpr FeatureRoles RolesOfType() {
    return RoleIfItHas<Features::IQelMessageProcessor, Member>(FeatureRole::MessageProcessor) |
           RoleIfItHas<Features::INotificationProvider, Member>(FeatureRole::NotificationProvider) |
           RoleIfItHas<Features::ISettingsProvider, Member>(FeatureRole::SettingsProvider) |
           RoleIfItHas<Features::ILoadParams, Member>(FeatureRole::ParameterLoader) |
           RoleIfItHas<Features::IStatusItemProvider, Member>(FeatureRole::StatusItemSource) |
           RoleIfItHas<Features::ISettingsProvidersRegistration, Member>(FeatureRole::SettingsRegistry) |
           RoleIfItHas<Features::LoadParamsDeviceFeature, Member>(FeatureRole::ParameterLoading) |
           RoleIfItHas<Features::IAutomaticStatusUpdatesDeviceFeature, Member>(FeatureRole::AutomaticStatusUpdates);
}

// FirstRoleMistake's answer for a table without mistakes.
inline constexpr std::size_t NoRoleMistake = static_cast<std::size_t>(-1);

// True when `row` plays every part its type can play (less those it leaves
// out), claims none its type cannot play, and leaves out none it plays.
template <typename Row>
constexpr bool PlaysItsRoles(const Row& row) {
    constexpr FeatureRoles possible = RolesOfType<typename Row::Member>();
    const bool claimsNothingImpossible = (row.roles & ~possible) == 0;
    const bool forgetsNothing = ((possible & ~row.leftOut) & ~row.roles) == 0;
    const bool leavesOutOnlyWhatItSkips = (row.leftOut & row.roles) == 0 && (row.leftOut & ~possible) == 0;
    return claimsNothingImpossible && forgetsNothing && leavesOutOnlyWhatItSkips;
}

// The index of the first row that does not play its roles, or
// NoRoleMistake.
template <typename Table>
constexpr std::size_t FirstRoleMistake(const Table& table) {
    std::size_t first = NoRoleMistake;
    std::size_t index = 0;
    std::apply(
        [&](const auto&... row) {
            ((first = (first == NoRoleMistake && !PlaysItsRoles(row)) ? index : first, ++index), ...);
        },
        table);
    return first;
}

// Named so that a failed assertion shows the row: NoRoleMistakeAt<7> is
// false for a mistake in row 7.
template <std::size_t Row>
inline constexpr bool NoRoleMistakeAt = Row == NoRoleMistake;

// `table` with the parts `roles` taken from row `row`: what deleting a role
// entry would make (for tests of the check).
template <typename Table>
constexpr Table WithoutRoles(Table table, std::size_t row, FeatureRoles roles) {
    std::size_t index = 0;
    std::apply(
        [&](auto&... each) {
            ((each.roles = index == row ? (each.roles & ~roles) : each.roles, ++index), ...);
        },
        table);
    return table;
}

namespace FeatureTableDetail {

template <typename Member, typename... Interfaces>
void Publish(DeviceFeatureRoles& roles, Member& member, PublishedAs<Interfaces...> /*list*/) {
    (roles.published.push_back(PublishedFeature::As<Interfaces>(member)), ...);
}

// Enters `member` as its `Interface` in `list` (a role list) or `slot` (a
// single feature) when its row plays `role`; a member without the
// interface cannot play it (RolesOfType), so nothing is entered.
template <typename Interface, typename Member>
void Enter(FeatureRoles played, FeatureRoles role, Member& member, std::vector<Interface*>& list) {
    if constexpr (std::is_base_of_v<Interface, Member>) {
        if ((played & role) != 0) {
            list.push_back(&member);
        }
    }
}
template <typename Interface, typename Member>
void Enter(FeatureRoles played, FeatureRoles role, Member& member, Interface*& slot) {
    if constexpr (std::is_base_of_v<Interface, Member>) {
        if ((played & role) != 0) {
            slot = &member;
        }
    }
}

template <typename Row, typename FeatureSet>
void AddRow(DeviceFeatureRoles& roles, const Row& row, FeatureSet& features) {
    using Member = typename Row::Member;
    Member& member = features.*(row.member);
    Enter(row.roles, FeatureRole::MessageProcessor, member, roles.messageProcessors);
    Enter(row.roles, FeatureRole::NotificationProvider, member, roles.notificationProviders);
    Enter(row.roles, FeatureRole::SettingsProvider, member, roles.settingsProviders);
    Enter(row.roles, FeatureRole::ParameterLoader, member, roles.parameterLoaders);
    Enter(row.roles, FeatureRole::StatusItemSource, member, roles.statusItemSources);
    Enter(row.roles, FeatureRole::SettingsRegistry, member, roles.settings);
    Enter(row.roles, FeatureRole::ParameterLoading, member, roles.loadParams);
    Enter(row.roles, FeatureRole::AutomaticStatusUpdates, member, roles.automaticStatusUpdates);
    Publish(roles, member, typename Row::PublishedList{});
}

}  // namespace FeatureTableDetail

// The role lists of `features` as its table says, each in table order, and
// the published table. Pointers into `features`, not owned.
template <typename Table, typename FeatureSet>
DeviceFeatureRoles RolesFromTable(const Table& table, FeatureSet& features) {
    DeviceFeatureRoles roles;
    std::apply([&](const auto&... row) { (FeatureTableDetail::AddRow(roles, row, features), ...); }, table);
    return roles;
}

}  // namespace Corvelin::MotionControl::Devices
