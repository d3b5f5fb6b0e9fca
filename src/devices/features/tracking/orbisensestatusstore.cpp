/*
 * Tells the shared status store how to take a tracking record apart: which bytes feed which value
 * item, which bits feed which bit item, and what to notify. The layout is handed over once at
 * construction. After that, setting and getting a status just pass the record as raw bytes to the
 * base class, which does the storing and comparing.
 */
#include "devices/features/tracking/orbisensestatusstore.h"

#include <cstddef>
#include <utility>

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Static, so the constructor can call it before the base class exists. The ten value fields take
// 22 of the record's 26 bytes: nine of 2 bytes and one of 4. An entry's width and kind must match
// the struct field at that offset, or the item would show a wrong number.
MotorStatusLayout OrbisenseStatusStore::Layout() {
    using S = ZORV_PZ_OrbisenseStatus;
    constexpr StatusFieldKind Unsigned = StatusFieldKind::Unsigned;
    // Matters for gain and the phase compensations: the bytes FF FF mean -1 when signed, but 65535
    // when unsigned.
    constexpr StatusFieldKind Signed = StatusFieldKind::Signed;
    return {
        sizeof(S),
        {
            {ZORV_StatusItemId_CirclePositionA, offsetof(S, circlePositionA), 2, Unsigned},
            {ZORV_StatusItemId_CirclePositionB, offsetof(S, circlePositionB), 2, Unsigned},
            {ZORV_StatusItemId_CircleDiameter, offsetof(S, circleDiameter), 2, Unsigned},
            {ZORV_StatusItemId_AbsoluteReading, offsetof(S, absoluteReading), 4, StatusFieldKind::Float},
            {ZORV_StatusItemId_RelativeReading, offsetof(S, relativeReading), 2, Unsigned},
            {ZORV_StatusItemId_Range, offsetof(S, range), 2, Unsigned},
            {ZORV_StatusItemId_UnderOverRead, offsetof(S, underOverRead), 2, Unsigned},
            {ZORV_StatusItemId_Gain, offsetof(S, gain), 2, Signed},
            {ZORV_StatusItemId_PhaseCompensationA, offsetof(S, phaseCompensationA), 2, Signed},
            {ZORV_StatusItemId_PhaseCompensationB, offsetof(S, phaseCompensationB), 2, Signed},
        },
        offsetof(S, statusBits),
        {
            {ZORV_StatusItemId_Tracking, ZORV_PZ_OrbisenseStatusBit_Tracking},
            {ZORV_StatusItemId_TrackingWithSignal, ZORV_PZ_OrbisenseStatusBit_TrackingWithSignal},
            {ZORV_StatusItemId_TrackingOnlyChannelA, ZORV_PZ_OrbisenseStatusBit_TrackingOnlyChannelA},
            {ZORV_StatusItemId_TrackingOnlyChannelB, ZORV_PZ_OrbisenseStatusBit_TrackingOnlyChannelB},
            {ZORV_StatusItemId_AutoRange, ZORV_PZ_OrbisenseStatusBit_AutoRange},
            {ZORV_StatusItemId_UnderRead, ZORV_PZ_OrbisenseStatusBit_UnderRead},
            {ZORV_StatusItemId_OverRead, ZORV_PZ_OrbisenseStatusBit_OverRead},
            {ZORV_StatusItemId_ChannelAConnected, ZORV_PZ_OrbisenseStatusBit_ChannelAConnected},
            {ZORV_StatusItemId_ChannelBConnected, ZORV_PZ_OrbisenseStatusBit_ChannelBConnected},
            {ZORV_StatusItemId_ChannelAEnabled, ZORV_PZ_OrbisenseStatusBit_ChannelAEnabled},
            {ZORV_StatusItemId_ChannelBEnabled, ZORV_PZ_OrbisenseStatusBit_ChannelBEnabled},
            {ZORV_StatusItemId_ChannelAControlMode, ZORV_PZ_OrbisenseStatusBit_ChannelAControlMode},
            {ZORV_StatusItemId_ChannelBControlMode, ZORV_PZ_OrbisenseStatusBit_ChannelBControlMode},
        },
        ZORV_NotificationId_OrbisenseStatusChanged,
        StatusNotificationOrder::AfterItemsUnlocked,
    };
}

// The item list only selects what this product offers; the layout is the same for all of them.
OrbisenseStatusStore::OrbisenseStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                           const std::vector<ZORV_StatusItemId>& items)
    : MotorStatusStore(Layout(), std::move(itemStore), items) {}

// The base class sees the caller's struct as plain bytes, so it must be a full record.
ResultCode OrbisenseStatusStore::GetOrbisenseStatus(ZORV_PZ_OrbisenseStatus* status) {
    return CopyRecord(reinterpret_cast<std::byte*>(status));
}

// The record is compared as a whole in the base class, which is what decides whether the change
// notification is raised.
ResultCode OrbisenseStatusStore::SetOrbisenseStatus(const ZORV_PZ_OrbisenseStatus& status) {
    return StoreRecord(reinterpret_cast<const std::byte*>(&status));
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
