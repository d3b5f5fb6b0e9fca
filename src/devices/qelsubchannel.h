#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"
#include "devices/iqelsubchannel.h"
#include "devices/qelmoduleof.h"
#include "utilities/byteutilities.h"

namespace Corvelin::MotionControl::Devices {

// The base of one axis of a multi-axis controller that answers at a single
// bus address and tells its axes apart by a channel ident in the messages.
//
// An axis is a module of its own (feature group, dispatch table, callbacks,
// identifier) that shares the bus address, distributer, stream and logger of
// its parent device: the parent's InitializeDevice hands them to
// InitializeChannel. Every packet from the controller is offered to the
// parent and to each axis; the features of an axis keep only the replies
// that carry its channel.
//
// The parent drives the axis: InitializeChannel from its initialisation, the
// axis's own connect steps (stage identification, parameter load) after its
// own sequence, ShutdownChannel from its shutdown. A product axis's own
// destructor must call ShutdownChannel() first, while its features still
// exist (those in its feature group outlive it anyway).
//
// The owning product sets the channel (0x01, 0x02, 0x04, 0x08 for the first
// to fourth axis) in its constructor.
class QelSubchannel : public QelModuleOf<IQelSubchannel> {
public:
    // Sends nothing; no channel yet. `group` holds the axis's features (see
    // QelModule); may be null.
    explicit QelSubchannel(std::shared_ptr<IUnitProvider> unitProvider,
                           std::shared_ptr<Features::IDeviceFeatureGroup> group = nullptr);
    // Runs ShutdownChannel.
    ~QelSubchannel() override;

    // Once: further calls before ShutdownChannel do nothing. Binds the module
    // (which registers this axis with the distributer and initialises its
    // features).
    void InitializeChannel(std::optional<std::byte> address, std::shared_ptr<Logging::IAddTextToLog> logger,
                           std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer,
                           std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;

    // The axis's connect steps; the modes are not stored.
    // Unless 0x40000 (do not identify the stage): stage identification, where
    // 0 and 1 pass and any other result (25, no stage, included) is returned.
    // Unless 0x10000 (do not load parameters): parameter load, where a result
    // above 1 gives 14 (LoadParamsError). Else 0.
    ResultCode SetOperatingModes(ZORV_OperatingMode modes) override;

    // Nothing unless initialised. Ends the axis's automatic status polling,
    // detaches from the distributer and the stream and empties the dispatch
    // table; sends nothing.
    void ShutdownChannel() override;

    // Any value; replaces an earlier one.
    void SetRemoteChannel(std::byte channel) override;
    // False until a channel is set.
    bool GetRemoteChannel(std::byte& channel) override;

    // The first of the channel bits 0x01, 0x02, 0x04, 0x08 that is set gives
    // 1 to 4; no channel, or none of these bits, false with `channel`
    // untouched.
    bool GetLogicalChannelNumber(std::int64_t& channel) override;

    // The product axis supplies either a feature group (at construction) or
    // its own RegisterQelMessageProcessors and InitializeDeviceFeatureGroup.

private:
    Utilities::ByteUtilities byteUtilities_;
    std::atomic<bool> initialized_{false};
    // The channel is read on the reader thread by the features' commands.
    mutable std::mutex channelMutex_;
    std::optional<std::byte> remoteChannel_;
    // The distributer of the latest InitializeChannel, until shutdown.
    std::shared_ptr<Transport::PacketFilters::IPacketDistributer> distributer_;
};

}  // namespace Corvelin::MotionControl::Devices
