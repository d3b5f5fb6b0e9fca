#pragma once

#include <memory>
#include <utility>

#include "devices/converters/iunitprovider.h"
#include "devices/features/framework/iqelmessageprocessor.h"
#include "protocol/igetremoteaddress.h"
#include "protocol/igetremotechannel.h"
#include "devices/products/qelproduct.h"
#include "devices/qelsubchannel.h"

namespace Corvelin::MotionControl::Devices::Products {

// One axis of a MultiAxisDevice: a QelSubchannel whose features all live in
// one ProductFeatureGroup over `FeatureSet`, published and registered as
// the set's member table says (featuretable.h), exactly as a product's
// (QelProduct). An axis is its feature set, its table and a line in its
// product's creation row; the frame gives it its channel bit.
//
// Where the product keeps a status store per axis, the store is a member of
// the axis's feature set over an IStatusItemStore of the axis's own, built
// by the creation row: the axis's items, notifications and status requests
// never touch another axis's or the device's.
//
// Lifetime: the axis may outlive its device (a handle in use holds it). Its
// features, their commands and its stream stay alive with it, and once it
// is shut down its features are unbound from the stream, so a call on it
// after (or while) its device closes writes nothing and touches nothing
// freed: sends then give 10 (InternalError).
//
// Threads are those of QelSubchannel; ShutdownChannel runs on the thread that
// closes the device.
template <typename FeatureSet>
class QelAxis : public QelSubchannel {
public:
    using Group = ProductFeatureGroup<FeatureSet>;

    // `group` is the axis's feature group (not null), owned with the module.
    // No channel yet and nothing sent.
    QelAxis(std::shared_ptr<IUnitProvider> unitProvider, std::shared_ptr<Group> group)
        : QelSubchannel(std::move(unitProvider), std::move(group)) {}
    // Shuts the axis down while its features still exist, and ends polling
    // a handle in use may have started since.
    ~QelAxis() override {
        try {
            QelAxis::ShutdownChannel();
            EndStatusPolling();
        } catch (...) {
            // Destructors must not throw; the subchannel base repeats it.
        }
    }

    QelAxis(const QelAxis&) = delete;
    QelAxis& operator=(const QelAxis&) = delete;

    // QelSubchannel's shutdown, then every message processor of the group is
    // bound again without a stream, so nothing it sends reaches the wire
    // until the parent initialises the axis again.
    void ShutdownChannel() override {
        QelSubchannel::ShutdownChannel();
        auto* group = GetPublishedDeviceFeatureGroup();
        if (group == nullptr) {
            return;
        }
        auto* address = dynamic_cast<IGetRemoteAddress*>(this);
        auto* channel = dynamic_cast<IGetRemoteChannel*>(this);
        for (Devices::Features::IQelMessageProcessor* processor : group->GetQelMessageProcessors()) {
            processor->InitializeQelMessageProcessor(GetLogger(), address, channel, nullptr);
        }
    }

    // The axis's features, for its product's wiring and for tests.
    FeatureSet& GetFeatures() { return static_cast<Group&>(*GetPublishedDeviceFeatureGroup()).GetFeatures(); }
};

}  // namespace Corvelin::MotionControl::Devices::Products
