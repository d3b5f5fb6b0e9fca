#include "devices/features/stage/calibrationdevicefeature.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "devices/converters/roundtodeviceunits.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

constexpr const char* Separators = ",; \t";
constexpr std::int64_t PositionMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t PositionMax = std::numeric_limits<std::int32_t>::max();

// (corrected, nominal) in physical units.
using FilePoint = std::pair<double, double>;

double ReadNumber(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}

// Every pair of neighbouring fields is a point; a separator after the last
// field repeats it as a point of its own, once a line has given one. A run
// of separators counts as one and leading ones are skipped, so "1, 2" and
// ",1,2" both give (1, 2).
void ParseLine(const std::string& line, std::vector<FilePoint>& points) {
    std::vector<std::string> fields;
    std::size_t position = line.find_first_not_of(Separators);
    while (position != std::string::npos) {
        const std::size_t end = line.find_first_of(Separators, position);
        fields.push_back(line.substr(position, end == std::string::npos ? std::string::npos : end - position));
        position = end == std::string::npos ? end : line.find_first_not_of(Separators, end);
    }
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        points.emplace_back(ReadNumber(fields[i]), ReadNumber(fields[i + 1]));
    }
    const bool trailingSeparator = !line.empty() && std::string(Separators).find(line.back()) != std::string::npos;
    if (trailingSeparator && fields.size() >= 2) {
        points.emplace_back(ReadNumber(fields.back()), ReadNumber(fields.back()));
    }
}

std::vector<FilePoint> ParseText(const std::string& text) {
    std::vector<FilePoint> points;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            ParseLine(text.substr(start, end - start), points);
        }
        start = end + 1;
    }
    return points;
}

std::int64_t ClampToPosition(std::int64_t value) {
    return std::clamp(value, PositionMin, PositionMax);
}

}  // namespace

CalibrationDeviceFeature::CalibrationDeviceFeature(std::string fileBaseName,
                                                   std::shared_ptr<Logging::IAddTextToLog> logger,
                                                   std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                                                   std::shared_ptr<File::IInFileStream> inFileStream)
    : fileBaseName_(std::move(fileBaseName)),
      logger_(std::move(logger)),
      fileSystem_(std::move(fileSystem)),
      inFileStream_(std::move(inFileStream)),
      snapshot_(std::make_shared<const Snapshot>()) {}

void CalibrationDeviceFeature::Initialize(IUnitConverterDeviceFeature* converter) {
    converter_ = converter;
    enabled_ = converter != nullptr && !fileBaseName_.empty() && fileSystem_ != nullptr && inFileStream_ != nullptr;
}

std::shared_ptr<const CalibrationDeviceFeature::Snapshot> CalibrationDeviceFeature::Current() const {
    const std::lock_guard<std::mutex> lock(snapshotMutex_);
    return snapshot_;
}

void CalibrationDeviceFeature::Publish(std::shared_ptr<const std::vector<Point>> table, bool active) {
    auto next = std::make_shared<const Snapshot>(Snapshot{std::move(table), active});
    const std::lock_guard<std::mutex> lock(snapshotMutex_);
    snapshot_ = std::move(next);
}

void CalibrationDeviceFeature::LogError(const std::string& message) const {
    if (logger_ != nullptr) {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, message);
    }
}

ResultCode CalibrationDeviceFeature::GetFileName(std::string& name) const {
    std::string folder;
    std::string error;
    if (fileSystem_->GetSpecialDirectoryPath(FileSystem::SpecialDirectory::UserDocuments, folder, error) !=
            FileSystem::FileSystemStatus::Success ||
        folder.empty()) {
        return ResultCode::Fail;
    }
    fileSystem_->BuildDirectoryPath({"Corvelin", "QV", "Calibration"}, folder);
    fileSystem_->CreateDirectoryPath(folder);
    name = folder + fileSystem_->GetDirectorySeperator() + fileBaseName_ + ".dat";
    return ResultCode::Success;
}

// Presence is asked of the file system rather than by opening the file, so
// a file that exists but cannot be read is reported by its application (12)
// instead of passing for absent.
ResultCode CalibrationDeviceFeature::FindFile(std::string& name, bool& present) const {
    if (GetFileName(name) != ResultCode::Success) {
        LogError("Calibration device feature was not able to determine an appropriate folder, calibration is not "
                 "possible.");
        return ResultCode::Fail;
    }
    std::string error;
    if (fileSystem_->PathExists(name, present, error) != FileSystem::FileSystemStatus::Success) {
        return ResultCode::Fail;
    }
    return ResultCode::Success;
}

ResultCode CalibrationDeviceFeature::AutoSetCalibration() {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    const std::lock_guard<std::mutex> lock(applyMutex_);
    std::string name;
    bool present = false;
    if (FindFile(name, present) != ResultCode::Success || !present) {
        return ResultCode::CalibrationFileNotPresent;
    }
    const ResultCode result = ApplyLocked(name);
    Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
    return result;
}

ResultCode CalibrationDeviceFeature::ApplyCalibrationFile(const std::string& path) {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    const std::lock_guard<std::mutex> lock(applyMutex_);
    return ApplyLocked(path);
}

ResultCode CalibrationDeviceFeature::ApplyLocked(const std::string& path) {
    Publish(nullptr, false);
    ResultCode result = ResultCode::InvalidArgument;
    inFileStream_->Open(path);
    if (inFileStream_->IsOpen()) {
        std::string text;
        inFileStream_->Read(text);
        inFileStream_->Close();
        auto table = std::make_shared<std::vector<Point>>();
        std::string reason;
        result = BuildTable(text, *table, reason);
        if (result == ResultCode::Success) {
            Publish(std::move(table), true);
        } else {
            LogError("Calibration file \"" + path + "\" was not applied: " + reason);
        }
    }
    Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
    return result;
}

ResultCode CalibrationDeviceFeature::BuildTable(const std::string& text, std::vector<Point>& table,
                                                std::string& reason) const {
    const std::vector<FilePoint> points = ParseText(text);
    if (points.size() < 2) {
        reason = "fewer than 2 points.";
        return ResultCode::DataNotLoaded;
    }
    // Without a stage the converter refuses every distance; a table built
    // from its refusals would be meaningless.
    IUnitConverterDeviceFeature* converter = converter_;
    double unused = 0.0;
    Converters::ConverterUnit unit{};
    if (converter->ConvertToPhysicalUnits(Converters::ConversionMeasure::Distance, 0, unused, unit) !=
        ResultCode::Success) {
        reason = "no stage is set.";
        return ResultCode::ConnectedProductNotSet;
    }
    table.reserve(points.size());
    for (const FilePoint& point : points) {
        Point devicePoint{};
        if (converter->ConvertToDeviceUnits(Converters::ConversionMeasure::Distance, unit, point.first,
                                            devicePoint[Corrected]) != ResultCode::Success ||
            converter->ConvertToDeviceUnits(Converters::ConversionMeasure::Distance, unit, point.second,
                                            devicePoint[Nominal]) != ResultCode::Success) {
            reason = "no stage is set.";
            return ResultCode::ConnectedProductNotSet;
        }
        devicePoint[Corrected] = ClampToPosition(devicePoint[Corrected]);
        devicePoint[Nominal] = ClampToPosition(devicePoint[Nominal]);
        if (!table.empty() &&
            (devicePoint[Corrected] < table.back()[Corrected] || devicePoint[Nominal] < table.back()[Nominal])) {
            reason = "positions do not increase.";
            return ResultCode::DataNotLoaded;
        }
        table.push_back(devicePoint);
    }
    return ResultCode::Success;
}

bool CalibrationDeviceFeature::IsActive() {
    return Current()->active;
}

ResultCode CalibrationDeviceFeature::ToCalibratedValue(std::int32_t value, std::int32_t* out) {
    return Convert(value, Nominal, Corrected, out);
}

ResultCode CalibrationDeviceFeature::FromCalibratedValue(std::int32_t value, std::int32_t* out) {
    return Convert(value, Corrected, Nominal, out);
}

// Interpolates linearly between the two neighbouring points found by
// bisection on the `from` column; values outside the table pass unchanged.
// Both columns never decrease and hold 32-bit positions, so the segment
// found has a positive width and no difference overflows.
ResultCode CalibrationDeviceFeature::Convert(std::int32_t value, std::size_t from, std::size_t to,
                                             std::int32_t* out) const {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    const std::shared_ptr<const Snapshot> snapshot = Current();
    if (!snapshot->active || snapshot->table == nullptr) {
        return ResultCode::DataNotLoaded;
    }
    if (out == nullptr) {
        return ResultCode::InvalidArgument;
    }
    const std::vector<Point>& table = *snapshot->table;
    const std::int64_t v = value;
    if (!(v > table.front()[from] && v < table.back()[from])) {
        *out = value;
        return ResultCode::Success;
    }
    std::size_t low = 0;
    std::size_t high = table.size() - 1;
    while (high - low > 1) {
        const std::size_t mid = (high + low) / 2;
        if (v < table[mid][from]) {
            high = mid;
        } else {
            low = mid;
        }
    }
    const double slope = static_cast<double>(table[high][to] - table[low][to]) /
                         static_cast<double>(table[high][from] - table[low][from]);
    const double result =
        static_cast<double>(table[high][to]) - slope * static_cast<double>(table[high][from] - v);
    *out = static_cast<std::int32_t>(ClampToPosition(Converters::RoundToDeviceUnits(result)));
    return ResultCode::Success;
}

ResultCode CalibrationDeviceFeature::GetCalibrationState(ZORV_CalibrationState* state) {
    if (state == nullptr) {
        return ResultCode::InvalidArgument;
    }
    if (fileSystem_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    if (IsActive()) {
        *state = ZORV_CalibrationState_Active;
        return ResultCode::Success;
    }
    std::string name;
    bool present = false;
    const ResultCode result = FindFile(name, present);
    if (result == ResultCode::Success) {
        *state = present ? ZORV_CalibrationState_Inactive : ZORV_CalibrationState_NoFile;
    }
    return result;
}

ResultCode CalibrationDeviceFeature::Activate() {
    return AutoSetCalibration();
}

ResultCode CalibrationDeviceFeature::Deactivate() {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    const std::lock_guard<std::mutex> lock(applyMutex_);
    const std::shared_ptr<const Snapshot> snapshot = Current();
    if (snapshot->active) {
        Publish(snapshot->table, false);
        Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
    }
    return ResultCode::Success;
}

void CalibrationDeviceFeature::Notify(ZORV_NotificationId id, std::uint32_t param1, std::uint32_t param2) {
    notificationProvider_.Notify(id, param1, param2);
}

void CalibrationDeviceFeature::RegisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.RegisterNotificationConsumer(consumer);
}

void CalibrationDeviceFeature::UnregisterNotificationConsumer(INotificationConsumer* consumer) {
    notificationProvider_.UnregisterNotificationConsumer(consumer);
}

}  // namespace Corvelin::MotionControl::Devices::Features
