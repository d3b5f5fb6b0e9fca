/*
 * Keeps the tracking head's records and derives its live status from them and from three wave
 * generators. A tick turns its count into whole seconds and runs one update step, which samples a
 * generator and writes the status. Setters store their record in a slot and, where the status
 * shows the same value, copy it there under the same lock. The mode decides which status bits are
 * set and which circle axes move, while the range record decides how the detector reading is
 * presented. All of this shares one recursive mutex, so a setter or step can call the slots' own
 * locking getters.
 */
#include "simulation/devices/simulatednesbiastatestore.h"

#include <cassert>
#include <mutex>

#include "simulation/devices/simulatednesbiaconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

namespace NesbiAStart = SimulatedNesbiAConstants;
using Utilities::WaveOutputType;

constexpr std::uint32_t TrackingBit = ZORV_PZ_OrbisenseStatusBit_Tracking;
constexpr std::uint32_t TrackingWithSignalBit = ZORV_PZ_OrbisenseStatusBit_TrackingWithSignal;
constexpr std::uint32_t OnlyChannelABit = ZORV_PZ_OrbisenseStatusBit_TrackingOnlyChannelA;
constexpr std::uint32_t OnlyChannelBBit = ZORV_PZ_OrbisenseStatusBit_TrackingOnlyChannelB;
constexpr std::uint32_t AutoRangeBit = ZORV_PZ_OrbisenseStatusBit_AutoRange;
constexpr std::uint32_t UnderReadBit = ZORV_PZ_OrbisenseStatusBit_UnderRead;
constexpr std::uint32_t OverReadBit = ZORV_PZ_OrbisenseStatusBit_OverRead;

// The codes written to status_.underOverRead; the status bits for under-read and over-read are
// derived from the same value.
constexpr std::uint16_t InRange = 1;
constexpr std::uint16_t UnderRead = 2;
constexpr std::uint16_t OverRead = 3;
// The only rangeMode treated as automatic; with any other value the range chosen by the host stays
// in force.
constexpr std::uint16_t AutomaticRanging = 1;

// A generator's setters store their value and always succeed.
void NesbiASignalSet(ResultCode code) {
    // The cast keeps the parameter used when assert compiles to nothing, so a failing setter goes
    // unnoticed in such a build.
    assert(code == ResultCode::Success);
    static_cast<void>(code);
}

void Configure(Utilities::GenerateWaveDataUtilities& generator, const NesbiAStart::SignalSettings& settings) {
    NesbiASignalSet(generator.SetOutputType(static_cast<WaveOutputType>(settings.outputType)));
    NesbiASignalSet(generator.SetCycleTime(settings.cycleSeconds));
    NesbiASignalSet(generator.SetMinRange(settings.minimum));
    NesbiASignalSet(generator.SetMaxRange(settings.maximum));
    NesbiASignalSet(generator.SetTargetOutput(settings.constant));
    NesbiASignalSet(generator.SetTargetRange(settings.amplitude));
    NesbiASignalSet(generator.SetTargetNoise(settings.noise));
    NesbiASignalSet(generator.SetSimulationFunction(Utilities::WaveFunctionType::Sine));
}

}  // namespace

bool SimulatedNesbiAStateStore::SignalUpdate::Tick() {
    ++ticks_;
    // Multiplies before dividing, as 150 / 1000 alone would be 0 for good. Tick 6 gives 900 / 1000
    // = 0 seconds, tick 7 gives 1050 / 1000 = 1, tick 20 gives 3. The generators therefore see the
    // same second for six or seven ticks in a row. The mask below keeps the value non-negative as
    // a 32-bit integer.
    const auto elapsed = static_cast<std::uint64_t>(NesbiAStart::SignalPeriod.count()) * ticks_ / 1000U;
    (store_.*step_)(static_cast<std::int32_t>(elapsed & 0x7FFFFFFFU));
    return true;
}

// The slots take storeMutex in their constructors, so the lock base has to stay ahead of them in
// the class's base list.
SimulatedNesbiAStateStore::SimulatedNesbiAStateStore(std::uint32_t serialNumber, ISimulatedTickSource& signalTicks)
    : Features::Piezo::OrbisenseCircleParamsStoreSlot(storeMutex, NesbiAStart::DefaultCircleParams),
      Features::Piezo::OrbisenseRangeParamsStoreSlot(storeMutex, NesbiAStart::DefaultRangeParams),
      Features::Piezo::OrbisensePhaseCompensationParamsStoreSlot(storeMutex,
                                                                 NesbiAStart::DefaultPhaseCompensationParams),
      Features::Piezo::NesbinIoTriggerParamsStoreSlot(storeMutex, NesbiAStart::DefaultIoTriggerParams),
      Features::Piezo::OrbisenseCircleHomePositionParamsStoreSlot(storeMutex,
                                                                  NesbiAStart::DefaultCircleHomePositionParams),
      Features::Piezo::OrbisenseGainParamsStoreSlot(storeMutex, NesbiAStart::DefaultGainParams),
      Features::Piezo::OrbisenseTrackThresholdStoreSlot(storeMutex, NesbiAStart::DefaultTrackThreshold),
      Features::Piezo::NesbinMmiParamsStoreSlot(storeMutex, NesbiAStart::DefaultMmiParams),
      Features::Piezo::OrbisenseUlvaroIoSettingsStoreSlot(storeMutex, NesbiAStart::DefaultUlvaroIoSettings),
      Features::Piezo::OrbisenseFeedbackSourceStoreSlot(storeMutex, NesbiAStart::DefaultFeedbackSource),
      TesselMmiLockStateStoreSlot(storeMutex, NesbiAStart::DefaultMmiLockState),
      Features::Piezo::OrbisenseCircleDiameterLookupTableStoreSlot(storeMutex,
                                                                   ZORV_PZ_OrbisenseCircleDiameterLookupTable{}),
      hardwareInfo_(NesbiAStart::HardwareInfo.ToRecord(serialNumber)),
      mode_(NesbiAStart::DefaultOrbisenseMode),
      status_(NesbiAStart::DefaultOrbisenseStatus),
      requestedMode_(NesbiAStart::DefaultRequestedMode),
      updates_{SignalUpdate(*this, &SimulatedNesbiAStateStore::UpdateAbsoluteReading),
               SignalUpdate(*this, &SimulatedNesbiAStateStore::UpdateCirclePositionA),
               SignalUpdate(*this, &SimulatedNesbiAStateStore::UpdateCirclePositionB)} {
    Configure(reading_, NesbiAStart::ReadingSignal);
    // Both circle generators start on the constant 0x8000 (32768). A home position becomes their
    // constant only when its setter is called, not from the starting record.
    Configure(circleA_, NesbiAStart::CircleSignal);
    Configure(circleB_, NesbiAStart::CircleSignal);
    // The tickers are given references to elements of updates_, which stay put because the store
    // cannot be copied. All three are made before any is woken, so if making one throws, none has
    // been woken yet.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        tickers_[i] = signalTicks.CreateTicker(updates_[i]);
    }
    for (auto& ticker : tickers_) {
        ticker->Wake();
    }
}

SimulatedNesbiAStateStore::~SimulatedNesbiAStateStore() {
    // Done while the slots, generators and mutex still exist, since a tick under way may use them
    // all. The mutex must not be held here: a ticker that waits for its running tick would
    // deadlock with a step waiting for the lock.
    for (auto& ticker : tickers_) {
        ticker.reset();
    }
}

ZORV_PZ_OrbisenseMode SimulatedNesbiAStateStore::GetOrbisenseMode() {
    std::lock_guard lock(storeMutex);
    return mode_;
}

void SimulatedNesbiAStateStore::SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType mode) {
    std::lock_guard lock(storeMutex);
    const auto setOutputTypes = [this](WaveOutputType type) {
        NesbiASignalSet(reading_.SetOutputType(type));
        NesbiASignalSet(circleA_.SetOutputType(type));
        NesbiASignalSet(circleB_.SetOutputType(type));
    };
    switch (mode) {
        case ZORV_PZ_SetOrbisenseModeType_PiezoMode:
        case ZORV_PZ_SetOrbisenseModeType_LatchMode:
            mode_ = {mode, 1};
            // Circle positions are not reset; they keep their last values, because requestedMode_
            // no longer matches either circle step.
            SetFlag(TrackingBit | OnlyChannelABit | OnlyChannelBBit | TrackingWithSignalBit, false);
            // The output types outlast the mode. The track modes below do not set them, so going
            // from piezo mode straight to a track mode keeps noise only until latch mode is
            // requested.
            setOutputTypes(mode == ZORV_PZ_SetOrbisenseModeType_PiezoMode
                               ? WaveOutputType::Noise
                               : WaveOutputType::Constant | WaveOutputType::Wave | WaveOutputType::Noise);
            break;
        case ZORV_PZ_SetOrbisenseModeType_TrackMode:
        case ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode:
        case ZORV_PZ_SetOrbisenseModeType_VerticalTrackMode:
            // Track 3 with sub-mode 1 (both), 2 (horizontal) or 3 (vertical).
            mode_ = {ZORV_PZ_SetOrbisenseModeType_TrackMode,
                     static_cast<std::uint8_t>(mode - ZORV_PZ_SetOrbisenseModeType_TrackMode + 1)};
            SetFlag(TrackingBit, true);
            // Both single-axis bits are written every time, so a change from horizontal to full
            // tracking clears the old one. Mode 4 sets the A bit and clears the B bit; mode 3
            // clears both.
            SetFlag(OnlyChannelABit, mode == ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode);
            SetFlag(OnlyChannelBBit, mode == ZORV_PZ_SetOrbisenseModeType_VerticalTrackMode);
            // Judges the last reading at once, so the bit does not wait for the next tick.
            UpdateTrackingWithSignal();
            break;
        default:
            break;
    }
    // Stored even for a mode the switch does not know. Mode 9, say, leaves mode_ and the status
    // bits as they were but stops both circle positions.
    requestedMode_ = mode;
}

ZORV_PZ_OrbisenseStatus SimulatedNesbiAStateStore::GetOrbisenseStatus() {
    // Copies the whole status under the lock, so a caller never sees a reading from one tick with
    // the range or bits of another.
    std::lock_guard lock(storeMutex);
    return status_;
}

void SimulatedNesbiAStateStore::SetOrbisenseCircleParams(const ZORV_PZ_OrbisenseCircleParams& params) {
    std::lock_guard lock(storeMutex);
    // The slot's name is needed: an unqualified call would come back to this override and recurse
    // without end.
    OrbisenseCircleParamsStoreSlot::SetOrbisenseCircleParams(params);
    status_.circleDiameter = params.userDiameter;
}

void SimulatedNesbiAStateStore::SetOrbisenseCircleDiameter(std::uint16_t diameter) {
    // Held over the read, the change and the write, so a full parameter write from another thread
    // cannot be lost in between. The getter locks the same mutex again, which works because it is
    // recursive.
    std::lock_guard lock(storeMutex);
    ZORV_PZ_OrbisenseCircleParams params = GetOrbisenseCircleParams();
    params.userDiameter = diameter;
    OrbisenseCircleParamsStoreSlot::SetOrbisenseCircleParams(params);
    status_.circleDiameter = diameter;
}

void SimulatedNesbiAStateStore::SetOrbisenseRangeParams(const ZORV_PZ_OrbisenseTiaRangeParams& params) {
    std::lock_guard lock(storeMutex);
    OrbisenseRangeParamsStoreSlot::SetOrbisenseRangeParams(params);
    // In automatic mode this lasts only until the next reading step, which picks its own range. In
    // any other mode that step compares against it, so the under-read and over-read bits follow a
    // tick later.
    status_.range = params.rangeType;
    SetFlag(AutoRangeBit, params.rangeMode == AutomaticRanging);
}

void SimulatedNesbiAStateStore::SetOrbisensePhaseCompensationParams(
    const ZORV_PZ_OrbisensePhaseCompensationParams& params) {
    std::lock_guard lock(storeMutex);
    OrbisensePhaseCompensationParamsStoreSlot::SetOrbisensePhaseCompensationParams(params);
    // Horizontal goes to A and vertical to B, the same pairing as in the single-axis track modes.
    status_.phaseCompensationA = params.horizontal;
    status_.phaseCompensationB = params.vertical;
}

void SimulatedNesbiAStateStore::SetOrbisenseGainParams(const ZORV_PZ_OrbisenseGainParams& params) {
    std::lock_guard lock(storeMutex);
    OrbisenseGainParamsStoreSlot::SetOrbisenseGainParams(params);
    status_.gain = params.loopGain;
}

void SimulatedNesbiAStateStore::SetOrbisenseTrackThresholdParams(const ZORV_PZ_OrbisenseTrackThresholdParams& params) {
    std::lock_guard lock(storeMutex);
    // Stored first, because UpdateTrackingWithSignal reads the threshold back from the slot.
    OrbisenseTrackThresholdStoreSlot::SetOrbisenseTrackThresholdParams(params);
    // Whatever the mode: the bit then holds until a mode change or a reading
    // taken while tracking.
    UpdateTrackingWithSignal();
}

void SimulatedNesbiAStateStore::SetOrbisenseCircleHomePositionParams(
    const ZORV_PZ_OrbisenseCircleHomePositionParams& params) {
    std::lock_guard lock(storeMutex);
    OrbisenseCircleHomePositionParamsStoreSlot::SetOrbisenseCircleHomePositionParams(params);
    // Moves only the generators' constant part; the reported positions follow at the next tick,
    // and only on an axis that is moving.
    NesbiASignalSet(circleA_.SetTargetOutput(params.circleHomePositionA));
    NesbiASignalSet(circleB_.SetTargetOutput(params.circleHomePositionB));
}

void SimulatedNesbiAStateStore::UpdateAbsoluteReading(std::int32_t seconds) {
    std::lock_guard lock(storeMutex);
    const std::int32_t value = reading_.GetWaveValue(seconds);
    // Works in double so that the fraction survives: a value of 196608 against the maximum 262144
    // gives 0.00001 * 0.75 = 7.5e-6.
    status_.absoluteReading = static_cast<float>(static_cast<double>(NesbiAStart::ReadingScale) * value /
                                                 NesbiAStart::ReadingSignal.maximum);
    if (HasFlag(TrackingBit)) {
        UpdateTrackingWithSignal();
    }
    // Splits the value into a range and a position within it. For 200000 the range is 200000 /
    // 24576 = 8 and the remainder 3392, so the in-range reading is 3392 + 8192 = 11584. For
    // non-negative values that reading spans 8192 to 32767; its top equals the over-read value, so
    // only the state tells them apart.
    const auto range = static_cast<std::uint16_t>((value / NesbiAStart::RangeStep) % NesbiAStart::NumberOfRanges);
    const auto inRangeReading =
        static_cast<std::uint16_t>(value % NesbiAStart::RangeStep + NesbiAStart::RelativeReadingOffset);
    // Has to come before the comparison: automatic ranging adopts the computed range, so its state
    // is always in range.
    if (GetOrbisenseRangeParams().rangeMode == AutomaticRanging) {
        status_.range = range;
    }
    const std::uint16_t selected = status_.range;
    // With the value 200000 (range 8), a selected range of 10 is an under-read and reports 0,
    // while a selected range of 6 is an over-read and reports 32767.
    const std::uint16_t state = range < selected ? UnderRead : range > selected ? OverRead : InRange;
    status_.relativeReading = state == UnderRead  ? NesbiAStart::UnderReadRelativeReading
                              : state == OverRead ? NesbiAStart::OverReadRelativeReading
                                                  : inRangeReading;
    SetFlag(UnderReadBit, state == UnderRead);
    SetFlag(OverReadBit, state == OverRead);
    status_.underOverRead = state;
}

void SimulatedNesbiAStateStore::UpdateCirclePositionA(std::int32_t seconds) {
    std::lock_guard lock(storeMutex);
    // Tests the requested mode, not mode_, whose first field is 3 for all track modes. The tick
    // count runs on while the axis is held, so on resuming the position jumps to the wave's
    // present second.
    if (requestedMode_ == ZORV_PZ_SetOrbisenseModeType_TrackMode ||
        requestedMode_ == ZORV_PZ_SetOrbisenseModeType_HorizontalTrackMode) {
        status_.circlePositionA = static_cast<std::uint16_t>(circleA_.GetWaveValue(seconds));
    }
}

void SimulatedNesbiAStateStore::UpdateCirclePositionB(std::int32_t seconds) {
    std::lock_guard lock(storeMutex);
    if (requestedMode_ == ZORV_PZ_SetOrbisenseModeType_TrackMode ||
        requestedMode_ == ZORV_PZ_SetOrbisenseModeType_VerticalTrackMode) {
        status_.circlePositionB = static_cast<std::uint16_t>(circleB_.GetWaveValue(seconds));
    }
}

// The caller holds the mutex. A reading equal to the threshold counts as signal; 7.5e-6 against
// the starting threshold of 0.000974 clears the bit.
void SimulatedNesbiAStateStore::UpdateTrackingWithSignal() {
    SetFlag(TrackingWithSignalBit,
            status_.absoluteReading >= GetOrbisenseTrackThresholdParams().trackThreshold);
}

// Accepts several bits joined by OR and sets or clears them together, leaving the others alone.
void SimulatedNesbiAStateStore::SetFlag(std::uint32_t bit, bool set) {
    status_.statusBits = set ? (status_.statusBits | bit) : (status_.statusBits & ~bit);
}

bool SimulatedNesbiAStateStore::HasFlag(std::uint32_t bit) const { return (status_.statusBits & bit) != 0; }

}  // namespace Corvelin::MotionControl::Simulation::Devices
