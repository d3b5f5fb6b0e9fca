#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/iuniversalstatusstore.h"
#include "devices/features/framework/motorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// The latest universal status of a brushless or DC servo channel (12 bytes:
// position, velocity, motor current, status bits). Drives the integer items
// MotorCurrent, Position and Velocity and one bit item per status bit, and
// raises UniversalStatusChanged (47) for every record that differs from the
// latest, after the items have been updated and the store lock released.
// Positions are kept as reported.
//
// Products derive from it only to pass their list of wanted items.
class UniversalStatusStore : public IUniversalStatusStore, public MotorStatusStore {
public:
    UniversalStatusStore(std::shared_ptr<IStatusItemStore> itemStore, const std::vector<ZORV_StatusItemId>& wanted);
    ~UniversalStatusStore() override = default;

    // 5 unless `size` is 12.
    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override;
    // 12.
    std::uint16_t GetExpectedStatusSize() override;
    ResultCode GetUniversalStatus(ZORV_UniversalStatus* status) override;
    // Always 0.
    ResultCode SetUniversalStatus(const ZORV_UniversalStatus& status) override;

    // Items in the order they are examined.
    static MotorStatusLayout Layout();
    // The items of the 32 status bits, in the order they are examined; the
    // WYBORN status shares them.
    static std::vector<StatusBitItem> BitItems();
};

}  // namespace Corvelin::MotionControl::Devices::Features
