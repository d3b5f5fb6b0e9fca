#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Transport {

// A transport string is a list of "name=value" or bare components separated
// by ","; it tells the system where a controller is reached. Once parsed into
// named values (the bare value lives under the empty name) these are the
// names and values it may carry. Values are compared exactly: "IPv4" is not
// "ipv4".
inline constexpr char ComponentName_Type[] = "type";
inline constexpr char ComponentName_Address[] = "address";
// A TCP port number for IPv4, a device path for serial ports.
inline constexpr char ComponentName_Port[] = "port";
inline constexpr char ComponentName_Unnamed[] = "";

inline constexpr char ComponentValue_Type_Ipv4[] = "ipv4";
inline constexpr char ComponentValue_Type_SerialPort[] = "serialport";
inline constexpr char ComponentValue_Type_Simulated[] = "simulated";

// The TCP port an IPv4 transport uses when it names none.
inline constexpr std::int32_t ComponentValue_Port_Default = 40303;

enum class TransportType : std::uint32_t {
    None = 0,  // not a usable transport
    Ipv4 = 1,
    SerialPort = 2,
    Simulated = 3,
};

}  // namespace Corvelin::MotionControl::Transport
