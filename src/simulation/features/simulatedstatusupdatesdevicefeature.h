#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "simulation/features/simulatedqeldevicefeature.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The one engine of the automatic status-update features: a start request
// switches pushing on from the address the host wrote to (a second start
// replaces it), 0x0012 switches it off; while on, every tick sends the
// store's current status once as the push message. One-off requests (the
// motor feature's 0x0490 and 0x0493) are answered at once, on or off.
// Nothing else is answered or logged; acknowledgements are not registered.
//
// Threads: packets on the stream's writing thread, pushes on the ticker's.
// The on flag and the source travel together in one atomic word. The ticker
// ticks only while updates are on; it is made last and stopped first: the
// most-derived class stops it at the start of its own destructor
// (StopTicking), before any part of the object is torn down, since the
// ticker's thread calls Tick through the object. The store behind read is
// the controller's and outlives the feature.
class SimulatedStatusUpdatesDeviceFeature : public SimulatedQelDeviceFeature, private ISimulatedTickTarget {
public:
    // A one-off request and the message that answers it.
    struct OneOff {
        std::uint16_t requestId;
        std::uint16_t replyId;
    };
    struct Shape {
        std::uint16_t startId;
        std::uint16_t pushId;
        bool withChannelWord;
        std::vector<OneOff> oneOffs;
    };

    // read returns the status record's bytes as they follow the channel word.
    SimulatedStatusUpdatesDeviceFeature(Shape shape, std::function<std::vector<std::byte>()> read,
                                        ISimulatedTickSource& ticks);
    ~SimulatedStatusUpdatesDeviceFeature() override;

    SimulatedStatusUpdatesDeviceFeature(const SimulatedStatusUpdatesDeviceFeature&) = delete;
    SimulatedStatusUpdatesDeviceFeature& operator=(const SimulatedStatusUpdatesDeviceFeature&) = delete;

protected:
    // Stops the ticker; when it returns, no Tick runs or will run. Every
    // final class calls it first thing in its destructor.
    void StopTicking();

    void ProcessPayload(const Header& header, const std::byte* payload, std::size_t payloadSize) override;

private:
    static constexpr std::int32_t Off = -1;

    bool Tick() override;
    void Send(std::uint16_t messageId, std::byte source) const;

    const Shape shape_;
    const std::function<std::vector<std::byte>()> read_;
    // Off, or the source byte of the pushes.
    std::atomic<std::int32_t> pushing_{Off};
    std::unique_ptr<ISimulatedTicker> ticker_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
