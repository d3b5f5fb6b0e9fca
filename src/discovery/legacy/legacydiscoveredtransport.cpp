/*
 * Runs a discovery pass over one transport: it detects the data streams, holds back those whose
 * communication delay has not run out, probes the rest on parallel threads and merges their
 * results. The update number ties the steps together: it is raised before the threads start,
 * handed to each of them, and compared at the end to find the records that took no part. A
 * separate path drops records with devices whose serial port node has vanished. The record's lock
 * is not held while the threads probe or the provider is asked.
 */
#include "discovery/legacy/legacydiscoveredtransport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <stop_token>
#include <utility>

#include "discovery/legacy/legacydiscovereddatastream.h"
#include "discovery/legacy/legacydiscoverybackgroundthread.h"
#include "discovery/legacy/legacydiscoverythreadsignal.h"
#include "threading/lockguard.h"
#include "threading/workerthread.h"
#include "transport/datastreams/datastreammode.h"
#include "transport/packetfilters/packetfiltertype.h"
#include "transport/transportstring.h"
#include "utilities/boundedforlog.h"
#include "utilities/escapedandquoted.h"
#include "utilities/stringutilities.h"

namespace Corvelin::MotionControl::Discovery::Legacy {

namespace {

using Utilities::BoundedAndQuoted;

// How often a cancel source that cannot wake the wait is looked at.
constexpr std::chrono::milliseconds CancelCheckPeriod{100};

bool IsTransportCancelled(const Threading::IIsCancelRequested* cancel) {
    return cancel != nullptr && cancel->IsCancelRequested();
}

// The device path of a serial-port data stream whose node no longer exists
// (stat follows a link, so one left pointing at nothing counts); nothing
// for any other stream, and for a node that is there or cannot be looked at.
std::optional<std::string> GonePort(const Utilities::NamedValues& components) {
    const auto type = components.find(Transport::ComponentName_Type);
    const auto port = components.find(Transport::ComponentName_Port);
    if (type == components.end() || type->second != Transport::ComponentValue_Type_SerialPort ||
        port == components.end() || port->second.empty()) {
        return std::nullopt;
    }
    struct stat node {};
    // errno means something only after stat has failed, so the result is tested first. A failure
    // such as EACCES does not show that the node is gone, so it yields nothing.
    if (::stat(port->second.c_str(), &node) == 0 || errno != ENOENT) {
        return std::nullopt;
    }
    return port->second;
}

// Whether a stream still holds the port (the transport provider refuses
// discovery a stream in use), or it opens after all: then it is not gone.
bool IsHeldOrBack(const std::shared_ptr<Transport::ITransportProvider>& provider,
                  const Utilities::NamedValues& components) {
    // With nobody to ask, the missing node alone decides and the port counts as gone.
    if (!provider) {
        return false;
    }
    std::shared_ptr<Transport::DataStreams::IDataStream> stream;
    const ResultCode requested =
        provider->RequestDataStream(Transport::PacketFilters::PacketFilterType::HostController, components,
                                    Transport::DataStreams::DataStreamMode::DeviceDiscovery, stream);
    // The stream was requested only as a test, so it is handed back at once and nothing is probed
    // on it.
    if (requested == ResultCode::Success && stream) {
        provider->ReleaseDataStream(stream);
        return true;
    }
    return requested == ResultCode::SharingModeNotAvailable;
}

}  // namespace

LegacyDiscoveredTransport::LegacyDiscoveredTransport(std::shared_ptr<Logging::IAddTextToLog> logger,
                                                     std::shared_ptr<Devices::IQelDeviceFactory> factory,
                                                     std::string transport, std::chrono::milliseconds hardwareInfoWait)
    : hardwareInfoWait_(hardwareInfoWait),
      logger_(std::move(logger)),
      factory_(std::move(factory)),
      transport_(std::move(transport)) {
    Log(Logging::LogLevel::Information, "Transport " + BoundedAndQuoted(transport_) + " available");
}

LegacyDiscoveredTransport::~LegacyDiscoveredTransport() {
    Log(Logging::LogLevel::Information, "Transport " + BoundedAndQuoted(transport_) + " no longer available");
}

std::uint32_t LegacyDiscoveredTransport::GetUpdateNumber() const {
    Threading::LockGuard lock(dataStreamsMutex_);
    return updateNumber_;
}

void LegacyDiscoveredTransport::ClearDiscoveredDevicesOnTransport(DiscoveredDeviceList& removed) {
    Threading::LockGuard lock(dataStreamsMutex_);
    // Each call erases the entry it is given, so begin() is fetched afresh every time round and
    // the loop ends with an empty map.
    while (!dataStreams_.empty()) {
        DataStreamNotAvailable(dataStreams_.begin()->first, removed);
    }
}

void LegacyDiscoveredTransport::PerformLegacyDiscovery(std::shared_ptr<Transport::ITransportProvider> provider,
                                                       std::shared_ptr<Transport::IInfo> info,
                                                       DiscoveredDeviceList& added, DiscoveredDeviceList& removed,
                                                       const Threading::IIsCancelRequested* cancel) {
    std::vector<std::string> dataStreams;
    // A failed detection returns before the update number is raised, so no record falls behind and
    // no device is taken for lost.
    if (!info || !info->DetectDataStreamStrings(transport_, dataStreams)) {
        Log(Logging::LogLevel::Warning,
            "Discovery aborted on transport " + BoundedAndQuoted(transport_) + ": Data stream detection failed");
        return;
    }
    std::uint32_t updateNumber = 0;
    {
        Threading::LockGuard lock(dataStreamsMutex_);
        // The numbers run 1, 2, ... 999, 1000, 2, 3. The restart skips 1 because
        // EnforceCommunicationDelay takes 1 to mean the very first pass.
        updateNumber_ = updateNumber_ < LastUpdateNumber ? updateNumber_ + 1 : RestartUpdateNumber;
        updateNumber = updateNumber_;
    }
    // Must follow the raise above, since it reads the number to recognise the first pass. A stream
    // it takes out of the list gets no thread and no new stamp, so a record left from an earlier
    // pass is dropped at the end of this one.
    EnforceCommunicationDelay(*info, dataStreams);

    // Ordered by data-stream string: the order the results are collected in.
    std::map<std::string, std::unique_ptr<LegacyDiscoveryBackgroundThread>> threads;
    const auto signal = std::make_shared<LegacyDiscoveryThreadSignal>();
    bool completed = true;
    for (const std::string& dataStream : dataStreams) {
        if (IsTransportCancelled(cancel)) {
            LogAborted("Cancel requested (background thread launcher)");
            completed = false;
            break;
        }
        auto thread = std::make_unique<LegacyDiscoveryBackgroundThread>(
            provider, logger_, DataStreamAvailable(dataStream), updateNumber, signal);
        thread->Start();
        threads[dataStream] = std::move(thread);
    }

    // With no stream to probe only the wait is skipped; the check for left-over records further
    // down still runs and clears out streams that have all disappeared.
    if (completed && !threads.empty()) {
        Log(Logging::LogLevel::Information,
            "Waiting for discovery background threads (on transport " + BoundedAndQuoted(transport_) + ") to finish");
        // Stopping the worker this pass runs on wakes the wait at once.
        const std::stop_callback wake(Threading::WorkerThread::CurrentThreadStopToken(),
                                      [signal] { signal->Notify(); });
        // Holds as soon as a cancel is seen, even with threads still probing; otherwise it takes
        // every thread to have finished.
        const auto finishedOrCancelled = [&] {
            return IsTransportCancelled(cancel) || std::none_of(threads.begin(), threads.end(), [](const auto& entry) {
                       return entry.second->IsDiscoveryInProgress();
                   });
        };
        while (!signal->WaitUntil(finishedOrCancelled,
                                  cancel != nullptr ? std::optional(CancelCheckPeriod) : std::nullopt)) {
        }
        // The wait does not tell which of its two conditions ended it, so the cancel is looked at
        // again.
        if (IsTransportCancelled(cancel)) {
            LogAborted("Cancel requested (background discovery threads - before progress check)");
            completed = false;
        } else {
            Log(Logging::LogLevel::Information,
                "All discovery background threads (on transport " + BoundedAndQuoted(transport_) + ") have finished");
            // The result lists are read only now that no thread is in progress; before that a
            // thread may still be filling its own.
            for (const auto& entry : threads) {
                const auto& toAdd = entry.second->GetDiscoveredDevicesToAdd();
                const auto& toRemove = entry.second->GetDiscoveredDevicesToRemove();
                added.insert(added.end(), toAdd.begin(), toAdd.end());
                removed.insert(removed.end(), toRemove.begin(), toRemove.end());
            }
        }
    }
    // Stops every worker; a cancelled one ends its probe at once.
    threads.clear();
    // In a pass cut short some streams may not have been stamped, and the check below would
    // wrongly take them for gone.
    if (!completed) {
        return;
    }

    // Results merged above stay in the caller's lists; a cancel this late only leaves out the
    // dropping of records.
    if (IsTransportCancelled(cancel)) {
        LogAborted("Cancel requested (before checking for removed datastreams)");
        return;
    }
    Threading::LockGuard lock(dataStreamsMutex_);
    // Names are gathered first because DataStreamNotAvailable erases from the map, which would
    // invalidate the iterator of the loop over it. In pass 7, for example, a stream that was
    // probed carries 7, while one last seen in pass 6 still carries 6 and is dropped.
    std::vector<std::string> gone;
    for (const auto& [dataStream, record] : dataStreams_) {
        if (record->GetUpdateNumber() != updateNumber_) {
            gone.push_back(dataStream);
        }
    }
    for (const std::string& dataStream : gone) {
        DataStreamNotAvailable(dataStream, removed);
    }
}

void LegacyDiscoveredTransport::ForgetGoneSerialPorts(const std::shared_ptr<Transport::ITransportProvider>& provider,
                                                      DiscoveredDeviceList& removed) {
    std::vector<std::pair<std::string, Utilities::NamedValues>> candidates;
    {
        Threading::LockGuard lock(dataStreamsMutex_);
        for (const auto& [dataStream, record] : dataStreams_) {
            // A record without devices has nothing to report as removed, so it is left for the
            // check at the end of a pass.
            if (record->HasDiscoveredDevices()) {
                Utilities::NamedValues components;
                Utilities::StringUtilities().GetNamedValues(dataStream, components);
                candidates.emplace_back(dataStream, std::move(components));
            }
        }
    }
    // The provider is asked outside the record's lock: it may open a port.
    for (const auto& [dataStream, components] : candidates) {
        const std::optional<std::string> port = GonePort(components);
        // The order matters: the provider is asked, and a stream perhaps opened, only for a port
        // whose node is already known to be missing.
        if (!port || IsHeldOrBack(provider, components)) {
            continue;
        }
        // A sentence of the library's own about an outside path: escaped.
        Log(Logging::LogLevel::Information, "Serial port " + Utilities::EscapedAndQuoted(*port) + " no longer exists");
        DataStreamNotAvailable(dataStream, removed);
    }
}

std::shared_ptr<ILegacyDiscoveredDataStream> LegacyDiscoveredTransport::DataStreamAvailable(
    const std::string& dataStream) {
    Threading::LockGuard lock(dataStreamsMutex_);
    // For a new name operator[] inserts an empty pointer, which is filled below under the same
    // lock. The caller gets shared ownership, so a thread can go on using the record even after it
    // has left the map.
    auto& record = dataStreams_[dataStream];
    if (!record) {
        // The new record starts with the number of the current pass and so counts as up to date
        // until a later pass.
        record = std::make_shared<LegacyDiscoveredDataStream>(logger_, dataStream, factory_, updateNumber_,
                                                              hardwareInfoWait_);
    }
    return record;
}

void LegacyDiscoveredTransport::DataStreamNotAvailable(const std::string& dataStream, DiscoveredDeviceList& removed) {
    // The mutex is recursive because some callers, such as ClearDiscoveredDevicesOnTransport,
    // already hold it here.
    Threading::LockGuard lock(dataStreamsMutex_);
    const auto found = dataStreams_.find(dataStream);
    // ForgetGoneSerialPorts lets go of the lock before it calls, so the name may have left the map
    // by then.
    if (found == dataStreams_.end()) {
        return;
    }
    found->second->ClearDiscoveredDevicesOnDataStream(removed);
    // The devices must have been handed over before this, as the map's hold on the record ends
    // here. The argument may refer to the key of this very entry, so it must not be read after the
    // erase.
    dataStreams_.erase(found);
}

// Gives each stream that needs a delay an opening time when it is first seen, and takes it out of
// the caller's list until then. Say a stream with a delay of 2500 ms turns up at second 5000 in a
// later pass: 2500 / 1000 gives 2, so it opens at 5002. A pass at 5001 leaves it out, and one at
// 5002 probes it.
void LegacyDiscoveredTransport::EnforceCommunicationDelay(Transport::IInfo& info,
                                                          std::vector<std::string>& dataStreams) {
    Transport::ICommunicationDelayInfo* delays = nullptr;
    if (!info.GetCommunicationDelayInfoProvider(&delays) || delays == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    // Streams already there in the first pass get a delay of 0 and are probed at once; only those
    // that turn up later have to wait.
    const bool firstPass = GetUpdateNumber() == FirstUpdateNumber;
    std::vector<std::string> delayed;
    for (const std::string& dataStream : dataStreams) {
        if (delays->IsDelayRequired(dataStream)) {
            delayed.push_back(dataStream);
        }
    }
    for (const std::string& dataStream : delayed) {
        // An opening time once set is kept. Setting it anew in each pass would keep pushing it
        // back, and with passes closer together than the delay the stream would never open.
        if (openTimes_.count(dataStream) != 0) {
            continue;
        }
        std::uint32_t delay = 0;
        if (!firstPass && !delays->GetDelayInMilliseconds(dataStream, delay)) {
            delay = 0;
        }
        openTimes_[dataStream] = now + static_cast<std::time_t>(delay / 1000);
    }
    const std::time_t current = std::time(nullptr);
    for (auto entry = openTimes_.begin(); entry != openTimes_.end();) {
        // A stream that was not detected, or needs no delay any more, loses its time, so one that
        // comes back later waits again. The comparison is with the delayed list because
        // dataStreams itself shrinks in this loop.
        if (std::find(delayed.begin(), delayed.end(), entry->first) == delayed.end()) {
            entry = openTimes_.erase(entry);
            continue;
        }
        // An entry whose time has come is kept, not erased: it marks the delay as served for as
        // long as the stream stays.
        if (entry->second > current) {
            const auto listed = std::find(dataStreams.begin(), dataStreams.end(), entry->first);
            if (listed != dataStreams.end()) {
                dataStreams.erase(listed);
            }
        }
        ++entry;
    }
}

void LegacyDiscoveredTransport::LogAborted(const std::string& reason) const {
    Log(Logging::LogLevel::Warning, "Discovery aborted on transport " + BoundedAndQuoted(transport_) + ": " + reason);
}

void LegacyDiscoveredTransport::Log(Logging::LogLevel level, const std::string& text) const {
    if (logger_) {
        logger_->LogLine(level, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Discovery::Legacy
