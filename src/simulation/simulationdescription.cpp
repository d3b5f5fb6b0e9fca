/*
 * Parses a description into a JSON tree and converts its values. Parse comes first; Find then
 * looks members up, and the Read functions turn them into text or numbers. A value that does not
 * convert gives an empty text or 0, not an error, so callers cannot tell it from a real one.
 */
#include "simulation/simulationdescription.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "utilities/jsonpoolestimate.h"
#include "utilities/jsonreader.h"

namespace Corvelin::MotionControl::Simulation {

namespace {

std::string DescribeStatus(Utilities::JsonReadStatus status) {
    switch (status) {
        case Utilities::JsonReadStatus::InvalidInput:
            return "the description is not JSON";
        case Utilities::JsonReadStatus::TooDeep:
            return "the description nests deeper than " + std::to_string(Utilities::JsonReader::MaxNesting);
        case Utilities::JsonReadStatus::PoolExceeded:
            return "the description passes " + std::to_string(Utilities::SimulationJsonPoolBytes) + " bytes";
        case Utilities::JsonReadStatus::NoMemory:
            return "out of memory reading the description";
        case Utilities::JsonReadStatus::Ok:
            break;
    }
    return {};
}

}  // namespace

bool SimulationDescription::Parse(std::string_view text, Utilities::JsonValue& root, std::string& reason) {
    const Utilities::JsonReader reader(Utilities::SimulationJsonPoolBytes);
    const auto status = reader.Parse(text, root);
    if (status != Utilities::JsonReadStatus::Ok) {
        reason = DescribeStatus(status);
        return false;
    }
    // Valid JSON such as [1] parses as Ok but is refused here; root is already filled by then.
    if (!root.IsObject()) {
        reason = "the description is not a JSON object";
        return false;
    }
    return true;
}

const Utilities::JsonValue* SimulationDescription::Find(const Utilities::JsonValue& object, std::string_view key) {
    const Utilities::JsonValue* member = object.Find(key);
    return member == nullptr || member->IsNull() ? nullptr : member;
}

std::string SimulationDescription::ReadText(const Utilities::JsonValue& value) {
    if (const auto text = value.AsText()) {
        return std::string(*text);
    }
    if (const auto flag = value.AsBool()) {
        return *flag ? "true" : "false";
    }
    // Integers go before AsDouble, which would round large ones: 9007199254740993 would become
    // 9007199254740992.
    if (const auto integer = value.AsInt64()) {
        return std::to_string(*integer);
    }
    if (const auto integer = value.AsUInt64()) {
        return std::to_string(*integer);
    }
    if (const auto number = value.AsDouble()) {
        char buffer[32];
        // The shortest form that reads back the same takes at most 24 characters, so the buffer
        // suffices; no terminator is written, hence result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *number);
        return std::string(buffer, result.ptr);
    }
    return {};
}

std::uint32_t SimulationDescription::ReadUnsigned(const Utilities::JsonValue& value) {
    if (const auto flag = value.AsBool()) {
        return *flag ? 1u : 0u;
    }
    if (const auto text = value.AsText()) {
        // A string holding a number reads as that number, by the same rule.
        Utilities::JsonValue number;
        const Utilities::JsonReader reader(Utilities::SimulationJsonPoolBytes);
        // Refusing text and booleans keeps the recursion one level deep; the string "true"
        // therefore gives 0, though the boolean gives 1.
        if (reader.Parse(*text, number) != Utilities::JsonReadStatus::Ok || number.AsText() || number.AsBool()) {
            return 0;
        }
        return ReadUnsigned(number);
    }
    if (const auto number = value.AsDouble()) {
        const double whole = std::trunc(*number);
        // Checked before the cast, which is undefined out of range. Truncating first lets
        // 4294967295.9 pass as 4294967295 and -0.5 as 0.
        if (std::isnan(whole) || whole < 0.0 || whole > std::numeric_limits<std::uint32_t>::max()) {
            return 0;
        }
        return static_cast<std::uint32_t>(whole);
    }
    return 0;
}

}  // namespace Corvelin::MotionControl::Simulation
