#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Utilities {

// The block a StatusItemsChanged notification's param1 addresses: how many
// status items changed, and the 32-bit address of their ids (see the
// notification's description in the public header). Packed, as the
// application reads it.
#pragma pack(push, 1)
struct StatusItemsChangedBlock {
    std::uint16_t count;
    std::uint32_t idsAddress;
};
#pragma pack(pop)
static_assert(sizeof(StatusItemsChangedBlock) == 6);

}  // namespace Corvelin::MotionControl::Utilities
