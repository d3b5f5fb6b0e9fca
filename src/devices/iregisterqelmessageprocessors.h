#pragma once

namespace Corvelin::MotionControl::Devices {

class IRegisterQelMessageProcessors {
public:
    virtual ~IRegisterQelMessageProcessors() = default;

    // Registers every feature of the product with the unit's dispatch table.
    virtual void RegisterQelMessageProcessors() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
