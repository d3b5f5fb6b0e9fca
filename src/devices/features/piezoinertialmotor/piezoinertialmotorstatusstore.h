#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/motorstatusstore.h"
#include "devices/features/piezoinertialmotor/ipiezoinertialmotorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The latest status of one inertial motor channel and the status items it
// drives: the counter (22) and the position (51), then 21 bit items in the
// order of the status bits' table (Layout). A status that differs from the
// latest updates the wanted items whose fields or bits changed (all of them
// on the first) and then, with the lock released, raises notification 73;
// an equal status does nothing and allocates nothing.
//
// A product's store is this class with the product's list of wanted items
// (ids the layout does not know are never created).
class PiezoInertialMotorStatusStore : public IPiezoInertialMotorStatusStore, public MotorStatusStore {
public:
    // The item store may be null: the store then only caches and notifies.
    PiezoInertialMotorStatusStore(std::shared_ptr<IStatusItemStore> itemStore,
                                  const std::vector<ZORV_StatusItemId>& wanted);
    ~PiezoInertialMotorStatusStore() override = default;

    // 5 unless `size` is 12.
    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override;
    // 12.
    std::uint16_t GetExpectedStatusSize() override;
    ResultCode SetPiezoInertialMotorStatus(const ZORV_PZIM_Status& status) override;
    ResultCode GetPiezoInertialMotorStatus(ZORV_PZIM_Status* status) override;

    // Items in the order they are examined.
    static MotorStatusLayout Layout();
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
