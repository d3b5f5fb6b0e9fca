/*
 * Gives callers typed access to the lookup table by forwarding to ParameterFeature, and adds no
 * state of its own. The constructor hands the base a descriptor, which ties the generic get and
 * set to this table's messages.
 */
#pragma once

#include <chrono>
#include <memory>
#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/parameterfeature.h"
#include "devices/features/tracking/iorbisensecirclediameterlookuptabledevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The circle diameter lookup table (notification
// OrbisenseCircleDiameterLookupTableChanged, 109): a channel-less 32-byte
// record without settings, loaded on connect.
class OrbisenseCircleDiameterLookupTableDeviceFeature
    : public ParameterFeature<ZORV_PZ_OrbisenseCircleDiameterLookupTable,
                              IOrbisenseCircleDiameterLookupTableDeviceFeature> {
public:
    // Descriptor() is called while the base is still to be constructed, which is possible because
    // it is static.
    OrbisenseCircleDiameterLookupTableDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
        : ParameterFeature(std::move(requiredFirmwareVersion), std::move(command), Descriptor()) {}

    ResultCode GetOrbisenseCircleDiameterLookupTable(ZORV_PZ_OrbisenseCircleDiameterLookupTable* table,
                                                     std::chrono::milliseconds wait) override {
        return GetParams(table, wait);
    }
    // The table is passed on whole and its entries are not checked here, so changing one entry
    // means supplying the others too.
    ResultCode SetOrbisenseCircleDiameterLookupTable(
        const ZORV_PZ_OrbisenseCircleDiameterLookupTable& table) override {
        return SetParams(table);
    }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
