#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/istepperstatusstore.h"
#include "devices/features/framework/motorstatusstore.h"

namespace Corvelin::MotionControl::Devices::Features {

// The latest stepper status of one channel (12 bytes: position, encoder
// count, status bits). Drives the integer items EncoderCounter and Position
// and eleven bit items, and raises StepperStatusChanged (44) for every record
// that differs from the latest, after the items have been updated and the
// store lock released.
//
// Records arrive from the stepper status feature (position already
// converted through an active calibration) and, through SetStatus, from the
// move-completion features, which convert the same way before they hand a
// record in; the store itself converts nothing.
//
// Products derive from it only to pass their list of wanted items.
class StepperStatusStore : public IStepperStatusStore, public MotorStatusStore {
public:
    StepperStatusStore(std::shared_ptr<IStatusItemStore> itemStore, const std::vector<ZORV_StatusItemId>& wanted);
    ~StepperStatusStore() override = default;

    // 5 unless `size` is 12.
    ResultCode SetStatus(const std::byte* block, std::uint32_t size) override;
    // 12.
    std::uint16_t GetExpectedStatusSize() override;
    ResultCode GetStepperStatus(ZORV_StepperStatus* status) override;
    // Always 0.
    ResultCode SetStepperStatus(const ZORV_StepperStatus& status) override;

    // Items in the order they are examined.
    static MotorStatusLayout Layout();

    // The thirteen items a stepper channel lists, in its order: Position,
    // EncoderCounter, the two hard limits, moving and jogging each way,
    // Homing, Homed, Enabled and the two digital inputs. Every stepper
    // product lists these (the compact, benchtop and integrated ones alike).
    static std::vector<ZORV_StatusItemId> ChannelItems();
};

}  // namespace Corvelin::MotionControl::Devices::Features
