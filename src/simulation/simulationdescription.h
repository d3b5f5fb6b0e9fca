#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utilities/jsonvalue.h"

namespace Corvelin::MotionControl::Simulation {

// Reading a simulation description (one JSON object): the parse into a
// 4096-byte pool with a nesting limit of 10, and the value conversions every
// reader of the description shares. Stateless; any thread; nothing throws
// but std::bad_alloc.
class SimulationDescription {
public:
    // The root object of `text`. False, with `reason` saying why for a log
    // line, when the text is not JSON, nests too deep, passes the pool or is
    // not an object at its root.
    static bool Parse(std::string_view text, Utilities::JsonValue& root, std::string& reason);

    // The member of an object, or null when it is absent or JSON null (a
    // null member counts as missing).
    static const Utilities::JsonValue* Find(const Utilities::JsonValue& object, std::string_view key);

    // A string as it is; a boolean or a number as its JSON text; anything
    // else as an empty text.
    static std::string ReadText(const Utilities::JsonValue& value);

    // A number from 0 to 4294967295 (a fraction dropped), a string holding
    // such a number, true as 1 and false as 0; anything else reads as 0.
    static std::uint32_t ReadUnsigned(const Utilities::JsonValue& value);
};

}  // namespace Corvelin::MotionControl::Simulation
