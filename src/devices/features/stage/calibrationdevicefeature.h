#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/features/drive/iunitconverterdevicefeature.h"
#include "devices/features/stage/icalibrationdevicefeature.h"
#include "filesystem/ifilesystem.h"
#include "filesystem/iinfilestream.h"
#include "logging/iaddtexttolog.h"
#include "utilities/inotificationprovider.h"
#include "utilities/notificationprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// The stage calibration of one device or channel, read from
// <user folder>/Corvelin/QV/Calibration/<serial>.dat.
//
// Every file of two or more points is used as the interpolation defines it,
// also when its columns do not increase (one Warning says so). A file that
// exists but cannot be read counts as absent (26, with a Warning naming the
// file and the error), so a device whose connect activates the calibration
// still opens.
//
// The table and its active flag are published together as one immutable
// snapshot, so a conversion on the reader thread never sees a table that an
// application thread is rebuilding. Applications and deactivations are
// serialised among themselves (they share the input stream).
//
// Ownership: the logger (may be null), file system and input stream are
// shared; the unit converter given to Initialize is not owned and must
// outlive the feature.
class CalibrationDeviceFeature : public ICalibrationDeviceFeature, public INotificationProvider {
public:
    CalibrationDeviceFeature(std::string fileBaseName, std::shared_ptr<Logging::IAddTextToLog> logger,
                             std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                             std::shared_ptr<File::IInFileStream> inFileStream);

    // Called once, before the device connects. The feature is enabled when
    // `converter` is not null and the base name is not empty.
    void Initialize(IUnitConverterDeviceFeature* converter);

    // 19 before Initialize with a converter; 26 without a file to look for
    // (no serial number, file system or stream) or without a readable file
    // (no notification);
    // otherwise the result of applying the file, with a second notification.
    ResultCode AutoSetCalibration() override;
    ResultCode ApplyCalibrationFile(const std::string& path) override;
    bool IsActive() override;
    ResultCode ToCalibratedValue(std::int32_t value, std::int32_t* out) override;
    ResultCode FromCalibratedValue(std::int32_t value, std::int32_t* out) override;
    ResultCode GetCalibrationState(ZORV_CalibrationState* state) override;
    ResultCode Activate() override;
    ResultCode Deactivate() override;

    void Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) override;
    void RegisterNotificationConsumer(INotificationConsumer* consumer) override;
    void UnregisterNotificationConsumer(INotificationConsumer* consumer) override;

private:
    // Device positions of one file line: corrected, then nominal.
    using Point = std::array<std::int64_t, 2>;
    static constexpr std::size_t Corrected = 0;
    static constexpr std::size_t Nominal = 1;

    // The points in file order and the slope (corrected over nominal) of
    // the segment after each but the last.
    struct Table {
        std::vector<Point> points;
        std::vector<double> slopes;
    };

    struct Snapshot {
        std::shared_ptr<const Table> table;
        bool active = false;
    };

    std::shared_ptr<const Snapshot> Current() const;
    void Publish(std::shared_ptr<const Table> table, bool active);
    // From the `from` column (Nominal or Corrected) to the other one.
    ResultCode Convert(std::int32_t value, std::size_t from, std::int32_t* out) const;

    ResultCode GetFileName(std::string& name) const;
    // Under applyMutex_ (the stream is shared).
    ResultCode FindFile(std::string& name, std::string& text, bool& present, std::string& error) const;
    bool ReadFile(const std::string& path, std::string& text, std::string& error) const;
    ResultCode ApplyText(const std::string& path, const std::string& text);
    // `note` is the reason of a failure, or a remark on a table that is
    // used all the same.
    ResultCode BuildTable(const std::string& text, Table& table, std::string& note) const;
    void Log(Logging::LogLevel level, const std::string& message) const;

    const std::string fileBaseName_;
    const std::shared_ptr<Logging::IAddTextToLog> logger_;
    const std::shared_ptr<FileSystem::IFileSystem> fileSystem_;
    const std::shared_ptr<File::IInFileStream> inFileStream_;
    std::atomic<IUnitConverterDeviceFeature*> converter_{nullptr};
    std::atomic<bool> enabled_{false};

    std::mutex applyMutex_;
    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const Snapshot> snapshot_;

    NotificationProvider notificationProvider_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
