/*
 * Packs a version's three 8-bit parts into one integer, so that ordering two versions takes a
 * single unsigned comparison.
 */
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices {

FirmwareVersion::FirmwareVersion(FirmwareVersionMajor major, FirmwareVersionInterim interim,
                                 FirmwareVersionMinor minor)
    : major_(major), interim_(interim), minor_(minor) {}

std::uint32_t FirmwareVersion::ToUInt32() const {
    // Each part is widened before its shift and fills its own byte, so 1.0.0 (65536) still ranks
    // above 0.255.255 (65535).
    return (static_cast<std::uint32_t>(major_) << 16) | (static_cast<std::uint32_t>(interim_) << 8) |
           static_cast<std::uint32_t>(minor_);
}

int FirmwareVersion::CompareTo(const FirmwareVersion& other) const {
    const std::uint32_t mine = ToUInt32();
    const std::uint32_t theirs = other.ToUInt32();
    if (mine < theirs) {
        return -1;
    }
    return mine > theirs ? 1 : 0;
}

}  // namespace Corvelin::MotionControl::Devices
