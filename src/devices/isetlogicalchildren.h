#pragma once

#include <map>
#include <memory>
#include <string>

namespace Corvelin::MotionControl::Devices {

class IQelDevice;

class ISetLogicalChildren {
public:
    virtual ~ISetLogicalChildren() = default;

    // Keeps each child under its bay number, taken from its bus address; the
    // keys of the map are not used.
    virtual void SetLogicalChildren(const std::map<std::string, std::shared_ptr<IQelDevice>>& children) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
