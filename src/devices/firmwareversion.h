#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices {

// Distinct types, so that a constructor call names each number and the three
// cannot be swapped unnoticed.
enum class FirmwareVersionMajor : std::uint8_t {};
enum class FirmwareVersionInterim : std::uint8_t {};
enum class FirmwareVersionMinor : std::uint8_t {};

// A controller firmware version, ordered by major, then interim, then minor.
// Used for the version a device reports and the minimum a feature requires.
class FirmwareVersion {
public:
    // 0.0.0, below every other version.
    FirmwareVersion() = default;
    FirmwareVersion(FirmwareVersionMajor major, FirmwareVersionInterim interim, FirmwareVersionMinor minor);
    virtual ~FirmwareVersion() = default;

    FirmwareVersion(const FirmwareVersion&) = default;
    FirmwareVersion& operator=(const FirmwareVersion&) = default;

    FirmwareVersionMajor GetMajorVersion() const { return major_; }
    FirmwareVersionInterim GetInterimVersion() const { return interim_; }
    FirmwareVersionMinor GetMinorVersion() const { return minor_; }

    // major * 0x10000 + interim * 0x100 + minor.
    std::uint32_t ToUInt32() const;
    // -1 when this version is lower than other, 1 when higher, 0 when equal.
    int CompareTo(const FirmwareVersion& other) const;

private:
    FirmwareVersionMajor major_{0};
    FirmwareVersionInterim interim_{0};
    FirmwareVersionMinor minor_{0};
};

}  // namespace Corvelin::MotionControl::Devices
