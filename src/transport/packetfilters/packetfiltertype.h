#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Transport::PacketFilters {

// Selects a packet filter; the host-controller filter is the only one.
enum class PacketFilterType : std::uint32_t {
    HostController = 0,
};

}  // namespace Corvelin::MotionControl::Transport::PacketFilters
