#pragma once

#include <cstdint>
#include <ostream>

namespace Corvelin::MotionControl::Testing {

// The four simulated inertial controllers, one row each, for the tests
// through the C interface: the compact motor controllers (OTTREA, and a
// channel of the four-channel OTTREB) and the stage controllers (ZUBRA, and
// an axis of the three-axis ZUBRB).
enum class InertialFamily { Compact, Stage };

struct InertialProductRow {
    const char* name;
    const char* description;
    const char* serialNumber;
    InertialFamily family;
    // The channel under test, and another one: 0 for the device itself, and
    // no other channel.
    std::uint8_t channel;
    std::uint8_t otherChannel;
};

inline void PrintTo(const InertialProductRow& row, std::ostream* out) { *out << row.name; }

inline constexpr InertialProductRow InertialProductRows[] = {
    {"OTTREA", R"({"PartNumber": "OTTREA", "SerialNumber": 74000001})", "74000001", InertialFamily::Compact, 0, 0},
    {"OTTREB", R"({"PartNumber": "OTTREB", "SerialNumber": 97000001})", "97000001", InertialFamily::Compact, 2, 3},
    {"ZUBRA", R"({"PartNumber": "ZUBRA", "SerialNumber": 112000001, "ActuatorType": "FYRA"})", "112000001",
     InertialFamily::Stage, 0, 0},
    {"ZUBRB",
     R"({"PartNumber": "ZUBRB", "SerialNumber": 129000001, "Channels": [)"
     R"({"ActuatorType": "FYRA"}, {"ActuatorType": "FYRA"}, {"ActuatorType": "FYRA"}]})",
     "129000001", InertialFamily::Stage, 2, 3},
};

}  // namespace Corvelin::MotionControl::Testing
