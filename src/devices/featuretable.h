#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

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

// The parts a member of type `Member` can play: one bit per interface it
// has.
template <typename Member>
constexpr FeatureRoles RolesOfType() {
    FeatureRoles roles = FeatureRole::None;
    if constexpr (std::is_base_of_v<Features::IQelMessageProcessor, Member>) {
        roles |= FeatureRole::MessageProcessor;
    }
    if constexpr (std::is_base_of_v<Features::INotificationProvider, Member>) {
        roles |= FeatureRole::NotificationProvider;
    }
    if constexpr (std::is_base_of_v<Features::ISettingsProvider, Member>) {
        roles |= FeatureRole::SettingsProvider;
    }
    if constexpr (std::is_base_of_v<Features::ILoadParams, Member>) {
        roles |= FeatureRole::ParameterLoader;
    }
    if constexpr (std::is_base_of_v<Features::IStatusItemProvider, Member>) {
        roles |= FeatureRole::StatusItemSource;
    }
    if constexpr (std::is_base_of_v<Features::ISettingsProvidersRegistration, Member>) {
        roles |= FeatureRole::SettingsRegistry;
    }
    if constexpr (std::is_base_of_v<Features::LoadParamsDeviceFeature, Member>) {
        roles |= FeatureRole::ParameterLoading;
    }
    if constexpr (std::is_base_of_v<Features::IAutomaticStatusUpdatesDeviceFeature, Member>) {
        roles |= FeatureRole::AutomaticStatusUpdates;
    }
    return roles;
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

template <typename Row, typename FeatureSet>
void AddRow(DeviceFeatureRoles& roles, const Row& row, FeatureSet& features) {
    using Member = typename Row::Member;
    Member& member = features.*(row.member);
    const auto plays = [&row](FeatureRoles role) { return (row.roles & role) != 0; };
    if constexpr (std::is_base_of_v<Features::IQelMessageProcessor, Member>) {
        if (plays(FeatureRole::MessageProcessor)) {
            roles.messageProcessors.push_back(&member);
        }
    }
    if constexpr (std::is_base_of_v<Features::INotificationProvider, Member>) {
        if (plays(FeatureRole::NotificationProvider)) {
            roles.notificationProviders.push_back(&member);
        }
    }
    if constexpr (std::is_base_of_v<Features::ISettingsProvider, Member>) {
        if (plays(FeatureRole::SettingsProvider)) {
            roles.settingsProviders.push_back(&member);
        }
    }
    if constexpr (std::is_base_of_v<Features::ILoadParams, Member>) {
        if (plays(FeatureRole::ParameterLoader)) {
            roles.parameterLoaders.push_back(&member);
        }
    }
    if constexpr (std::is_base_of_v<Features::IStatusItemProvider, Member>) {
        if (plays(FeatureRole::StatusItemSource)) {
            roles.statusItemSources.push_back(&member);
        }
    }
    if constexpr (std::is_base_of_v<Features::ISettingsProvidersRegistration, Member>) {
        if (plays(FeatureRole::SettingsRegistry)) {
            roles.settings = &member;
        }
    }
    if constexpr (std::is_base_of_v<Features::LoadParamsDeviceFeature, Member>) {
        if (plays(FeatureRole::ParameterLoading)) {
            roles.loadParams = &member;
        }
    }
    if constexpr (std::is_base_of_v<Features::IAutomaticStatusUpdatesDeviceFeature, Member>) {
        if (plays(FeatureRole::AutomaticStatusUpdates)) {
            roles.automaticStatusUpdates = &member;
        }
    }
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
