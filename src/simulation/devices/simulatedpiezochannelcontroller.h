#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrackchannelplacement.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/devices/simulatedtablecontroller.h"
#include "simulation/features/piezo/simulatedpiezostatusmanager.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What a piezo channel's responders are built from; all of it the
// controller's, and outliving them.
template <class Store>
struct SimulatedPiezoChannelParts {
    Store& store;
    Features::Piezo::SimulatedPiezoStatusManager& engine;
    ISimulatedTickSource& ticks;
};

// How the rows of a piezo registration table build their responders, by
// what they take from the parts (RespondOnStore and RespondAlone of
// simulatedstagecontroller.h serve the others).
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondOnPiezoEngine(const Parts& parts) {
    return std::make_unique<Feature>(parts.engine);
}
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondOnStoreAndPiezoEngine(const Parts& parts) {
    return std::make_unique<Feature>(parts.store, parts.engine);
}
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondOnStoreTicking(const Parts& parts) {
    return std::make_unique<Feature>(parts.store, parts.ticks);
}

// A simulated controller of one piezo amplifier channel (a benchtop piezo
// rack's bay, or the single-channel unit): a state store, the channel's
// piezo engine on it and one registration table of responders that answer
// the host-controller protocol from them. A rack's channel is placed by its
// rack (SimulatedRackChannelPlacement): at its bay address, the main unit
// its parent, sharing the rack's variant.
//
// `Traits` gives:
//
//   using Store = ...;   the state store, built from the serial number;
//                        a piezo status and position control mode store
//   static constexpr ZORV_DeviceType DeviceType;
//   static constexpr std::string_view Description;
//   static constexpr std::byte Address, Channel;   Address for a single unit
//   static std::span<const SimulatedResponderRow<SimulatedPiezoChannelParts<Store>>> Rows();
//
// The engine ticks only while it has work. Destruction stops the engine's
// ticks, then the responders' (the status updates') before any responder
// goes. Threads and ownership as SimulatedQelDevice; built with
// SimulatedQelDevice::Make.
template <class Traits>
class SimulatedPiezoChannelController final
    : public SimulatedTableController<Traits, SimulatedPiezoChannelParts<typename Traits::Store>> {
    using Base = SimulatedTableController<Traits, SimulatedPiezoChannelParts<typename Traits::Store>>;

public:
    using Store = typename Traits::Store;
    using Parts = SimulatedPiezoChannelParts<Store>;

    // The factory's creator for a single unit, from the serial number alone.
    // Refused without a tick source. Throws std::bad_alloc or
    // std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context) {
        if (!context.ticks) {
            return SimulationCreation::NoTickSource();
        }
        return {SimulatedQelDevice::Make<SimulatedPiezoChannelController>(described.serialNumber, context.ticks), {}};
    }

    // Public for Make. The tick source is kept for the engine's life.
    SimulatedPiezoChannelController(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks)
        : SimulatedPiezoChannelController(serialNumber, std::move(ticks), Traits::Address, {}, std::nullopt) {}
    SimulatedPiezoChannelController(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks,
                                    SimulatedRackChannelPlacement placement)
        : SimulatedPiezoChannelController(serialNumber, std::move(ticks), placement.address,
                                          std::move(placement.variant), std::move(placement.parentDeviceString)) {}
    ~SimulatedPiezoChannelController() override {
        engine_.reset();
        this->StopResponders();
    }

private:
    SimulatedPiezoChannelController(std::uint32_t serialNumber, std::shared_ptr<ISimulatedTickSource> ticks,
                                    std::byte address, std::shared_ptr<const SimulatedRackVariant> variant,
                                    std::optional<std::string> parentDeviceString)
        : Base(serialNumber, std::move(ticks), address, std::move(variant), std::move(parentDeviceString),
               [serialNumber](const SimulatedRackVariant*) { return Store(serialNumber); }),
          engine_(std::make_unique<Features::Piezo::SimulatedPiezoStatusManager>(this->GetStore(), this->GetStore(),
                                                                                 this->Ticks())) {
        this->BuildResponders(Parts{this->GetStore(), *engine_, this->Ticks()});
    }

    // Held by pointer so that the destructor can stop the engine before the
    // responders go.
    std::unique_ptr<Features::Piezo::SimulatedPiezoStatusManager> engine_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
