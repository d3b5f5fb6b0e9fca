/*
 * Pairs a device type with its description behind IDeviceTypeDefinition; both are set at
 * construction and only read afterwards.
 */
#pragma once

#include <string>

#include "discovery/idevicetypedefinition.h"

namespace Corvelin::MotionControl::Discovery {

// One entry of the serial-number prefix table. Immutable.
class DeviceTypeDefinition final : public IDeviceTypeDefinition {
public:
    DeviceTypeDefinition(ZORV_DeviceType type, std::string description);

    ZORV_DeviceType GetDeviceType() const override { return type_; }
    // The reference is to this entry's own string and must not outlive it.
    const std::string& GetDeviceTypeDescription() const override { return description_; }

private:
    const ZORV_DeviceType type_;
    const std::string description_;
};

}  // namespace Corvelin::MotionControl::Discovery
