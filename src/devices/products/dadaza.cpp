/*
 * Binds the brushed servo controller to the single-channel controller base, adding its firmware
 * minimum of 2.2.8 and its shutdown.
 */
#include "devices/products/dadaza.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

FirmwareVersion DadazA::RequiredFirmware() { return MinimumFirmware(2, 2, 8); }

DadazA::DadazA(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::shared_ptr<DadazADeviceFeatureGroup> group,
               std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes)
    : SingleChannelController(std::move(deviceInfo), std::move(group), std::move(unitProvider), modes,
                              RequiredFirmware()) {}

// Shutdown runs in this body because the base-class parts are destroyed only after it.
DadazA::~DadazA() { ShutDownFirst(); }

}  // namespace Corvelin::MotionControl::Devices::Products
