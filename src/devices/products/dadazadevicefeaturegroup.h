#pragma once

#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/products/dadazadevicefeatures.h"
#include "devices/products/idadazapublisheddevicefeaturegroup.h"
#include "devices/publishingfeaturegroup.h"

namespace Corvelin::MotionControl::Devices::Products {

// The feature group of the compact brushed servo controller: its features
// (DadazADeviceFeatures) published through IDadazAPublishedDeviceFeatureGroup.
// Built and destroyed on the thread that opens or closes the device; the
// accessors may be called from any thread.
class DadazADeviceFeatureGroup final
    : public PublishingFeatureGroup<DadazADeviceFeatures, IDadazAPublishedDeviceFeatureGroup> {
public:
    // See DadazADeviceFeatures. Throws what building the features throws.
    DadazADeviceFeatureGroup(std::shared_ptr<Features::IStatusItemStore> statusItemStore,
                             std::shared_ptr<IUnitProvider> unitProvider,
                             const ConnectedProducts::IConnectedProductFactory& connectedProductFactory,
                             std::shared_ptr<ZORV_HardwareInfo> hardwareInfo);
};

}  // namespace Corvelin::MotionControl::Devices::Products
