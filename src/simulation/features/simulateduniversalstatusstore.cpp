/*
 * Forwards status calls to one product store whose record already has the universal layout, so
 * nothing is converted and each read takes a fresh copy. The two single-field setters change the
 * record through the store's update call and then ask for a refresh; the whole-status writes ask
 * for none.
 */
#include "simulation/features/simulateduniversalstatusstore.h"

#include <cstring>

namespace Corvelin::MotionControl::Simulation::Features {

SimulatedUniversalStatusStore::SimulatedUniversalStatusStore(IUniversalStatusStore& store) : store_(store) {}

std::vector<std::byte> SimulatedUniversalStatusStore::GetStatusPacket() {
    const ZORV_UniversalStatus status = store_.GetUniversalStatus();
    // Sized from the record itself, so the packet is its raw bytes in memory order, without a
    // header.
    std::vector<std::byte> bytes(sizeof(status));
    std::memcpy(bytes.data(), &status, sizeof(status));
    return bytes;
}

ZORV_UniversalStatus SimulatedUniversalStatusStore::GetMovementStatus() { return store_.GetUniversalStatus(); }

void SimulatedUniversalStatusStore::SetMovementStatus(const ZORV_UniversalStatus& status) {
    store_.SetUniversalStatus(status);
}

void SimulatedUniversalStatusStore::UpdateMovementStatus(
    const std::function<void(ZORV_UniversalStatus&)>& change) {
    store_.UpdateUniversalStatus(change);
}

std::int32_t SimulatedUniversalStatusStore::GetPosition() { return store_.GetUniversalStatus().position; }

void SimulatedUniversalStatusStore::SetPosition(std::int32_t position) {
    store_.UpdateUniversalStatus([position](ZORV_UniversalStatus& status) { status.position = position; });
    // Follows the update, so the new position is already stored and the store's mutex released
    // when the refresh is asked for.
    Refresh();
}

std::uint32_t SimulatedUniversalStatusStore::GetStatusBits() { return store_.GetUniversalStatus().statusBits; }

void SimulatedUniversalStatusStore::SetStatusBits(ZORV_UniversalStatusBit bits) {
    store_.UpdateUniversalStatus([bits](ZORV_UniversalStatus& status) { status.statusBits = bits; });
    Refresh();
}

}  // namespace Corvelin::MotionControl::Simulation::Features
