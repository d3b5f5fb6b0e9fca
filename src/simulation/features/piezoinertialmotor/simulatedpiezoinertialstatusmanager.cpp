#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialstatusmanager.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "utilities/saturatingcast.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

namespace {

using StageKind = SimulatedMovementType;
using StageManager = SimulatedPiezoInertialStatusManager;

// Where the synchronised-move parameters keep the rows a repeat covers and
// how often (16-bit little-endian words).
constexpr std::size_t StageSyncStartRowOffset = 2;
constexpr std::size_t StageSyncEndRowOffset = 4;
constexpr std::size_t StageSyncRepeatOffset = 6;
constexpr std::array<std::uint16_t, 4> StageSyncChannelBits{1, 2, 4, 8};

std::uint16_t StageSyncWord(const ZORV_MoveSyncParams& params, std::size_t offset) {
    return static_cast<std::uint16_t>(params.data[offset] | (params.data[offset + 1] << 8U));
}

// The stage channel's rules for the shared inertial engine. Its trajectory
// state is touched on the tick only, under the engine's lock.
class StageMotion final : public ISimulatedInertialMotion {
public:
    explicit StageMotion(const StageManager::Stores& stores) : stores_(stores) {
        std::byte channel{};
        if (stores_.channel != nullptr && stores_.channel->GetRemoteChannel(channel)) {
            channelBit_ = static_cast<std::uint16_t>(channel);
        }
    }

    bool Accepts(SimulatedMovementType /*kind*/) override { return true; }

    Bounds EvaluateBounds() override {
        std::int64_t upper = StageManager::OpenLoopUpperLimit;
        std::int64_t lower = StageManager::OpenLoopLowerLimit;
        if (ClosedLoop()) {
            const ZORV_StageAxisParams axis = stores_.stageAxis.GetStageAxisParams();
            upper = axis.maxPosition;
            lower = axis.minPosition;
        }
        // The margin comes from the upper end alone and widens both.
        const auto margin = Utilities::SaturatingRound<std::int64_t>(
            static_cast<double>(upper) * StageManager::LimitMarginPercentage / 100.0 + 1.0);
        return {Utilities::SaturatingNarrow<std::int32_t>(upper + margin),
                Utilities::SaturatingNarrow<std::int32_t>(lower - margin), static_cast<std::int32_t>(upper)};
    }

    std::int32_t EvaluateTarget(const SimulatedMovementRequest& request, std::int32_t position,
                                const Bounds& bounds) override {
        std::int64_t target = 0;
        switch (request.kind) {
        case StageKind::Absolute:
        case StageKind::PulseParaAcquire:
            target = request.value;
            break;
        case StageKind::Jog:
            target = std::int64_t{position} + request.value;
            break;
        case StageKind::Synchronised:
            target = LoadTrajectory();
            break;
        default:
            break;
        }
        // A rotary stage of no travel has no modulus: it is held as linear.
        if (stores_.actuator.GetHasRotaryActuator() && bounds.upperLimit != 0) {
            return static_cast<std::int32_t>(target % bounds.upperLimit);
        }
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, bounds.lower, bounds.upper));
    }

    Rates RatesFor(SimulatedMovementType /*kind*/) override {
        if (ClosedLoop()) {
            const ZORV_PZIM_ClosedLoopParams closedLoop = stores_.closedLoop.GetClosedLoopParams();
            return {static_cast<double>(closedLoop.maxVelocity), static_cast<double>(closedLoop.acceleration)};
        }
        const ZORV_PZIM_JogParams jog = stores_.jog.GetJogParams();
        return {static_cast<double>(jog.openLoopMaxVelocity), static_cast<double>(jog.openLoopAcceleration)};
    }

    bool PlaysItself(SimulatedMovementType kind) override { return kind == StageKind::Synchronised; }

    bool Play(double elapsedSeconds, std::int32_t target, std::int32_t& position) override {
        if (column_ >= 0 && PlayRows(elapsedSeconds, position)) {
            return false;
        }
        position = target;
        column_ = -1;
        return true;
    }

private:
    bool ClosedLoop() { return StageManager::IsClosedLoop(stores_.positionControlMode.GetPositionControlMode()); }

    std::size_t Width() const { return std::size_t{channels_} + 1; }

    // Copies the unit's table and finds this channel's column; returns the
    // channel's last-row position (0 when it takes no part).
    std::int64_t LoadTrajectory() {
        column_ = -1;
        channels_ = 0;
        words_.clear();
        if (stores_.array == nullptr) {
            return 0;
        }
        // The snapshot stays alive while it is copied, whatever the stream
        // thread sets meanwhile.
        const std::shared_ptr<const SimulatedMoveSyncArray> snapshot = stores_.array->GetMoveSyncArray();
        if (!snapshot) {
            return 0;
        }
        const SimulatedMoveSyncArray& table = *snapshot;
        if (stores_.syncParams != nullptr) {
            const ZORV_MoveSyncParams params = stores_.syncParams->GetMoveSyncParams();
            startRow_ = StageSyncWord(params, StageSyncStartRowOffset);
            endRow_ = StageSyncWord(params, StageSyncEndRowOffset);
            repeats_ = StageSyncWord(params, StageSyncRepeatOffset);
        }
        for (const std::uint16_t bit : StageSyncChannelBits) {
            if ((table.axisSelection & bit) != 0) {
                ++channels_;
                if (channelBit_ == bit) {
                    column_ = static_cast<std::int16_t>(channels_ - 1);
                }
            }
        }
        // Never more rows than the copy holds.
        rows_ = std::min<std::size_t>(table.pointCount, table.points.size() / Width());
        for (std::size_t word = 0; word < rows_ * Width(); ++word) {
            words_.push_back(static_cast<std::int32_t>(table.points[word]));
        }
        if (rows_ == 0) {
            column_ = -1;
        }
        if (column_ < 0) {
            return 0;
        }
        return words_[(rows_ - 1) * Width() + static_cast<std::size_t>(column_) + 1];
    }

    // Walks the rows in playback order; true (and the row's position) at
    // the first row whose summed intervals lie beyond the elapsed time.
    bool PlayRows(double elapsedSeconds, std::int32_t& position) const {
        std::int64_t sum = 0;
        const auto visit = [&](std::size_t row) {
            sum += words_[row * Width()];
            if (static_cast<double>(sum) * StageManager::SyncIntervalSeconds > elapsedSeconds) {
                position = words_[row * Width() + static_cast<std::size_t>(column_) + 1];
                return true;
            }
            return false;
        };
        const auto walk = [&](std::size_t first, std::size_t last) {
            for (std::size_t row = first; row <= last; ++row) {
                if (visit(row)) {
                    return true;
                }
            }
            return false;
        };
        if (repeats_ == 0) {
            return walk(0, rows_ - 1);
        }
        // Repeated rows outside the table, or backwards, play nothing.
        if (startRow_ > endRow_ || endRow_ >= rows_) {
            return false;
        }
        if (walk(0, endRow_)) {
            return true;
        }
        for (unsigned pass = 0; pass < repeats_; ++pass) {
            if (walk(startRow_, endRow_)) {
                return true;
            }
        }
        return endRow_ + 1 < rows_ && walk(endRow_ + 1, rows_ - 1);
    }

    const StageManager::Stores stores_;
    std::uint16_t channelBit_ = 0;
    // The synchronised move: parameters as last set, the copied table, and
    // this channel's column (-1 when it takes no part or has played out).
    std::size_t startRow_ = 0;
    std::size_t endRow_ = 0;
    unsigned repeats_ = 0;
    unsigned channels_ = 0;
    std::size_t rows_ = 0;
    std::int16_t column_ = -1;
    std::vector<std::int32_t> words_;
};

}  // namespace

SimulatedPiezoInertialStatusManager::SimulatedPiezoInertialStatusManager(const Stores& stores,
                                                                         ISimulatedTickSource& ticks)
    : SimulatedInertialStatusManager(stores.status, std::make_unique<StageMotion>(stores), ticks),
      positionControlMode_(stores.positionControlMode) {}

void SimulatedPiezoInertialStatusManager::RequestSetPositionControlMode(const ZORV_PZ_PositionControlMode& mode) {
    StatusStore().UpdatePiezoInertialMotorStatus([&](ZORV_PZIM_Status& status) {
        status.statusBits = IsClosedLoop(mode) ? (status.statusBits | ClosedLoopPositionControl)
                                               : (status.statusBits & ~ClosedLoopPositionControl);
        positionControlMode_.SetPositionControlMode(mode);
    });
}

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
