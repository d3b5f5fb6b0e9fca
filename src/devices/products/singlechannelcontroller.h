#pragma once

#include <cstddef>
#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/framework/idevicefeaturegroup.h"
#include "devices/firmwareversion.h"
#include "devices/qeldevice.h"

namespace Corvelin::MotionControl::Devices::Products {

// The device object of every single-channel motor controller: a QelDevice
// whose features all live in one feature group (published to the feature
// lookup by the module), addressed directly (no extra address) and speaking
// for channel 1. A product derives from it only to name its required
// firmware and the type of its group.
//
// Teardown: the product's own destructor (the most-derived one) must begin
// with ShutDownFirst(), which shuts the device down (no disconnect message)
// while the product still answers for its channel and the group still
// exists. The stream's reader thread, the status-poll timer and the
// features' notifications are then all quiet before any base destructor
// changes the object's dynamic type (a delivery still running would call
// the product's virtual functions meanwhile) and before the group's
// registrations are withdrawn and its features freed. This destructor
// repeats the shutdown for a product that forgot it.
//
// Threads are those of QelDevice.
class SingleChannelController : public QelDevice {
public:
    // `group` is the product's feature group (not null), owned with the
    // module and freed after this object's own parts.
    SingleChannelController(std::shared_ptr<ZORV_DeviceInfo> deviceInfo,
                            std::shared_ptr<Features::IDeviceFeatureGroup> group,
                            std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes,
                            FirmwareVersion requiredFirmware);
    ~SingleChannelController() override;

    SingleChannelController(const SingleChannelController&) = delete;
    SingleChannelController& operator=(const SingleChannelController&) = delete;

    // Writes 1 and returns true, whatever the device information says.
    bool GetRemoteChannel(std::byte& channel) override;

protected:
    // ShutdownDevice(false), swallowing what it throws: for the product's
    // destructor.
    void ShutDownFirst() noexcept;
};

}  // namespace Corvelin::MotionControl::Devices::Products
