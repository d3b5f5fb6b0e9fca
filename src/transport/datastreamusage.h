#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "transport/datastreams/datastreammode.h"

namespace Corvelin::MotionControl::Transport {

// The use record of one shared data stream: how many users hold it and in
// which mode. A stream whose last user leaves falls back to GeneralUse.
// Each operation holds the record's own recursive mutex.
class DataStreamUsage {
public:
    explicit DataStreamUsage(DataStreams::DataStreamMode mode);
    virtual ~DataStreamUsage() = default;

    DataStreamUsage(const DataStreamUsage&) = delete;
    DataStreamUsage& operator=(const DataStreamUsage&) = delete;

    // Both return the count after the change.
    std::int32_t IncrementUseCount();
    // At 0 the mode becomes GeneralUse.
    std::int32_t DecrementUseCount();

    std::int32_t GetUseCount() const;
    DataStreams::DataStreamMode GetMode() const;
    // "DeviceDiscovery", "GeneralUse" or, for any other value, "Unknown".
    std::string GetModeDisplayText() const;
    static std::string GetModeDisplayText(DataStreams::DataStreamMode mode);

private:
    static constexpr std::int32_t NoUsers = 0;
    static constexpr DataStreams::DataStreamMode ModeWithoutUsers = DataStreams::DataStreamMode::GeneralUse;

    mutable std::recursive_mutex mutex_;
    std::int32_t useCount_ = 0;
    DataStreams::DataStreamMode mode_;
};

}  // namespace Corvelin::MotionControl::Transport
