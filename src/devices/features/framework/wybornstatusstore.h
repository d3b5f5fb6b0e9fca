#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/iwybornstatusstore.h"
#include "devices/features/framework/motorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// The latest status of a WYBORN channel (16 bytes: position, encoder count,
// velocity, motor current, status bits). Drives the integer items
// EncoderCounter, MotorCurrent, Position and Velocity and the universal bit
// items. Unlike the other motor status stores it raises its notification,
// WybornStatusChanged (75), before the item update and while it holds its
// lock, so an application sees 75 before the matching 50.
//
// Records arrive from the WYBORN status feature (position already converted
// through an active calibration) and, through SetStatus, from the
// move-completion features, which convert the same way; the store itself
// converts nothing.
//
// Products derive from it only to pass their list of wanted items.
class WybornStatusStore : public IWybornStatusStore, public MotorStatusStore {
public:
    WybornStatusStore(std::shared_ptr<IStatusItemStore> itemStore, const std::vector<ZORV_StatusItemId>& wanted);
    ~WybornStatusStore() override = default;

    // 5 unless `size` is 16.
    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override;
    // 16.
    std::uint16_t GetExpectedStatusSize() override;
    ResultCode GetWybornStatus(ZORV_WybornStatus* status) override;
    // Always 0.
    ResultCode SetWybornStatus(const ZORV_WybornStatus& status) override;

    // Items in the order they are examined.
    static MotorStatusLayout Layout();
};

}  // namespace Corvelin::MotionControl::Devices::Features
