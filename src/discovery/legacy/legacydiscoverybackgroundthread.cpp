/*
 * Runs one discovery pass on a worker thread and keeps its results in a block shared with that
 * thread. The worker's closure holds the block rather than this object, so the two lists stay
 * valid for as long as either side needs them. Start must come first, and the lists are ready once
 * the worker has marked its exit.
 */
#include "discovery/legacy/legacydiscoverybackgroundthread.h"

#include <utility>

namespace Corvelin::MotionControl::Discovery::Legacy {

LegacyDiscoveryBackgroundThread::LegacyDiscoveryBackgroundThread(
    std::shared_ptr<Transport::ITransportProvider> provider, std::shared_ptr<Logging::IAddTextToLog> logger,
    std::shared_ptr<ILegacyDiscoveredDataStream> record, std::uint32_t updateNumber,
    std::shared_ptr<LegacyDiscoveryThreadSignal> signal)
    : run_(std::make_shared<Run>(Run{std::move(provider), std::move(record), std::move(signal), updateNumber, {}, {}})),
      logger_(std::move(logger)) {}

LegacyDiscoveryBackgroundThread::~LegacyDiscoveryBackgroundThread() { Stop(); }

void LegacyDiscoveryBackgroundThread::Start() {
    worker_.Initialize(logger_, "device list");
    started_ = worker_.Start([run = run_](Threading::WorkerContext& context) {
        context.NotifyWorkerEntered();
        if (run->record) {
            // Its own context as the cancel: stopping this thread ends the
            // probe, reply waits included.
            run->record->LegacyDiscoverDevicesOnTransportProvider(run->provider, run->updateNumber, run->added,
                                                                  run->removed, &context);
        }
        // The exit is marked before the signal fires. A waiter woken by Notify checks its
        // condition again, and in the other order it could still find the worker running and go
        // back to sleep with no further wake-up from this thread.
        context.NotifyWorkerExited();
        if (run->signal) {
            run->signal->Notify();
        }
    });
    if (started_) {
        Log(Logging::LogLevel::Information, "Background device discovery thread started");
    } else {
        Log(Logging::LogLevel::Error, "Background device discovery thread failed to start");
    }
}

void LegacyDiscoveryBackgroundThread::Stop() {
    // Makes a repeated Stop, such as the destructor's after an explicit one, do nothing and log
    // nothing.
    if (!started_) {
        return;
    }
    started_ = false;
    worker_.Shutdown();
    Log(Logging::LogLevel::Information, "Background device discovery thread stopped");
}

bool LegacyDiscoveryBackgroundThread::IsDiscoveryInProgress() const {
    return started_ && !worker_.IsWorkerExited();
}

const DiscoveredDeviceList& LegacyDiscoveryBackgroundThread::GetDiscoveredDevicesToAdd() const { return run_->added; }

const DiscoveredDeviceList& LegacyDiscoveryBackgroundThread::GetDiscoveredDevicesToRemove() const {
    return run_->removed;
}

void LegacyDiscoveryBackgroundThread::Log(Logging::LogLevel level, const std::string& text) const {
    if (logger_) {
        logger_->LogLine(level, Logging::LogCategory::Internal, text);
    }
}

}  // namespace Corvelin::MotionControl::Discovery::Legacy
