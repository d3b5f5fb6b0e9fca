/*
 * Reads a calibration file into a table of corrected and nominal device positions and converts
 * positions between the two columns by linear interpolation. Text passes through ParseText into
 * physical points, then through BuildTable into device units and slopes, and is published as a
 * snapshot that Convert reads. Initialize must come first, as it supplies the unit converter.
 * applyMutex_ serialises whatever uses the input stream or changes the snapshot, while
 * snapshotMutex_ guards just the pointer, so conversions do not wait for a file to be read.
 */
#include "devices/features/stage/calibrationdevicefeature.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "devices/converters/roundtodeviceunits.h"
#include "threading/deferredcallbacks.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// The comma separates fields and so cannot serve as a decimal sign: "1,5" is the two fields 1 and
// 5.
constexpr const char* Separators = ",; \t";
// Held in 64 bits so that values beyond the 32-bit range can be compared with the limits before
// they are narrowed.
constexpr std::int64_t PositionMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t PositionMax = std::numeric_limits<std::int32_t>::max();

// (corrected, nominal) in physical units.
using FilePoint = std::pair<double, double>;

// strtod takes the leading number and ignores what follows, such as a carriage return; a field
// that starts with no number reads as 0.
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
    // Points overlap when a line has more than two fields: "1 2 3" gives (1, 2) and (2, 3). A
    // single field gives none.
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        points.emplace_back(ReadNumber(fields[i]), ReadNumber(fields[i + 1]));
    }
    const bool trailingSeparator = !line.empty() && std::string(Separators).find(line.back()) != std::string::npos;
    // "1,2," gives (1, 2) and then (2, 2), whereas "5," has only one field and gives nothing.
    if (trailingSeparator && fields.size() >= 2) {
        points.emplace_back(ReadNumber(fields.back()), ReadNumber(fields.back()));
    }
}

// Splits at line feeds and skips empty lines. The last line needs no line feed: `end` then becomes
// the text size, and the step past it ends the loop.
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

// Brings a device position into the 32-bit range while keeping the 64-bit type, so that
// differences between two clamped positions cannot overflow.
std::int64_t ClampToPosition(std::int64_t value) {
    return std::clamp(value, PositionMin, PositionMax);
}

}  // namespace

// Starts with an empty, inactive snapshot instead of a null pointer, which lets readers
// dereference Current() without a test.
CalibrationDeviceFeature::CalibrationDeviceFeature(std::string fileBaseName,
                                                   std::shared_ptr<Logging::IAddTextToLog> logger,
                                                   std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                                                   std::shared_ptr<File::IInFileStream> inFileStream)
    : fileBaseName_(std::move(fileBaseName)),
      logger_(std::move(logger)),
      fileSystem_(std::move(fileSystem)),
      inFileStream_(std::move(inFileStream)),
      snapshot_(std::make_shared<const Snapshot>()) {}

// converter_ is stored before enabled_, so a thread that sees the feature enabled also finds the
// converter. Without a base name, file system or stream the feature stays disabled although the
// converter is kept; AutoSetCalibration tells the two cases apart by that.
void CalibrationDeviceFeature::Initialize(IUnitConverterDeviceFeature* converter) {
    converter_ = converter;
    enabled_ = converter != nullptr && !fileBaseName_.empty() && fileSystem_ != nullptr && inFileStream_ != nullptr;
}

// The lock covers only the copy of the pointer. The caller's copy keeps its snapshot alive even
// when Publish replaces it a moment later.
std::shared_ptr<const CalibrationDeviceFeature::Snapshot> CalibrationDeviceFeature::Current() const {
    const std::lock_guard<std::mutex> lock(snapshotMutex_);
    return snapshot_;
}

// The snapshot is built before the lock is taken, so readers wait for no more than the exchange of
// a pointer. Table and flag change together; changing one means publishing both.
void CalibrationDeviceFeature::Publish(std::shared_ptr<const Table> table, bool active) {
    auto next = std::make_shared<const Snapshot>(Snapshot{std::move(table), active});
    const std::lock_guard<std::mutex> lock(snapshotMutex_);
    snapshot_ = std::move(next);
}

void CalibrationDeviceFeature::Log(Logging::LogLevel level, const std::string& message) const {
    if (logger_ != nullptr) {
        logger_->LogLine(level, Logging::LogCategory::Internal, message);
    }
}

// Dereferences fileSystem_ unchecked, so callers must have made sure that it exists. A base name
// of 123 ends in the file 123.dat. The folder is created on the way, even when the caller only
// wants to know whether a file is there.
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

// A file is present when it can be read: one that exists but cannot be
// opened or read (no permission, a folder of that name) is absent, and
// `error` says why, so the connect goes on without a calibration.
ResultCode CalibrationDeviceFeature::FindFile(std::string& name, std::string& text, bool& present,
                                              std::string& error) const {
    // Fail is returned only when no folder can be determined. In the other cases the result is
    // Success, and `present` and `error` tell them apart: no file leaves `error` as it was, an
    // unreadable one fills it.
    present = false;
    if (GetFileName(name) != ResultCode::Success) {
        Log(Logging::LogLevel::Error,
            "Calibration device feature was not able to determine an appropriate folder, calibration is not "
            "possible.");
        return ResultCode::Fail;
    }
    bool exists = false;
    if (fileSystem_->PathExists(name, exists, error) != FileSystem::FileSystemStatus::Success) {
        return ResultCode::Success;
    }
    if (exists) {
        present = ReadFile(name, text, error);
    }
    return ResultCode::Success;
}

// The error is fetched before Close, while the failed operation is still the stream's latest.
// Close runs on failure too, so that the shared stream is not left open for the next reader.
bool CalibrationDeviceFeature::ReadFile(const std::string& path, std::string& text, std::string& error) const {
    inFileStream_->Open(path);
    const bool read = inFileStream_->IsOpen() && inFileStream_->Read(text);
    if (!read) {
        error = inFileStream_->GetLastFileError();
    }
    inFileStream_->Close();
    return read;
}

ResultCode CalibrationDeviceFeature::AutoSetCalibration() {
    if (!enabled_) {
        // Initialised, but no file can be named or read (a device that
        // reported no serial number, or no file system): none is present,
        // and the device opens without a calibration.
        return converter_.load() != nullptr ? ResultCode::CalibrationFileNotPresent : ResultCode::NotInitialized;
    }
    // Taken before FindFile and held through ApplyText, so that no other application can use the
    // stream or publish a table in between.
    const std::lock_guard<std::mutex> lock(applyMutex_);
    const Threading::DeferredCallbacks::HeldLock callbacksWaitForTheApply;
    std::string name;
    std::string text;
    bool present = false;
    std::string error;
    // FindFile has already logged the missing folder; the caller gets the same code as for a
    // missing file.
    if (FindFile(name, text, present, error) != ResultCode::Success) {
        return ResultCode::CalibrationFileNotPresent;
    }
    if (!present) {
        // An empty error means that there simply is no file, which is normal and not logged.
        // Nothing is published on either path, so a snapshot already in force stays.
        if (!error.empty()) {
            Log(Logging::LogLevel::Warning, "Calibration file " + Utilities::EscapedAndQuoted(name) +
                                                " cannot be read (" + error +
                                                "); the device goes on without a calibration.");
        }
        return ResultCode::CalibrationFileNotPresent;
    }
    const ResultCode result = ApplyText(name, text);
    Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
    return result;
}

// Applies a file from a path of the caller's choice, but still needs the feature enabled. Unlike
// AutoSetCalibration it drops the current table when the file cannot be read, and reports that as
// an invalid argument and with a notification.
ResultCode CalibrationDeviceFeature::ApplyCalibrationFile(const std::string& path) {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    const std::lock_guard<std::mutex> lock(applyMutex_);
    const Threading::DeferredCallbacks::HeldLock callbacksWaitForTheApply;
    std::string text;
    std::string error;
    if (!ReadFile(path, text, error)) {
        Publish(nullptr, false);
        Log(Logging::LogLevel::Error,
            "Calibration file " + Utilities::EscapedAndQuoted(path) + " was not applied: " + error + ".");
        Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
        return ResultCode::InvalidArgument;
    }
    return ApplyText(path, text);
}

// Expects applyMutex_ to be held. The old table is withdrawn before the new one is built, so
// conversions answer DataNotLoaded meanwhile, and a failed build leaves no calibration behind.
// Listeners are notified in both cases.
ResultCode CalibrationDeviceFeature::ApplyText(const std::string& path, const std::string& text) {
    Publish(nullptr, false);
    auto table = std::make_shared<Table>();
    std::string reason;
    const ResultCode result = BuildTable(text, *table, reason);
    if (result == ResultCode::Success) {
        // On success a non-empty text is only a remark, and the table is used regardless.
        if (!reason.empty()) {
            Log(Logging::LogLevel::Warning, "Calibration file " + Utilities::EscapedAndQuoted(path) + ": " + reason);
        }
        Publish(std::move(table), true);
    } else {
        Log(Logging::LogLevel::Error,
            "Calibration file " + Utilities::EscapedAndQuoted(path) + " was not applied: " + reason);
    }
    Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
    return result;
}

// Fills `table` step by step, so after a failure it may be partly filled and must be thrown away,
// as ApplyText does.
ResultCode CalibrationDeviceFeature::BuildTable(const std::string& text, Table& table, std::string& note) const {
    const std::vector<FilePoint> points = ParseText(text);
    // Two points make one segment, the least that Convert can work with: it reads the first and
    // last point and a slope without testing for an empty table.
    if (points.size() < 2) {
        note = "fewer than 2 points.";
        return ResultCode::DataNotLoaded;
    }
    // Without a stage the converter refuses every distance; a table built
    // from its refusals would be meaningless.
    IUnitConverterDeviceFeature* converter = converter_;
    double unused = 0.0;
    Converters::ConverterUnit unit{};
    // Position 0 is converted for the sake of `unit`, the physical unit in which the file's
    // numbers are then read; the converted value itself is not needed.
    if (converter->ConvertToPhysicalUnits(Converters::ConversionMeasure::Distance, 0, unused, unit) !=
        ResultCode::Success) {
        note = "no stage is set.";
        return ResultCode::ConnectedProductNotSet;
    }
    table.points.reserve(points.size());
    for (const FilePoint& point : points) {
        Point devicePoint{};
        if (converter->ConvertToDeviceUnits(Converters::ConversionMeasure::Distance, unit, point.first,
                                            devicePoint[Corrected]) != ResultCode::Success ||
            converter->ConvertToDeviceUnits(Converters::ConversionMeasure::Distance, unit, point.second,
                                            devicePoint[Nominal]) != ResultCode::Success) {
            note = "no stage is set.";
            return ResultCode::ConnectedProductNotSet;
        }
        // Convert takes 32-bit positions, so both columns are kept to that range.
        devicePoint[Corrected] = ClampToPosition(devicePoint[Corrected]);
        devicePoint[Nominal] = ClampToPosition(devicePoint[Nominal]);
        table.points.push_back(devicePoint);
    }
    // The slopes of the segments, corrected over nominal; a segment of no
    // nominal width has an infinite (or no) slope, which the conversions
    // saturate.
    std::size_t firstDescent = 0;
    for (std::size_t i = 0; i + 1 < table.points.size(); ++i) {
        const Point& from = table.points[i];
        const Point& to = table.points[i + 1];
        // Slope i belongs to the segment from point i to point i + 1, which leaves one slope fewer
        // than points. The points (0, 0) and (110, 100), corrected first, give 110 / 100 = 1.1.
        table.slopes.push_back(static_cast<double>(to[Corrected] - from[Corrected]) /
                               static_cast<double>(to[Nominal] - from[Nominal]));
        // Only the first offending segment is remembered, and equal neighbours count as well. The
        // number is that of the segment's second point counted from 1, so i = 0 stores 2 and the
        // note says "from point 1 to point 2"; 0 is thus free to mean none.
        if (firstDescent == 0 && (to[Corrected] <= from[Corrected] || to[Nominal] <= from[Nominal])) {
            firstDescent = i + 2;
        }
    }
    // The file is used as it is (the interpolation defines a result for
    // every table); only its author can tell what was meant.
    if (firstDescent != 0) {
        note = "the positions do not increase from point " + std::to_string(firstDescent - 1) + " to point " +
               std::to_string(firstDescent) + "; positions convert as the segments between the points say.";
    }
    return ResultCode::Success;
}

bool CalibrationDeviceFeature::IsActive() {
    return Current()->active;
}

// Looks the value up in the nominal column. With the points (0, 0) and (110, 100), position 50
// becomes 110 - 1.1 × (100 - 50) = 55.
ResultCode CalibrationDeviceFeature::ToCalibratedValue(std::int32_t value, std::int32_t* out) {
    return Convert(value, Nominal, out);
}

// The way back, looked up in the corrected column: with the same points, 55 becomes 100 - (110 -
// 55) / 1.1 = 50.
ResultCode CalibrationDeviceFeature::FromCalibratedValue(std::int32_t value, std::int32_t* out) {
    return Convert(value, Corrected, out);
}

// Interpolates linearly on the segment found by bisection on the `from`
// column, with the segment's slope (corrected over nominal); values not
// strictly between the column's first and last entries pass unchanged. The
// columns need not increase: a result beyond the position range saturates
// at its ends, and a segment without a slope (both columns repeat) passes
// the value unchanged.
ResultCode CalibrationDeviceFeature::Convert(std::int32_t value, std::size_t from, std::int32_t* out) const {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    // One snapshot serves the whole conversion, so points and slopes come from the same table even
    // if another is published meanwhile.
    const std::shared_ptr<const Snapshot> snapshot = Current();
    if (!snapshot->active || snapshot->table == nullptr) {
        return ResultCode::DataNotLoaded;
    }
    if (out == nullptr) {
        return ResultCode::InvalidArgument;
    }
    const std::vector<Point>& points = snapshot->table->points;
    const std::int64_t v = value;
    // If the column's first entry is not below its last, no value lies between them and every
    // position passes unchanged.
    if (!(v > points.front()[from] && v < points.back()[from])) {
        *out = value;
        return ResultCode::Success;
    }
    std::size_t low = 0;
    std::size_t high = points.size() - 1;
    // Keeps points[low] <= v < points[high] in the `from` column, whether or not the column is
    // sorted, so the segment found has a positive width there. With entries 0, 100, 200, 300 and v
    // = 150, mid 1 raises low to 1 and mid 2 lowers high to 2, which selects slope 1.
    while (high - low > 1) {
        const std::size_t mid = (high + low) / 2;
        if (v < points[mid][from]) {
            high = mid;
        } else {
            low = mid;
        }
    }
    const double slope = snapshot->table->slopes[low];
    // Both directions measure back from the segment's upper point. If its two nominal positions
    // are equal, the slope is infinite, the quotient becomes 0 and the result is that nominal
    // position: between (10, 100) and (20, 100), a corrected 15 gives 100.
    const double result =
        from == Nominal
            ? static_cast<double>(points[high][Corrected]) - slope * static_cast<double>(points[high][Nominal] - v)
            : static_cast<double>(points[high][Nominal]) - static_cast<double>(points[high][Corrected] - v) / slope;
    if (std::isnan(result)) {
        *out = value;
        return ResultCode::Success;
    }
    *out = static_cast<std::int32_t>(ClampToPosition(Converters::RoundToDeviceUnits(result)));
    return ResultCode::Success;
}

ResultCode CalibrationDeviceFeature::GetCalibrationState(ZORV_CalibrationState* state) {
    if (state == nullptr) {
        return ResultCode::InvalidArgument;
    }
    if (fileSystem_ == nullptr || inFileStream_ == nullptr) {
        return ResultCode::NotInitialized;
    }
    // An active table is answered from the snapshot, without the lock or any file access.
    if (IsActive()) {
        *state = ZORV_CalibrationState_Active;
        return ResultCode::Success;
    }
    // The stream is shared with the applications.
    const std::lock_guard<std::mutex> lock(applyMutex_);
    const Threading::DeferredCallbacks::HeldLock callbacksWaitForTheApply;
    std::string name;
    std::string text;
    bool present = false;
    std::string error;
    const ResultCode result = FindFile(name, text, present, error);
    // Inactive means that the file could be read; its contents are not parsed, so applying it may
    // still fail. Without a folder `*state` stays untouched.
    if (result == ResultCode::Success) {
        *state = present ? ZORV_CalibrationState_Inactive : ZORV_CalibrationState_NoFile;
    }
    return result;
}

// Reads the device's own file again instead of reviving the table that Deactivate kept. Changes to
// the file therefore take effect, and a table applied from another path is replaced.
ResultCode CalibrationDeviceFeature::Activate() {
    return AutoSetCalibration();
}

ResultCode CalibrationDeviceFeature::Deactivate() {
    if (!enabled_) {
        return ResultCode::NotInitialized;
    }
    const std::lock_guard<std::mutex> lock(applyMutex_);
    const Threading::DeferredCallbacks::HeldLock callbacksWaitForTheApply;
    // Read under applyMutex_, so no new table can be published between this look and the Publish
    // below.
    const std::shared_ptr<const Snapshot> snapshot = Current();
    if (snapshot->active) {
        // The table stays in the snapshot with its flag cleared, which is enough for Convert to
        // answer DataNotLoaded. A second call finds nothing active and sends no notification.
        Publish(snapshot->table, false);
        Notify(ZORV_NotificationId_CalibrationChanged, 0, 0);
    }
    return ResultCode::Success;
}

// The class's own calls come with applyMutex_ held and both parameters 0, so the notification says
// that something changed but not what.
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
