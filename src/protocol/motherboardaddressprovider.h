#pragma once

#include <cstddef>

#include "protocol/igetremoteaddress.h"

namespace Corvelin::MotionControl::Utilities {

// Addresses a rack controller as a whole, through its motherboard, rather
// than one of its bays.
class MotherboardAddressProvider : public Devices::IGetRemoteAddress {
public:
    // Always the motherboard address 0x11; always true.
    bool GetRemoteAddress(std::byte& address) override;
};

}  // namespace Corvelin::MotionControl::Utilities
