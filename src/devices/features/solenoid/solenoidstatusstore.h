#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_drive.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/motorstatusstore.h"
#include "devices/features/solenoid/isolenoidstatusstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// The latest status of a solenoid controller (12 bytes: two words passed
// through, then the status bits). Drives one Boolean item per known status
// bit (22 of them) and raises UniversalStatusChanged (47) for every record
// that differs from the latest, after the items have been updated and the
// store lock released; a change in the first two words alone raises 47 and
// updates no item.
//
// Products derive from it only to pass their list of wanted items.
class SolenoidStatusStore : public ISolenoidStatusStore, public MotorStatusStore {
public:
    SolenoidStatusStore(std::shared_ptr<IStatusItemStore> itemStore, const std::vector<ZORV_StatusItemId>& wanted);
    ~SolenoidStatusStore() override = default;

    // 5 unless `size` is 12.
    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override;
    // 12.
    std::uint16_t GetExpectedStatusSize() override;
    ResultCode GetSolenoidStatus(ZORV_SolenoidStatus* status) override;
    ResultCode SetSolenoidStatus(const ZORV_SolenoidStatus& status) override;

    // Items in the order they are examined.
    static MotorStatusLayout Layout();
};

}  // namespace Corvelin::MotionControl::Devices::Features
