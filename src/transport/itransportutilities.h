#pragma once

#include <string>

#include "transport/transportstring.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport {

// Classifies transport strings into transport types. Stateless: any thread,
// never blocks. What it cannot classify is TransportType::None.
class ITransportUtilities {
public:
    virtual ~ITransportUtilities() = default;

    // The type of already parsed components.
    virtual TransportType GetTransportType(const Utilities::NamedValues& components) const = 0;
    // Parses `transport` and classifies the result.
    virtual TransportType GetTransportType(const std::string& transport) const = 0;
};

}  // namespace Corvelin::MotionControl::Transport
