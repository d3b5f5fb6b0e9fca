/*
 * Lets code that knows only the universal status work on a larger record. Reads narrow the record
 * to the universal fields; writes put them back inside the store's update call, onto the existing
 * record, so whatever the conversion does not assign is kept. The single-field setters skip the
 * conversion and ask for a refresh afterwards.
 */
#include "simulation/features/simulatedwybornstatusstore.h"

#include <cstring>

namespace Corvelin::MotionControl::Simulation::Features {

namespace {

// The second count, encoderCount, has no universal field and is dropped here; value-initialisation
// zeroes whatever is not assigned.
ZORV_UniversalStatus ToUniversal(const ZORV_WybornStatus& wyborn) {
    ZORV_UniversalStatus status{};
    status.position = wyborn.position;
    status.velocity = wyborn.velocity;
    status.motorCurrent = wyborn.motorCurrent;
    status.statusBits = wyborn.statusBits;
    return status;
}

// One position feeds both counts: a record with position 500 and encoderCount 480 ends as 500 and
// 500, even when the caller changed only the bits.
void FromUniversal(const ZORV_UniversalStatus& status, ZORV_WybornStatus& wyborn) {
    wyborn.position = status.position;
    wyborn.encoderCount = status.position;
    wyborn.velocity = status.velocity;
    wyborn.motorCurrent = status.motorCurrent;
    wyborn.statusBits = status.statusBits;
}

}  // namespace

SimulatedWybornStatusStore::SimulatedWybornStatusStore(IWybornStatusStore& store) : store_(store) {}

std::vector<std::byte> SimulatedWybornStatusStore::GetStatusPacket() {
    const ZORV_WybornStatus status = store_.GetWybornStatus();
    std::vector<std::byte> bytes(sizeof(status));
    std::memcpy(bytes.data(), &status, sizeof(status));
    return bytes;
}

ZORV_UniversalStatus SimulatedWybornStatusStore::GetMovementStatus() { return ToUniversal(store_.GetWybornStatus()); }

void SimulatedWybornStatusStore::SetMovementStatus(const ZORV_UniversalStatus& status) {
    store_.UpdateWybornStatus([&status](ZORV_WybornStatus& wyborn) { FromUniversal(status, wyborn); });
}

void SimulatedWybornStatusStore::UpdateMovementStatus(const std::function<void(ZORV_UniversalStatus&)>& change) {
    store_.UpdateWybornStatus([&change](ZORV_WybornStatus& wyborn) {
        ZORV_UniversalStatus status = ToUniversal(wyborn);
        // Works on the universal copy alone; nothing reaches the record until the conversion
        // below, so an exception thrown here leaves the record as it was.
        change(status);
        FromUniversal(status, wyborn);
    });
}

std::int32_t SimulatedWybornStatusStore::GetPosition() { return store_.GetWybornStatus().position; }

void SimulatedWybornStatusStore::SetPosition(std::int32_t position) {
    store_.UpdateWybornStatus([position](ZORV_WybornStatus& wyborn) {
        wyborn.position = position;
        wyborn.encoderCount = position;
    });
    Refresh();
}

std::uint32_t SimulatedWybornStatusStore::GetStatusBits() { return store_.GetWybornStatus().statusBits; }

void SimulatedWybornStatusStore::SetStatusBits(ZORV_UniversalStatusBit bits) {
    // Replaces the whole word: bits absent from the argument are cleared, not merged.
    store_.UpdateWybornStatus([bits](ZORV_WybornStatus& wyborn) { wyborn.statusBits = bits; });
    Refresh();
}

}  // namespace Corvelin::MotionControl::Simulation::Features
