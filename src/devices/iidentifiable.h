#pragma once

#include <optional>
#include <string>

namespace Corvelin::MotionControl {

// Something the application tells apart by a text identifier (a device's
// serial number, a channel's serial number and channel).
class IIdentifiable {
public:
    virtual ~IIdentifiable() = default;

    // Empty until an identifier has been given.
    virtual std::optional<std::string> GetUniqueId() = 0;
    virtual void SetUniqueId(std::string uniqueId) = 0;
};

}  // namespace Corvelin::MotionControl
