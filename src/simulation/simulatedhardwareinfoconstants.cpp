/*
 * Turns a product's constants into a hardware record, with only the serial number supplied per
 * call.
 */
#include "simulation/simulatedhardwareinfoconstants.h"

#include <algorithm>

namespace Corvelin::MotionControl::Simulation {

namespace {

// Size is deduced from the array, so each field sets its own limit: 10 characters into an 8-byte
// field copy 8. Bytes past a shorter text are left untouched.
template <std::size_t Size>
void CopyText(char (&field)[Size], std::string_view text) {
    std::copy_n(text.begin(), std::min(text.size(), Size), field);
}

}  // namespace

ZORV_HardwareInfo SimulatedHardwareInfoConstants::ToRecord(std::uint32_t serialNumber) const {
    // The zeroing is what terminates short texts, since CopyText writes no zero.
    ZORV_HardwareInfo record{};
    record.serialNumber = serialNumber;
    CopyText(record.partNumber, partNumber);
    record.hardwareType = hardwareType;
    record.firmwareVersion.majorVersion = firmwareMajor;
    record.firmwareVersion.interimVersion = firmwareInterim;
    record.firmwareVersion.minorVersion = firmwareMinor;
    CopyText(record.notes, notes);
    record.hardwareVersion = hardwareVersion;
    record.modificationState = modificationState;
    record.numberOfChannels = numberOfChannels;
    return record;
}

}  // namespace Corvelin::MotionControl::Simulation
