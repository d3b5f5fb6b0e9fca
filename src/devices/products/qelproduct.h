#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/framework/igetrequiredfirmwareversion.h"
#include "devices/firmwareversion.h"
#include "devices/qeldevice.h"

namespace Corvelin::MotionControl::Devices::Products {

// The feature group of a product whose feature set is `FeatureSet`: the
// set's members, registered and published as its member table says
// (DeviceFeatureGroupOf, featuretable.h). Built by the product's creation
// row with the set's constructor arguments.
template <typename FeatureSet>
class ProductFeatureGroup final : public DeviceFeatureGroupOf<FeatureSet> {
public:
    template <typename... Args>
    explicit ProductFeatureGroup(Args&&... args) : DeviceFeatureGroupOf<FeatureSet>(std::forward<Args>(args)...) {}

    using DeviceFeatureGroupOf<FeatureSet>::GetFeatures;
};

// A product: a QelDevice whose features all live in one feature group, and
// nothing else. This is the shape every product takes (the single-channel
// controllers, the anonymous device, the discovery probe and each later
// product); a product is its constants, its feature set with one member
// table in its own orders (featuretable.h), a traits struct and
// a creation row in the device factory (devices/di/deviceproducts.cpp).
// Nothing forwards by hand: the feature lookup reaches the group's
// published table, and the group registers every role itself.
//
// `Traits` gives:
//
//   using Features = ...;                 the feature set (with Table())
//   static FirmwareVersion RequiredFirmware();
//                                         (left out by a product whose
//                                         requirement depends on its
//                                         controller: its creation row uses
//                                         the constructor that takes a
//                                         chooser)
//   static constexpr std::optional<std::byte> RemoteChannel = std::byte{1};
//                                         the channel ident every feature
//                                         sends (0 or 1); empty for a unit
//                                         addressed as a whole (the probe,
//                                         the anonymous device, a rack or
//                                         universal main unit)
//   static constexpr std::optional<std::byte> ExtraAddress = std::nullopt;
//                                         a second bus address asked for its
//                                         hardware information on connect
//                                         (0x11, the motherboard, for the
//                                         rack stepper bays)
//
// Extension points: a rack or universal main unit is a product whose bays
// or channels the system manager opens as devices of their own (their
// creation rows are ordinary products with a remote channel and, where
// needed, the extra address); a product that owns axes is
// QelProduct<Traits, MultiAxisDevice> (multiaxisdevice.h): `Base` is then
// the multi-axis frame, the constructor takes the axes (QelAxis, qelaxis.h)
// after the usual arguments, and QelDevice binds, connects and shuts them
// down with the device, in channel order.
//
// Teardown: the destructor shuts the device down (no disconnect message)
// while the product still answers for its channel and the group still
// exists: the stream's reader thread, the status-poll timer and the
// features' notifications are all quiet before any base destructor changes
// the object's dynamic type, and before the group's registrations are
// withdrawn and its features freed. A class derived from an instantiation
// that overrides anything a delivery may call must shut down first in its
// own destructor (ShutDownFirst).
//
// Threads are those of QelDevice.
template <typename Traits, typename Base = QelDevice>
class QelProduct : public Base {
public:
    using Features = typename Traits::Features;
    using Group = ProductFeatureGroup<Features>;

    static FirmwareVersion RequiredFirmware() { return Traits::RequiredFirmware(); }

    // `group` is the product's feature group (not null), owned with the
    // module and freed after this object's own parts; `unitProvider` is the
    // one the group was given; `baseArguments` follow the group in Base's
    // constructor (the axes of a multi-axis product). Nothing is sent.
    template <typename... BaseArguments>
        requires(!std::is_base_of_v<Devices::Features::IGetRequiredFirmwareVersion,
                                    std::remove_cvref_t<BaseArguments>> && ...)
    QelProduct(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::shared_ptr<Group> group,
               std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
               BaseArguments&&... baseArguments)
        : Base(std::move(deviceInfo), Traits::RequiredFirmware(), std::move(unitProvider), modes,
               Traits::ExtraAddress, std::move(group), std::forward<BaseArguments>(baseArguments)...) {}
    // For a product whose required firmware depends on its controller (its
    // traits then have no RequiredFirmware): `requiredFirmware` is asked
    // once, here, and not kept.
    QelProduct(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::shared_ptr<Group> group,
               std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
               const Devices::Features::IGetRequiredFirmwareVersion& requiredFirmware)
        : Base(std::move(deviceInfo), requiredFirmware.GetRequiredFirmwareVersion(), std::move(unitProvider), modes,
               Traits::ExtraAddress, std::move(group)) {}
    ~QelProduct() override { ShutDownFirst(); }

    QelProduct(const QelProduct&) = delete;
    QelProduct& operator=(const QelProduct&) = delete;

    // The traits' channel, whatever the device information says; false for
    // a product without one (`channel` untouched).
    bool GetRemoteChannel(std::byte& channel) override {
        if constexpr (Traits::RemoteChannel.has_value()) {
            channel = *Traits::RemoteChannel;
            return true;
        } else {
            return false;
        }
    }

    // The product's features, for its own wiring and for tests.
    Features& GetFeatures() { return static_cast<Group&>(*this->GetPublishedDeviceFeatureGroup()).GetFeatures(); }

protected:
    // ShutdownDevice(false), then the status polling ended even if the
    // device was shut down before, swallowing what they throw: for
    // destructors.
    void ShutDownFirst() noexcept {
        try {
            this->ShutdownDevice(false);
            this->EndStatusPolling();
        } catch (...) {
            // Destructors must not throw; the device base repeats the
            // shutdown.
        }
    }
};

}  // namespace Corvelin::MotionControl::Devices::Products
