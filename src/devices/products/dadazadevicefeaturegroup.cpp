/*
 * Forwards its arguments to the feature-group template, bound here to the DadazADeviceFeatures
 * set.
 */
#include "devices/products/dadazadevicefeaturegroup.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

// statusItemStore is passed on without a move, so this parameter keeps its reference until
// construction ends.
DadazADeviceFeatureGroup::DadazADeviceFeatureGroup(
    std::shared_ptr<Features::IStatusItemStore> statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    const ConnectedProducts::IConnectedProductFactory& connectedProductFactory,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfo)
    : DeviceFeatureGroupOf(statusItemStore, std::move(unitProvider), connectedProductFactory,
                           std::move(hardwareInfo)) {}

}  // namespace Corvelin::MotionControl::Devices::Products
