/*
 * Turns an IPv4 transport string into the one data-stream string discovery should open, without
 * touching the network. The string is split into named components, from which an address and a
 * port are picked and checked, and the result is rebuilt from those two alone, so other components
 * are dropped. Unusable input gives an empty list, and a bad port is also logged.
 */
#include "transport/ipv4info.h"

#include <utility>

#include "transport/transportstring.h"
#include "utilities/boundedforlog.h"

namespace Corvelin::MotionControl::Transport {

namespace {

// TCP cannot address port 0 or anything above 16 bits; refusing such ports
// here keeps discovery and the streams from trying a connection that cannot
// exist.
constexpr std::int32_t LowestPort = 1;
constexpr std::int32_t HighestPort = 65535;

}  // namespace

Ipv4Info::Ipv4Info(std::shared_ptr<Logging::IAddTextToLog> logger) : logger_(std::move(logger)) {}

bool Ipv4Info::DetectDataStreamStrings(const std::string& transport, std::vector<std::string>& dataStreams) {
    dataStreams.clear();

    const Utilities::IStringUtilities& strings = stringUtilities_;
    Utilities::NamedValues components;
    strings.GetNamedValues(transport, components);

    std::optional<std::string> address;
    std::optional<std::int32_t> port;
    if (GetAddressAndPort(components, address, port)) {
        dataStreams.push_back(std::string(ComponentName_Type) + "=" + ComponentValue_Type_Ipv4 + "," +
                              ComponentName_Address + "=" + *address + "," + ComponentName_Port + "=" +
                              std::to_string(*port));
    }
    // True even with nothing found: a missing address or bad port shows only as an empty list.
    return true;
}

bool Ipv4Info::GetCommunicationDelayInfoProvider(ICommunicationDelayInfo** /*provider*/) { return false; }

// Fills each output it can and returns true only when both are set. The address may be set
// although the port was refused, so callers must check the result before using either.
bool Ipv4Info::GetAddressAndPort(const Utilities::NamedValues& components, std::optional<std::string>& address,
                                 std::optional<std::int32_t>& port) const {
    std::optional<std::string> foundAddress;
    std::optional<std::string> portText;
    std::optional<std::string> bareValue;
    for (const auto& [name, value] : components) {
        if (name == ComponentName_Address) {
            foundAddress = value;
        } else if (name == ComponentName_Port) {
            portText = value;
        } else if (name == ComponentName_Unnamed) {
            bareValue = value;
        }
    }

    const Utilities::IStringUtilities& strings = stringUtilities_;
    // "10.0.0.5:40303" counts only when no named address or port was given.
    // Each half is trimmed, as the named forms are: "10.0.0.5 : 40303".
    if (!foundAddress && !portText && bareValue) {
        // Splits at the first colon. A bare value without one is ignored, which leaves no address
        // and makes the result false.
        if (const auto colon = bareValue->find(':'); colon != std::string::npos) {
            foundAddress = bareValue->substr(0, colon);
            portText = bareValue->substr(colon + 1);
            strings.TrimWhitespace(*foundAddress);
            strings.TrimWhitespace(*portText);
        }
    }

    if (foundAddress) {
        address = std::move(foundAddress);
    }

    if (!portText) {
        portText = std::to_string(ComponentValue_Port_Default);
    }

    // The port is checked even when no address was found, so its error is logged either way. For
    // example, "70000" exceeds HighestPort: it is logged, `port` stays unset and the result is
    // false.
    std::int32_t portNumber = 0;
    if (!strings.ConvertToLong(*portText, portNumber)) {
        LogError("Port is incorrectly formatted. Expected an integer, but found " +
                 Utilities::BoundedAndQuoted(*portText) + ".");
    } else if (portNumber < LowestPort || portNumber > HighestPort) {
        LogError("Port is out of range. Expected 1 to 65535, but found " + Utilities::BoundedAndQuoted(*portText) +
                 ".");
    } else {
        port = portNumber;
    }

    return address.has_value() && port.has_value();
}

void Ipv4Info::LogError(const std::string& text) const {
    // The logger may be null; errors are then dropped and the results stay the same.
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Transport
