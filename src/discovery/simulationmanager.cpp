/*
 * Keeps the simulated controllers and reports their coming and going to a device notifications
 * handler. Simulations are keyed by the controller's serial number, while the announced records
 * are keyed by the serial number of each controller and channel. Creating, removing and shutting
 * down hold operationMutex_ from the change to the last notification, so announcements come in the
 * order of the changes. Inside it mutex_ guards the maps and the handler pointer, and it is
 * released before the handler is called; the order is operationMutex_ first, then mutex_.
 */
#include "discovery/simulationmanager.h"

#include <set>
#include <utility>

#include "discovery/deviceinfo.h"
#include "discovery/discovereddevice.h"
#include "simulation/jsontags.h"
#include "simulation/simulationdescription.h"
#include "utilities/unsigneddecimal.h"

namespace Corvelin::MotionControl::Simulation {

namespace {

// The serial numbers a description names: the top-level one, then each
// "Channels" entry's (0 for an entry without one). Empty, with the reason,
// when the text is refused or has no top-level serial number.
std::vector<std::uint32_t> GetSerialNumbersFromDescription(const std::string& description, std::string& reason) {
    // An empty result always means refusal, since success yields at least the top-level number;
    // RemoveSimulation relies on that. A top-level 40000001 with one numbered and one unnumbered
    // channel gives three entries, the last of them 0.
    Utilities::JsonValue root;
    if (!SimulationDescription::Parse(description, root, reason)) {
        return {};
    }
    const auto* serialNumber = SimulationDescription::Find(root, JsonTags::SerialNumberTag);
    if (serialNumber == nullptr) {
        reason = "missing \"" + std::string(JsonTags::SerialNumberTag) + "\"";
        return {};
    }
    std::vector<std::uint32_t> serialNumbers{SimulationDescription::ReadUnsigned(*serialNumber)};
    const auto* channels = SimulationDescription::Find(root, JsonTags::ChannelsTag);
    if (channels != nullptr) {
        for (const auto& entry : channels->Elements()) {
            const auto* channelSerial = SimulationDescription::Find(entry, JsonTags::SerialNumberTag);
            serialNumbers.push_back(channelSerial == nullptr ? 0u : SimulationDescription::ReadUnsigned(*channelSerial));
        }
    }
    return serialNumbers;
}

}  // namespace

SimulationManager::SimulationManager(std::shared_ptr<ISimulationFactory> factory,
                                     std::shared_ptr<Logging::IAddTextToLog> logger)
    : factory_(std::move(factory)), logger_(std::move(logger)) {}

// Shutdown calls the handler for records still listed, so a handler that is still set must be
// alive at this point.
SimulationManager::~SimulationManager() { Shutdown(); }

// Only the pointer is kept, and devices created earlier are not announced to a new handler.
void SimulationManager::Initialize(Discovery::IDeviceNotificationsHandler* handler) {
    std::lock_guard lock(mutex_);
    handler_ = handler;
}

ResultCode SimulationManager::CreateSimulation(const std::string& description) {
    // This text stands when there is no factory; otherwise the factory is given the string to put
    // its own reason in.
    std::string refusal = "no simulation factory";
    const auto controller = factory_ ? factory_->CreateSimulation(0, description, refusal) : nullptr;
    if (!controller) {
        Warn("Simulation not created: " + refusal);
        return ResultCode::SimulationCreationError;
    }

    // The controller first, then its channels in key order.
    std::vector<std::pair<std::uint32_t, std::shared_ptr<Discovery::IDiscoveredDevice>>> added;
    // The records are built before any lock is taken, and the order of this list is the order of
    // announcement, so a controller is made known before its channels.
    added.emplace_back(controller->GetSerialNumber(), CreateDiscoveredDevice(*controller));
    for (const auto& [key, child] : controller->GetLogicalChildren()) {
        added.emplace_back(child->GetSerialNumber(), CreateDiscoveredDevice(*child));
    }

    // Declared before the locks: the replaced controller goes after them.
    Controllers replaced;
    Records withdrawn;
    // Held until the function returns, handler calls included. Otherwise two creations could
    // update the maps in one order and announce themselves in the other.
    std::unique_lock operation(operationMutex_);
    Discovery::IDeviceNotificationsHandler* handler = nullptr;
    {
        std::unique_lock lock(mutex_);
        // A serial number is a device string: two devices under one would
        // share a list entry and a record, and a removal would leave one of
        // them listed for good.
        if (const std::string collision = FindSerialNumberCollision(added, controller->GetSerialNumber());
            !collision.empty()) {
            // Both locks are let go first, so the logger is not called while they are held.
            // Nothing has been changed yet at this point.
            lock.unlock();
            operation.unlock();
            Warn("Simulation not created: " + collision);
            return ResultCode::InvalidArgument;
        }
        // The old controller and its channels, or nothing when the serial number is new.
        replaced = GetSimulations(controller->GetSerialNumber());
        // A record listed under a serial number about to be announced would
        // otherwise stay in the device list for good.
        std::vector<std::uint32_t> leaving;
        // If 40000001 with channel 41000001 is replaced by one with channel 41000002, the old pair
        // comes from here and the new pair from the loop below. 40000001 appears twice, which
        // TakeRecords allows.
        for (const auto& old : replaced) {
            leaving.push_back(old->GetSerialNumber());
        }
        for (const auto& [serialNumber, record] : added) {
            leaving.push_back(serialNumber);
        }
        withdrawn = TakeRecords(leaving);
        // From here GetSimulation can find the new controller, even before the handler has heard
        // of it.
        simulations_[controller->GetSerialNumber()] = controller;
        for (const auto& [serialNumber, record] : added) {
            records_[serialNumber] = record;
        }
        handler = handler_;
    }
    if (handler != nullptr) {
        // Withdrawals go first because a replaced device may return under the same serial number.
        // Announced first, the new entry could be taken away again by the removal of the old.
        for (const auto& record : withdrawn) {
            handler->RemoveDiscoveredDevice(record);
        }
        for (const auto& [serialNumber, record] : added) {
            handler->AddDiscoveredDevice(record);
        }
    }
    return ResultCode::Success;
}

ResultCode SimulationManager::RemoveSimulation(const std::string& description) {
    std::string reason;
    const auto serialNumbers = GetSerialNumbersFromDescription(description, reason);
    if (serialNumbers.empty()) {
        Warn("Simulation not removed: " + reason);
        return ResultCode::InvalidArgument;
    }

    // Declared outside the locked block, so that the last references held here are dropped after
    // both locks are released.
    std::map<std::uint32_t, std::shared_ptr<ISimulatedQelDevice>> removed;
    Records withdrawn;
    {
        std::lock_guard operation(operationMutex_);
        Discovery::IDeviceNotificationsHandler* handler = nullptr;
        {
            std::lock_guard lock(mutex_);
            // Only numbers that are a controller's own key find anything. A channel's number, or
            // the 0 of a channel without one, normally finds nothing by itself, and the channels
            // come along with their controller.
            for (const auto serialNumber : serialNumbers) {
                for (auto& simulation : GetSimulations(serialNumber)) {
                    // The serial number is read before the pointer is taken, because std::move is
                    // only a cast and emplace moves from it after its arguments are evaluated.
                    // Being a map, it also absorbs a number named twice.
                    removed.emplace(simulation->GetSerialNumber(), std::move(simulation));
                }
            }
            std::vector<std::uint32_t> leaving;
            for (const auto& [serialNumber, simulation] : removed) {
                // The set holds channels as well as controllers; erasing a channel's number does
                // nothing when no simulation has that key.
                simulations_.erase(serialNumber);
                leaving.push_back(serialNumber);
            }
            withdrawn = TakeRecords(leaving);
            handler = handler_;
        }
        if (handler != nullptr) {
            for (const auto& record : withdrawn) {
                handler->RemoveDiscoveredDevice(record);
            }
        }
    }
    // Decided after the locks are gone, so the warning is logged without them. The number shown is
    // the top-level one.
    if (removed.empty()) {
        Warn("Simulation not removed: no simulation has \"" + std::string(JsonTags::SerialNumberTag) + "\" " +
             std::to_string(serialNumbers.front()));
        return ResultCode::InvalidArgument;
    }
    return ResultCode::Success;
}

// Text that is not an unsigned decimal number fails without a lookup and leaves the device
// untouched.
ResultCode SimulationManager::GetSimulation(const std::string& deviceString,
                                            std::shared_ptr<ISimulatedQelDevice>& device) {
    std::uint32_t serialNumber = 0;
    if (!Utilities::ParseUnsignedDecimal(deviceString, serialNumber)) {
        return ResultCode::Fail;
    }
    return GetSimulation(serialNumber, device);
}

// The map knows only controllers by key, so channels are found by walking each controller's
// children. The output is set only on success, and the shared pointer keeps the device alive even
// if the simulation is removed afterwards.
ResultCode SimulationManager::GetSimulation(std::uint32_t serialNumber, std::shared_ptr<ISimulatedQelDevice>& device) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, simulation] : simulations_) {
        if (simulation->GetSerialNumber() == serialNumber) {
            device = simulation;
            return ResultCode::Success;
        }
        for (const auto& [channel, child] : simulation->GetLogicalChildren()) {
            if (child->GetSerialNumber() == serialNumber) {
                device = child;
                return ResultCode::Success;
            }
        }
    }
    return ResultCode::Fail;
}

void SimulationManager::Shutdown() {
    // Declared before the lock so that they are destroyed after it: the controllers and records
    // are let go once no lock is held.
    std::map<std::uint32_t, std::shared_ptr<ISimulatedQelDevice>> released;
    Records withdrawn;
    std::lock_guard operation(operationMutex_);
    Discovery::IDeviceNotificationsHandler* handler = nullptr;
    {
        std::lock_guard lock(mutex_);
        released.swap(simulations_);
        // Moving leaves null pointers in the map, which is cleared right after under the same
        // lock. A second Shutdown finds empty maps and no handler and so does nothing.
        for (auto& [serialNumber, record] : records_) {
            withdrawn.push_back(std::move(record));
        }
        records_.clear();
        handler = handler_;
        // The handler belongs to the session that is ending; a creation after
        // this must not announce into it.
        handler_ = nullptr;
    }
    if (handler != nullptr) {
        for (const auto& record : withdrawn) {
            handler->RemoveDiscoveredDevice(record);
        }
    }
}

// The caller must hold mutex_. The controller is first in the result, and a channel's number alone
// does not lead to its controller.
SimulationManager::Controllers SimulationManager::GetSimulations(std::uint32_t serialNumber) {
    const auto found = simulations_.find(serialNumber);
    if (found == simulations_.end()) {
        return {};
    }
    Controllers controllers{found->second};
    for (const auto& [key, child] : found->second->GetLogicalChildren()) {
        controllers.push_back(child);
    }
    return controllers;
}

// The caller must hold mutex_. Returns the reason as text, or an empty string when every number is
// free.
std::string SimulationManager::FindSerialNumberCollision(
    const std::vector<std::pair<std::uint32_t, std::shared_ptr<Discovery::IDiscoveredDevice>>>& added,
    std::uint32_t replacing) const {
    const auto named = [](std::uint32_t serialNumber) {
        return "\"" + std::string(JsonTags::SerialNumberTag) + "\" " + std::to_string(serialNumber);
    };
    // Checks the new devices against each other first: a controller 40000001 with a channel
    // 40000001 is refused as given twice.
    std::set<std::uint32_t> seen;
    for (const auto& [serialNumber, record] : added) {
        if (!seen.insert(serialNumber).second) {
            return named(serialNumber) + " is given twice";
        }
    }
    for (const auto& [key, simulation] : simulations_) {
        // The simulation of the same serial number is replaced whole.
        if (key == replacing) {
            continue;
        }
        if (seen.count(simulation->GetSerialNumber()) != 0) {
            return named(simulation->GetSerialNumber()) + " is already in use";
        }
        // Channels count as well as controllers, so a new controller cannot take the number of
        // another simulation's channel.
        for (const auto& [channel, child] : simulation->GetLogicalChildren()) {
            if (seen.count(child->GetSerialNumber()) != 0) {
                return named(child->GetSerialNumber()) + " is already in use";
            }
        }
    }
    return {};
}

SimulationManager::Records SimulationManager::TakeRecords(const std::vector<std::uint32_t>& serialNumbers) {
    Records taken;
    // The set drops repeats and sorts, so records come out in ascending serial number order
    // whatever order the caller used. Numbers without a record are skipped.
    for (const auto serialNumber : std::set<std::uint32_t>(serialNumbers.begin(), serialNumbers.end())) {
        const auto found = records_.find(serialNumber);
        if (found != records_.end()) {
            taken.push_back(std::move(found->second));
            records_.erase(found);
        }
    }
    return taken;
}

// Touches neither map, so it can run before the locks are taken. The address starts at 0 and keeps
// that value if the simulation supplies none.
std::shared_ptr<Discovery::IDiscoveredDevice> SimulationManager::CreateDiscoveredDevice(
    ISimulatedQelDevice& simulation) {
    // Each at the address it answers at: a channel at 0x20 plus its bay.
    std::byte address{0};
    (void)simulation.GetAddress(address);
    const SimulatedDeviceInfo info = simulation.GetDeviceInfo();
    return std::make_shared<Discovery::DiscoveredDevice>(
        logger_, address,
        std::make_shared<Discovery::DeviceInfo>(info.family, info.deviceType, info.description, info.partNumber,
                                                info.deviceString, info.parentDeviceString, info.transportString),
        /*simulated=*/true, simulation.GetHardwareInfo(), /*updateNumber=*/0);
}

// Callers have released both locks by the time they get here.
void SimulationManager::Warn(const std::string& text) {
    if (logger_) {
        logger_->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Simulation
