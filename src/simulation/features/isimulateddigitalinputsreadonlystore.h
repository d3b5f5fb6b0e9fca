#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation::Features {

// A controller's digital-input bits. Any thread; a copy taken under the
// state store's mutex; cannot fail.
class ISimulatedDigitalInputsReadOnlyStore {
public:
    virtual ~ISimulatedDigitalInputsReadOnlyStore() = default;

    virtual std::uint32_t GetDigitalInputs() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
