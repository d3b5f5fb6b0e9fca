#pragma once

#include <cstddef>

// Channel idents of the host-controller protocol: one bit per logical channel,
// carried in a header-only packet's parameter byte or in the low byte of the
// channel word that opens the data.
namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::ChannelIdents {

inline constexpr std::byte Channel1{0x01};
inline constexpr std::byte Channel2{0x02};
inline constexpr std::byte Channel3{0x04};
inline constexpr std::byte Channel4{0x08};

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::ChannelIdents
