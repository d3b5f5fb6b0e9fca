#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Transport::DataStreams {

// Who holds a shared data stream. Device discovery gets a stream only for
// itself; general users (opened devices) share one stream per transport.
enum class DataStreamMode : std::uint32_t {
    DeviceDiscovery = 0,
    GeneralUse = 1,
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
