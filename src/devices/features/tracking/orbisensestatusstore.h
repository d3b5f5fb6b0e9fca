#pragma once

#include <memory>
#include <vector>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/motorstatusstore.h"
#include "devices/features/tracking/iorbisensestatusstore.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The latest tracking status (26 bytes). Drives ten value items (circle
// positions and diameter, readings, range, gain, phase compensations; the
// absolute reading a float item) and thirteen bit items, and raises
// OrbisenseStatusChanged (98) for every record that differs from the latest,
// after the items have been updated and the store lock released (see
// MotorStatusStore).
//
// Products derive from it only to pass their list of items; the device's
// item store may be null (no items, GetStatusItemCount gives 10).
class OrbisenseStatusStore : public MotorStatusStore, public IOrbisenseStatusStore {
public:
    OrbisenseStatusStore(std::shared_ptr<IStatusItemStore> itemStore, const std::vector<ZORV_StatusItemId>& items);
    ~OrbisenseStatusStore() override = default;

    ResultCode GetOrbisenseStatus(ZORV_PZ_OrbisenseStatus* status) override;
    // Always 0.
    ResultCode SetOrbisenseStatus(const ZORV_PZ_OrbisenseStatus& status) override;

    // Items in the order a record is examined.
    static MotorStatusLayout Layout();
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
