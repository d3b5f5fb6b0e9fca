/*
 * Streams a fixed table of random rows to the host, one row per tick. A scan request notes the
 * address it was sent to, sets the row counter to 0 and wakes the ticker; each tick then claims
 * the next row from that counter and sends it. The two paths share only the atomic counter and
 * address, so neither takes a lock.
 */
#include "simulation/features/piezo/simulatednesbinscandevicefeature.h"

#include <chrono>
#include <random>
#include <vector>

#include "protocol/commandids.h"
#include "simulation/features/simulatedparameterwire.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

namespace {

namespace ScanIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// Seeded with the calendar time in seconds, as the controller's own table
// differs from power-up to power-up; each generator draws from its own
// engine, so no other simulation's draws change it.
std::unique_ptr<const std::array<std::array<std::byte, SimulatedNesbinScanDeviceFeature::RowLength>,
                                 SimulatedNesbinScanDeviceFeature::RowCount>>
DrawScanRows() {
    auto rows = std::make_unique<std::array<std::array<std::byte, SimulatedNesbinScanDeviceFeature::RowLength>,
                                            SimulatedNesbinScanDeviceFeature::RowCount>>();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Two generators built within the same second get the same seed and so the same table.
    std::mt19937 engine(static_cast<std::mt19937::result_type>(seconds));
    for (auto& row : *rows) {
        for (auto& value : row) {
            value = static_cast<std::byte>(engine() & 0xFFU);
        }
    }
    return rows;
}

}  // namespace

SimulatedNesbinScanDeviceFeature::SimulatedNesbinScanDeviceFeature(ISimulatedTickSource& ticks)
    : SimulatedQelDeviceFeature(false, {{ScanIds::HCMSG_NESBIN_REQ_XYSCAN, 0}, {ScanIds::HCMSG_NESBIN_STOP_XYSCAN, 0}}),
      rows_(DrawScanRows()) {
    ticker_ = ticks.CreateTicker(*this);
}

SimulatedNesbinScanDeviceFeature::~SimulatedNesbinScanDeviceFeature() { ticker_.reset(); }

void SimulatedNesbinScanDeviceFeature::ProcessPayload(const Header& header, const std::byte* /*payload*/,
                                                      std::size_t /*payloadSize*/) {
    const std::uint16_t id = header.GetMessageId();
    if (id == ScanIds::HCMSG_NESBIN_REQ_XYSCAN) {
        // The address is stored before the counter, so the tick that claims row 0 of this scan
        // already finds it.
        source_.store(std::to_integer<std::uint8_t>(header.GetDestination()));
        next_.store(0);
        ticker_->Wake();
    } else if (id == ScanIds::HCMSG_NESBIN_STOP_XYSCAN) {
        // The idle value: the next tick finds no row to send and returns false.
        next_.store(RowCount);
    }
}

bool SimulatedNesbinScanDeviceFeature::Tick() {
    const std::uint32_t row = next_.fetch_add(1);
    if (row >= RowCount) {
        // Keep the counter from wrapping while no scan runs, unless a request
        // has just restarted it.
        std::uint32_t seen = row + 1;
        // After a stop the counter holds 96: this tick reads 96, leaves 97 and puts 96 back. If a
        // request has stored 0 meanwhile, the comparison with 97 fails and the 0 stands.
        next_.compare_exchange_strong(seen, RowCount);
        return false;
    }
    std::vector<std::byte> data;
    data.reserve(4 + RowLength);
    AppendWord(data, static_cast<std::uint16_t>(row));
    AppendWord(data, RowMarker);
    data.insert(data.end(), (*rows_)[row].begin(), (*rows_)[row].end());
    SendExtendedResponse(ScanIds::HCMSG_NESBIN_GET_XYSCAN, data.data(), static_cast<std::uint16_t>(data.size()),
                         static_cast<std::byte>(source_.load()));
    // Row 95 gives 96 < 96, so ticking ends with the last row.
    return row + 1 < RowCount;
}

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
