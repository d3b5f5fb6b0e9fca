#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The X/Y scan of a simulated tracking controller: 0x06A0 (re)starts a scan
// from row 0, and each tick after it sends the next of 96 rows as 0x06A1
// (row index, the value 3, 96 data bytes; no channel word) from the address
// the request was written to, until row 95 has gone; 0x06A2 stops it at
// once. The rows are random bytes drawn once, at construction, from this
// generator's own random engine, so every scan of one generator repeats
// them.
//
// Threads: packets on the stream's writing thread, rows on the ticker's.
// The row counter and the source byte are atomic, so a request during a
// tick restarts the count safely; the ticker ticks only while rows are due,
// is made last and stopped first (the destructor), so no tick reads the
// table after it goes. The tick source must outlive the feature.
class SimulatedNesbinScanDeviceFeature final : public SimulatedQelDeviceFeature, private ISimulatedTickTarget {
public:
    static constexpr std::size_t RowCount = 96;
    static constexpr std::size_t RowLength = 96;
    static constexpr std::uint16_t RowMarker = 3;

    // Throws std::bad_alloc or std::system_error when no ticker can be made.
    explicit SimulatedNesbinScanDeviceFeature(ISimulatedTickSource& ticks);
    ~SimulatedNesbinScanDeviceFeature() override;

    SimulatedNesbinScanDeviceFeature(const SimulatedNesbinScanDeviceFeature&) = delete;
    SimulatedNesbinScanDeviceFeature& operator=(const SimulatedNesbinScanDeviceFeature&) = delete;

protected:
    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    bool Tick() override;

    using Row = std::array<std::byte, RowLength>;
    const std::unique_ptr<const std::array<Row, RowCount>> rows_;
    // The next row to send; RowCount or more when no scan runs.
    std::atomic<std::uint32_t> next_{RowCount};
    std::atomic<std::uint8_t> source_{0};
    // Last: made when the table exists, stopped first.
    std::unique_ptr<ISimulatedTicker> ticker_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
