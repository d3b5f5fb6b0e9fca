#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "simulation/describedsimulation.h"
#include "simulation/devices/simulatedqeldevice.h"
#include "simulation/devices/simulatedrackchannelplacement.h"
#include "simulation/devices/simulatedrespondertable.h"
#include "simulation/devices/simulatedtablecontroller.h"
#include "simulation/features/simulatedmovementmanager.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/simulatedcontrollercontext.h"
#include "simulation/simulationcreation.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// What a single-stage controller's responders are built from; all of it the
// controller's, and outliving them.
template <class Store>
struct SimulatedStageControllerParts {
    Store& store;
    Features::SimulatedStatusAdapter& status;
    Features::SimulatedMovementManager& engine;
    ISimulatedTickSource& ticks;
};

// How the rows of a registration table build their responders, by what they
// take from the parts.
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondAlone(const Parts& /*parts*/) {
    return std::make_unique<Feature>();
}
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondOnStore(const Parts& parts) {
    return std::make_unique<Feature>(parts.store);
}
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondOnStatus(const Parts& parts) {
    return std::make_unique<Feature>(parts.status);
}
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondMovingOnStatus(const Parts& parts) {
    return std::make_unique<Feature>(parts.engine, parts.status);
}
template <class Feature, class Parts>
std::unique_ptr<ISimulatedQelDeviceFeature> RespondMovingOnStore(const Parts& parts) {
    return std::make_unique<Feature>(parts.engine, parts.status, parts.store);
}

// The status adapter a stage controller's traits name (StatusAdapter), or
// the universal one.
template <class Traits>
struct SimulatedStageStatusAdapterOf {
    using Type = Features::SimulatedUniversalStatusStore;
};
template <class Traits>
    requires requires { typename Traits::StatusAdapter; }
struct SimulatedStageStatusAdapterOf<Traits> {
    using Type = typename Traits::StatusAdapter;
};

// A simulated single-channel controller with one stage (the compact DC
// servo and brushless controllers, and a rack's or universal controller's
// channel with its stage): a state store and one registration table of
// responders that answer the host-controller protocol from it, and a motion
// engine that moves the stage and ticks from construction on. A channel is
// placed by its rack (SimulatedRackChannelPlacement): at its bay address,
// with the main unit as parent, sharing the rack's variant.
//
// `Traits` gives:
//
//   using Store = ...;   the product's state store, built from (serial, stage),
//                        or (serial, stage, const SimulatedRackVariant*) for
//                        a channel that answers for its rack's product
//   using Stage = ...;   the stage row type (with `partNumber`)
//   static constexpr ZORV_DeviceType DeviceType;
//   static constexpr std::string_view Description;
//   static constexpr std::byte Address, Channel;
//   static std::span<const SimulatedResponderRow<SimulatedStageControllerParts<Store>>> Rows();
//   using StatusAdapter = ...;   optional: the adapter over the store's
//                                status record (built from the store);
//                                SimulatedUniversalStatusStore by default
//   static const Stage* ChooseStage(const DescribedSimulation&, const SimulatedControllerContext&,
//                                   std::string& refusal);   null (with the reason) refuses
//                                   (single controllers only: Address is then theirs)
//
// Destruction stops the engine's ticks, then the responders' (the status
// updates') before any responder goes. Threads and ownership as
// SimulatedQelDevice; built with SimulatedQelDevice::Make (Create does).
template <class Traits>
class SimulatedStageController final
    : public SimulatedTableController<Traits, SimulatedStageControllerParts<typename Traits::Store>> {
    using Base = SimulatedTableController<Traits, SimulatedStageControllerParts<typename Traits::Store>>;

public:
    using Store = typename Traits::Store;
    using Stage = typename Traits::Stage;
    using Parts = SimulatedStageControllerParts<Store>;
    using StatusAdapter = typename SimulatedStageStatusAdapterOf<Traits>::Type;

    // The factory's creator: the stage the description chooses. Refused
    // without a tick source, or as the traits refuse. Throws std::bad_alloc
    // or std::system_error (the caller catches them).
    static SimulationCreation Create(const DescribedSimulation& described, const SimulatedControllerContext& context) {
        if (!context.ticks) {
            return SimulationCreation::NoTickSource();
        }
        std::string refusal;
        const Stage* stage = Traits::ChooseStage(described, context, refusal);
        if (stage == nullptr) {
            return SimulationCreation::Refused(std::move(refusal));
        }
        return {SimulatedQelDevice::Make<SimulatedStageController>(described.serialNumber, *stage, context.ticks), {}};
    }

    // Public for Make. The stage is copied here and not kept; the tick source
    // is kept for the engines' life.
    SimulatedStageController(std::uint32_t serialNumber, const Stage& stage, std::shared_ptr<ISimulatedTickSource> ticks)
        : SimulatedStageController(serialNumber, stage, std::move(ticks), Traits::Address, {}, std::nullopt) {}
    // A rack's channel: at the placement's address, its main unit the
    // parent, the rack's variant kept.
    SimulatedStageController(std::uint32_t serialNumber, const Stage& stage, std::shared_ptr<ISimulatedTickSource> ticks,
                             SimulatedRackChannelPlacement placement)
        : SimulatedStageController(serialNumber, stage, std::move(ticks), placement.address,
                                   std::move(placement.variant), std::move(placement.parentDeviceString)) {}
    ~SimulatedStageController() override {
        engine_.reset();
        this->StopResponders();
    }

private:
    SimulatedStageController(std::uint32_t serialNumber, const Stage& stage, std::shared_ptr<ISimulatedTickSource> ticks,
                             std::byte address, std::shared_ptr<const SimulatedRackVariant> variant,
                             std::optional<std::string> parentDeviceString)
        : Base(serialNumber, std::move(ticks), address, std::move(variant), std::move(parentDeviceString),
               [serialNumber, &stage](const SimulatedRackVariant* rackVariant) {
                   return MakeStore(serialNumber, stage, rackVariant);
               }),
          status_(this->GetStore()),
          engine_(std::make_unique<Features::SimulatedMovementManager>(status_, this->GetStore(), this->GetStore(),
                                                                       this->Ticks())) {
        this->BuildResponders(Parts{this->GetStore(), status_, *engine_, this->Ticks()});
        this->SetActuator(std::string(stage.partNumber));
    }

    // A store that answers for its rack's product takes the shared variant
    // (null for a single controller); the others only the stage.
    static Store MakeStore(std::uint32_t serialNumber, const Stage& stage, const SimulatedRackVariant* variant) {
        if constexpr (std::is_constructible_v<Store, std::uint32_t, const Stage&, const SimulatedRackVariant*>) {
            return Store(serialNumber, stage, variant);
        } else {
            return Store(serialNumber, stage);
        }
    }

    StatusAdapter status_;
    // Held by pointer so that the destructor can stop the engine before the
    // responders go.
    std::unique_ptr<Features::SimulatedMovementManager> engine_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
