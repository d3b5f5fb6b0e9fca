#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/motion/iendofmovemessagesdevicefeature.h"
#include "devices/features/framework/iloadparams.h"
#include "devices/features/framework/irequeststatus.h"
#include "devices/features/framework/istatusmodedevicefeature.h"
#include "protocol/istandardqelcommand.h"
#include "support/hexbytes.h"
#include "transport/datastreams/ibyteswrittenhandler.h"

// Stand-ins for the features a device's connect and shutdown sequences call,
// for tests of devices and of what builds them. Each records its calls in an
// ActivityJournal, so a test can assert on the order of feature calls and
// written packets together. A fake made with a label writes it in front of
// its entries ("axis 1: LoadParams"), to tell several units apart.
namespace Corvelin::MotionControl::Testing {

// One ordered list of what happened: calls into fakes ("LoadParams") and,
// once registered as a bytes-written handler of a stream, every packet
// written to it ("TX 05 00 01 00 50 01").
class ActivityJournal : public Transport::DataStreams::IBytesWrittenHandler {
public:
    void Add(std::string entry);
    void BytesWritten(std::vector<std::byte> bytes) override;

    std::vector<std::string> Entries() const;
    // Entries starting with "TX ", without that prefix.
    std::vector<std::string> Written() const;
    std::size_t Count(const std::string& entry) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// Stage identification: journals "AutoSetConnectedProduct" and passes the
// call to the real feature, or returns the result it is forced to. Without a
// real feature (an axis of the test bed, which has no stage description to
// build from) it answers its forced result, 0 unless a test sets another.
class RecordingAutoSetConnectedProductFeature : public Devices::Features::IAutoSetConnectedProductDeviceFeature {
public:
    // `inner` is borrowed and may be null; it must outlive this object.
    RecordingAutoSetConnectedProductFeature(std::shared_ptr<ActivityJournal> journal,
                                            Devices::Features::IAutoSetConnectedProductDeviceFeature* inner,
                                            std::string label = "");
    ResultCode AutoSetConnectedProduct() override;
    void ForceResult(std::optional<ResultCode> result);

private:
    const std::shared_ptr<ActivityJournal> journal_;
    Devices::Features::IAutoSetConnectedProductDeviceFeature* const inner_;
    const std::string label_;
    std::mutex mutex_;
    std::optional<ResultCode> forced_;
};

// Stage calibration: journals "AutoSetCalibration" and passes it, and every
// other call, to the real feature; the connect step returns the result it is
// forced to instead, when it is forced. Without a real feature the connect
// step answers its forced result (0 unless set), the application-facing
// operations 1, conversions 22, and it is never active.
class RecordingCalibrationFeature : public Devices::Features::ICalibrationDeviceFeature {
public:
    // `inner` is borrowed and may be null; it must outlive this object.
    RecordingCalibrationFeature(std::shared_ptr<ActivityJournal> journal,
                                Devices::Features::ICalibrationDeviceFeature* inner, std::string label = "");
    ResultCode AutoSetCalibration() override;
    ResultCode ApplyCalibrationFile(const std::string& path) override;
    bool IsActive() override;
    ResultCode ToCalibratedValue(std::int32_t value, std::int32_t* out) override;
    ResultCode FromCalibratedValue(std::int32_t value, std::int32_t* out) override;
    ResultCode GetCalibrationState(ZORV_CalibrationState* state) override;
    ResultCode Activate() override;
    ResultCode Deactivate() override;
    void ForceResult(std::optional<ResultCode> result);

private:
    const std::shared_ptr<ActivityJournal> journal_;
    Devices::Features::ICalibrationDeviceFeature* const inner_;
    const std::string label_;
    std::mutex mutex_;
    std::optional<ResultCode> forced_;
};

// A parameter feature for a load-parameters feature to load: journals
// "LoadParams" and returns the result it is given (0 by default).
class FakeParamsSource : public Devices::Features::ILoadParams {
public:
    FakeParamsSource(std::shared_ptr<ActivityJournal> journal, std::string label = "");
    ResultCode LoadParams(std::chrono::milliseconds wait) override;
    void SetResult(ResultCode result);

private:
    const std::shared_ptr<ActivityJournal> journal_;
    const std::string label_;
    std::mutex mutex_;
    ResultCode result_ = ResultCode::Success;
};

// End-of-move messages as the controller sees them: journals
// "SetEndOfMoveMessagesMode <mode>", then sends 0x046C (resume, mode 1) or
// 0x046B (suspend, mode 2) with parameter 0 to the channel, or returns the
// result it is forced to without sending.
class FakeEndOfMoveFeature : public Devices::Features::DeviceFeature,
                             public Devices::Features::IEndOfMoveMessagesDeviceFeature {
public:
    FakeEndOfMoveFeature(std::shared_ptr<ActivityJournal> journal,
                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ResultCode SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode mode) override;
    void ForceResult(std::optional<ResultCode> result);

private:
    const std::shared_ptr<ActivityJournal> journal_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    std::mutex mutex_;
    std::optional<ResultCode> forced_;
};

// Journals "SetStatusMode 0x<mode>" and passes the call to the real feature,
// or returns the result it is forced to.
class RecordingStatusModeFeature : public Devices::Features::IStatusModeDeviceFeature {
public:
    RecordingStatusModeFeature(std::shared_ptr<ActivityJournal> journal,
                               Devices::Features::IStatusModeDeviceFeature& inner);
    ResultCode SetStatusMode(ZORV_OperatingMode mode) override;
    // Passed on, not journalled.
    void EndPolling() override;
    void UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) override;
    void ForceResult(std::optional<ResultCode> result);

private:
    const std::shared_ptr<ActivityJournal> journal_;
    Devices::Features::IStatusModeDeviceFeature& inner_;
    std::mutex mutex_;
    std::optional<ResultCode> forced_;
};

// A status source that only counts the requests it gets (automatic polling
// asks it from the timer's thread).
class CountingStatusSource : public Devices::Features::IRequestStatus {
public:
    ResultCode RequestStatus(std::chrono::milliseconds wait) override;
    std::size_t Requests() const;
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::size_t requests_ = 0;
};

// A feature that accepts every packet under its message ids and keeps it,
// and sends header messages to its unit's address and channel. As a status
// source it sends its first message id and waits for any accepted packet,
// like a real status feature waiting for its update.
class ProbeFeature : public Devices::Features::DeviceFeature, public Devices::Features::IRequestStatus {
public:
    ProbeFeature(std::vector<std::uint16_t> messageIds, std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
    // Parameter 1 is the unit's channel ident.
    ResultCode Send(std::uint16_t messageId, std::byte param2 = std::byte{0});
    ResultCode RequestStatus(std::chrono::milliseconds wait) override;
    std::vector<Bytes> Accepted() const;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const std::uint16_t requestId_;
    mutable std::mutex mutex_;
    std::vector<Bytes> accepted_;
};

}  // namespace Corvelin::MotionControl::Testing
