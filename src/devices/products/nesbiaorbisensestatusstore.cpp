/*
 * Chooses which status items the tracking store offers and in what order. The list goes to the
 * OrbisenseStatusStore base together with the caller's item store, and this class adds no state of
 * its own.
 */
#include "devices/products/nesbiaorbisensestatusstore.h"

#include <utility>

namespace Corvelin::MotionControl::Devices::Products {

std::vector<ZORV_StatusItemId> NesbiAOrbisenseStatusStore::StatusItems() {
    // Items are created in this order, so inserting an entry moves those behind it: ten values,
    // Tracking, then twelve bit items, 23 in all.
    return {
        ZORV_StatusItemId_CirclePositionA,      ZORV_StatusItemId_CirclePositionB,
        ZORV_StatusItemId_CircleDiameter,       ZORV_StatusItemId_AbsoluteReading,
        ZORV_StatusItemId_RelativeReading,      ZORV_StatusItemId_Range,
        ZORV_StatusItemId_UnderOverRead,        ZORV_StatusItemId_Gain,
        ZORV_StatusItemId_PhaseCompensationA,   ZORV_StatusItemId_PhaseCompensationB,
        ZORV_StatusItemId_Tracking,             ZORV_StatusItemId_TrackingWithSignal,
        ZORV_StatusItemId_TrackingOnlyChannelA, ZORV_StatusItemId_TrackingOnlyChannelB,
        ZORV_StatusItemId_AutoRange,            ZORV_StatusItemId_UnderRead,
        ZORV_StatusItemId_OverRead,             ZORV_StatusItemId_ChannelAConnected,
        ZORV_StatusItemId_ChannelBConnected,    ZORV_StatusItemId_ChannelAEnabled,
        ZORV_StatusItemId_ChannelBEnabled,      ZORV_StatusItemId_ChannelAControlMode,
        ZORV_StatusItemId_ChannelBControlMode,
    };
}

// StatusItems() is static, so it can be called here before the base is constructed.
NesbiAOrbisenseStatusStore::NesbiAOrbisenseStatusStore(std::shared_ptr<Features::IStatusItemStore> itemStore)
    : OrbisenseStatusStore(std::move(itemStore), StatusItems()) {}

}  // namespace Corvelin::MotionControl::Devices::Products
