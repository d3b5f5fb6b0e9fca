#pragma once

#include "devices/featureroles.h"

namespace Corvelin::MotionControl::Devices {

// The interfaces a member is published as (found by FindFeature), as a type
// list: `PublishedAs<IHomeParamsDeviceFeature>{}`.
template <typename... Interfaces>
struct PublishedAs {};

// The parts a member's type could play but the product's table leaves out
// on purpose (the product does not register the member there).
struct LeftOut {
    FeatureRoles roles = FeatureRole::None;
};

// One row of a product's member table: a member of the feature set
// `FeatureSet`, the parts it plays, the parts it is deliberately left out
// of, and (in the type) the interfaces it is published as. A literal type,
// so a table is a constexpr tuple of rows; made with MemberRow.
template <typename FeatureSet, typename MemberType, typename... Published>
struct FeatureRow {
    using Set = FeatureSet;
    using Member = MemberType;
    using PublishedList = PublishedAs<Published...>;

    MemberType FeatureSet::*member;
    FeatureRoles roles;
    FeatureRoles leftOut;
};

template <typename FeatureSet, typename Member>
constexpr FeatureRow<FeatureSet, Member> MemberRow(Member FeatureSet::*member, FeatureRoles roles) {
    return {member, roles, FeatureRole::None};
}

template <typename FeatureSet, typename Member, typename... Published>
constexpr FeatureRow<FeatureSet, Member, Published...> MemberRow(Member FeatureSet::*member, FeatureRoles roles,
                                                                 PublishedAs<Published...> /*published*/) {
    return {member, roles, FeatureRole::None};
}

template <typename FeatureSet, typename Member>
constexpr FeatureRow<FeatureSet, Member> MemberRow(Member FeatureSet::*member, FeatureRoles roles, LeftOut leftOut) {
    return {member, roles, leftOut.roles};
}

template <typename FeatureSet, typename Member, typename... Published>
constexpr FeatureRow<FeatureSet, Member, Published...> MemberRow(Member FeatureSet::*member, FeatureRoles roles,
                                                                 LeftOut leftOut,
                                                                 PublishedAs<Published...> /*published*/) {
    return {member, roles, leftOut.roles};
}

}  // namespace Corvelin::MotionControl::Devices
