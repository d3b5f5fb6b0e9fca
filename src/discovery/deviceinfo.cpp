/*
 * Keeps a device's identity as strings and fills a fixed-size ZORV_DeviceInfo record from them on
 * each request.
 */
#include "discovery/deviceinfo.h"

#include <cstring>
#include <utility>

#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Discovery {

namespace {

// Size is deduced from the array, so each field sets its own limit: a 16-byte field holds at most
// 15 characters and the terminator. A pointer argument would not compile.
template <std::size_t Size>
void CopyText(char (&field)[Size], const std::string& text) {
    static const Utilities::StringUtilities strings;
    strings.CopyString(field, text.c_str(), static_cast<std::uint32_t>(Size));
}

}  // namespace

DeviceInfo::DeviceInfo(ZORV_DeviceFamily family, ZORV_DeviceType type, std::string description,
                       std::string partNumber, std::string deviceString,
                       std::optional<std::string> parentDeviceString, std::string transportString)
    : family_(family),
      type_(type),
      description_(std::move(description)),
      partNumber_(std::move(partNumber)),
      deviceString_(std::move(deviceString)),
      parentDeviceString_(std::move(parentDeviceString)),
      transportString_(std::move(transportString)) {}

ZORV_DeviceInfo DeviceInfo::GetDeviceInfo() const {
    ZORV_DeviceInfo info;
    // Clears the record first, so that parentDevice reads as an empty text when there is no parent
    // and no field is left indeterminate.
    std::memset(&info, 0, sizeof(info));
    CopyText(info.device, deviceString_);
    info.deviceFamily = family_;
    info.deviceType = type_;
    if (parentDeviceString_) {
        CopyText(info.parentDevice, *parentDeviceString_);
    }
    CopyText(info.partNumber, partNumber_);
    CopyText(info.transport, transportString_);
    CopyText(info.description, description_);
    return info;
}

}  // namespace Corvelin::MotionControl::Discovery
