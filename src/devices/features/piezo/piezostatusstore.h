#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "zorv_qv_native_piezo.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/motorstatusstore.h"
#include "devices/features/piezo/ipiezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The latest status of a piezo channel (8 bytes: output voltage, position,
// status bits). Drives the integer items OutputVoltage and Position and one
// bit item per named status bit, and raises PiezoStatusChanged (36) for
// every status that differs from the latest, after the items have been
// updated and the store lock released (see MotorStatusStore).
//
// Every store, equal or not, wakes the waiters of WaitForStatusAfter.
//
// Products derive from it only to pass their list of required items; the
// device's item store may be null (no items, GetStatusItemCount gives 10).
class PiezoStatusStore : public MotorStatusStore, public IPiezoStatusStore {
public:
    PiezoStatusStore(std::shared_ptr<IStatusItemStore> itemStore, const std::vector<ZORV_StatusItemId>& required);
    ~PiezoStatusStore() override = default;

    ResultCode GetPiezoStatus(ZORV_PZ_Status* status) override;
    // Always 0.
    ResultCode SetPiezoStatus(const ZORV_PZ_Status& status) override;
    std::uint64_t GetStoredCount() override;
    bool WaitForStatusAfter(std::uint64_t count, std::optional<Clock::time_point> deadline,
                            const std::stop_token& cancel) override;

    // 5 unless `size` is 8.
    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override;
    // 8.
    std::uint16_t GetExpectedStatusSize() override;

    // Items in the order a status is examined.
    static MotorStatusLayout Layout();

private:
    // Counts a store and wakes the waiters.
    void Stored();

    std::mutex storedMutex_;
    std::condition_variable_any storedChanged_;
    std::uint64_t storedCount_ = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
