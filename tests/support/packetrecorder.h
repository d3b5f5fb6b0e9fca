#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "transport/packetfilters/ireceivepacket.h"

namespace Corvelin::MotionControl::Testing {

// Stands in for a device module on a stream: records every packet the packet
// filter hands it, with the thread it arrived on, and can run a hook for each
// (to send from inside a delivery, as a module's features do).
class PacketRecorder : public Transport::PacketFilters::IReceivePacket {
public:
    using Packet = std::vector<std::byte>;
    using Hook = std::function<void(const Packet& packet)>;

    // Runs on the delivering thread after the packet is recorded.
    void SetHook(Hook hook) {
        std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }

    void ReceivePacket(const std::byte* packet, unsigned length) override {
        Packet copy(packet, packet + length);
        Hook hook;
        {
            std::lock_guard lock(mutex_);
            packets_.push_back(copy);
            threads_.push_back(std::this_thread::get_id());
            hook = hook_;
        }
        changed_.notify_all();
        if (hook) {
            hook(copy);
        }
    }

    std::vector<Packet> Packets() const {
        std::lock_guard lock(mutex_);
        return packets_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return packets_.size();
    }
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return packets_.size() >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Packet> packets_;
    std::vector<std::thread::id> threads_;
    Hook hook_;
};

}  // namespace Corvelin::MotionControl::Testing
