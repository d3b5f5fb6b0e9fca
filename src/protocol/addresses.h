#pragma once

#include <cstddef>

// One-byte bus addresses of the host-controller protocol.
namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::Addresses {

// The source byte of every packet the host sends.
inline constexpr std::byte Host{0x01};
// The motherboard of a rack (benchtop multi-bay) controller.
inline constexpr std::byte RackMotherboard{0x11};
// Rack bay n (counted from 1) answers at 0x20 + n.
inline constexpr std::byte RackBayBase{0x20};
inline constexpr std::byte FirstRackBay{0x21};
inline constexpr std::byte LastRackBay{0x2C};
inline constexpr std::byte SingleUnitController{0x50};
// Set in the destination byte when data follow the header.
inline constexpr std::byte DataFollowsFlag{0x80};

}  // namespace Corvelin::MotionControl::Protocol::Qel::HostControllerProtocol::Addresses
