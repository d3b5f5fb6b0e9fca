#pragma once

#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/connectedproducts/iconnectedproductfactory.h"
#include "devices/converters/iunitprovider.h"
#include "devices/devicefeaturegroupof.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/products/dadazadevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The feature group of the compact brushed servo controller: its features
// (DadazADeviceFeatures), published as its Roles() say. Built and destroyed
// on the thread that opens or closes the device; the lookup may be asked
// from any thread.
class DadazADeviceFeatureGroup final : public DeviceFeatureGroupOf<DadazADeviceFeatures> {
public:
    // See DadazADeviceFeatures. Throws what building the features throws.
    DadazADeviceFeatureGroup(std::shared_ptr<Features::IStatusItemStore> statusItemStore,
                             std::shared_ptr<IUnitProvider> unitProvider,
                             const ConnectedProducts::IConnectedProductFactory& connectedProductFactory,
                             std::shared_ptr<ZORV_HardwareInfo> hardwareInfo);
};

}  // namespace Corvelin::MotionControl::Devices::Products
