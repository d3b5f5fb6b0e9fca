#include "logging/filelogger.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "settings/settingnames.h"
#include "utilities/boundedforlog.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Logging {

namespace {

using namespace Settings::SettingNames;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitsValue(std::string_view text, std::size_t position, std::size_t count) {
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// YYYY-MM-DD with a real calendar date.
bool IsValidDate(std::string_view name) {
    if (name.size() < 10 || name[4] != '-' || name[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U}) {
        if (!IsDigit(name[i])) {
            return false;
        }
    }
    const int year = DigitsValue(name, 0, 4);
    const int month = DigitsValue(name, 5, 2);
    const int day = DigitsValue(name, 8, 2);
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lastDay = daysInMonth[month - 1] + ((month == 2 && leap) ? 1 : 0);
    return day <= lastDay;
}

bool SameDay(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

std::uint64_t KibToBytes(std::uint64_t kib) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    return kib > max / 1024 ? max : kib * 1024;
}

std::uint64_t MibToBytes(std::uint64_t mib) { return KibToBytes(KibToBytes(mib)); }

}  // namespace

FileLogger::FileLogger(std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                       std::shared_ptr<File::IOutFileStream> stream)
    : FileLogger(std::move(fileSystem), std::move(stream), [] { return std::chrono::steady_clock::now(); }) {}

FileLogger::FileLogger(std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                       std::shared_ptr<File::IOutFileStream> stream, SteadyClock steadyClock)
    : fileSystem_(std::move(fileSystem)), stream_(std::move(stream)), steadyClock_(std::move(steadyClock)) {}

FileLogger::~FileLogger() { CloseFile(); }

bool FileLogger::Initialize(std::shared_ptr<Settings::IGetSetting> settings, ILoggingEnumConverter& converter,
                            IAddTextToLog& logger) {
    if (!settings) {
        return false;
    }
    // A new folder or format must not carry on in the file opened before.
    CloseFile();
    openFailed_ = false;

    std::uint32_t daysToRetain = 0;
    if (settings->GetSetting(SettingName_Logging_FileOutput_DaysToRetain, daysToRetain)) {
        daysToRetain_ = daysToRetain;
    }

    std::string folder;
    settings->GetSetting(SettingName_Logging_FileOutput_Directory, folder);
    // Without the user's folder there is no folder anyone chose: nothing is
    // written rather than a path relative to wherever the process runs.
    std::string folderError;
    bool folderKnown = true;
    if (fileSystem_ && folder.empty()) {
        std::string home;
        if (fileSystem_->GetSpecialDirectoryPath(FileSystem::SpecialDirectory::UserDocuments, home, folderError) ==
            FileSystem::FileSystemStatus::Success) {
            folder = std::move(home);
            fileSystem_->BuildDirectoryPath({"Corvelin", "QV", "Logs"}, folder);
        } else {
            folderKnown = false;
        }
    }
    if (fileSystem_ && folderKnown) {
        fileSystem_->CreateDirectoryPath(folder);
    }
    folderKnown_ = folderKnown;
    folder_ = folder;

    std::string text;
    if (settings->GetSetting(SettingName_Logging_FileOutput_Format, text)) {
        format_ = converter.GetLogFormatEnumValue(text, LogFormat::ConcatenatedJson);
    }
    std::uint64_t maximumKib = 0;
    if (settings->GetSetting(SettingName_Logging_FileOutput_MaxFileSize, maximumKib)) {
        maximumSize_ = KibToBytes(maximumKib);
    }
    std::uint64_t folderMib = 0;
    if (settings->GetSetting(SettingName_Logging_FileOutput_MaxFolderSize, folderMib)) {
        maxFolderSize_ = MibToBytes(folderMib);
    }
    // The folder (or its files' format) may be another now.
    folderListed_ = false;
    folderChanges_.reset();
    watchFolder_ = true;
    ownArrivals_.clear();
    archiveNumbersFor_.clear();
    if (settings->GetSetting(SettingName_Logging_FileOutput_Level, text)) {
        level_ = converter.GetLogLevelEnumValue(text, LogLevel::Information);
    }

    if (folderKnown) {
        logger.LogLine(LogLevel::Information, LogCategory::Internal,
                       "File logging output directory: " + Utilities::BoundedAndQuoted(folder_));
    } else {
        logger.LogLine(LogLevel::Warning, LogCategory::Internal,
                       "File logging output directory cannot be determined (" + folderError +
                           "). No log file will be written");
    }

    // Only a missing stream makes file logging unavailable; without a file
    // system (or a folder) lines are dropped one by one.
    if (!stream_ && level_ != LogLevel::None) {
        level_ = LogLevel::None;
        return false;
    }
    return true;
}

std::optional<LogFormat> FileLogger::GetRequiredFormatForItem(const LogItem& item) const {
    if (!TakesLevel(item.GetLogLevel())) {
        return std::nullopt;
    }
    return format_;
}

bool FileLogger::TakesLevel(LogLevel level) const { return level <= level_; }

void FileLogger::AddLogItem(const std::string& line, const std::tm& lineTime) {
    if (!stream_) {
        ++counts_.taken;
        return;
    }
    PrepareFileForLine(line.size(), lineTime);
    if (stream_->IsOpen()) {
        // A line ends at a NUL byte, as the stream writes it.
        const auto nul = line.find('\0');
        pending_.append(line, 0, nul);
        pendingEnds_.push_back(pending_.size());
        if (currentSize_ != UnknownSize) {
            currentSize_ += line.size();
        }
        if (pending_.size() >= PendingLimit) {
            WritePending();
        }
    } else if (openFailed_) {
        // No file of the folder could be opened for it: lost, and told.
        ++counts_.lost;
        NoteLoss(0);
    } else {
        ++counts_.taken;
    }
    lastLineDate_ = lineTime;
}

FileLineCounts FileLogger::TakeLineCounts() {
    counts_.losing = losing_;
    return std::exchange(counts_, FileLineCounts{});
}

void FileLogger::NoteLoss(std::uint64_t length) {
    losing_ = true;
    roomNeeded_ = length;
}

void FileLogger::NoteWritten(std::uint64_t length) {
    // Room again once writes since the last loss took more than was left
    // for the line lost then.
    if (losing_) {
        losing_ = length < roomNeeded_;
        roomNeeded_ -= std::min(length, roomNeeded_);
    }
}

void FileLogger::WritePending(bool closing) {
    if (pendingEnds_.empty()) {
        return;
    }
    // Held shared while written: a peer archives or removes a file only
    // while nobody holds it, so the file found at its name here takes the
    // lines, and nothing is written into a file after it was archived or
    // removed. A peer stopped while holding it is not waited on for ever:
    // the lines go in without the hold. One hold and one look at the name
    // for all the lines held.
    bool locked = stream_->Lock(File::FileLockMode::Shared);
    for (int attempt = 0; attempt < ReopenAttempts && stream_->IsOpen() && !stream_->IsOpenFileAt(currentPath_);
         ++attempt) {
        // Another process sharing the folder archived the day file, or
        // removed the file: the lines go to the day's name as it stands now.
        if (locked) {
            stream_->Unlock();
        }
        OpenDayFile();
        // The size just read is the new file's without the held lines, which
        // were counted into the old file's as they came: counted again here,
        // where they are about to land, the size limit sees this file as it
        // stands after the write.
        if (currentSize_ != UnknownSize) {
            currentSize_ += pending_.size();
        }
        locked = stream_->Lock(File::FileLockMode::Shared);
    }
    std::string error;
    if (stream_->AppendWhole(pending_, error)) {
        counts_.taken += pendingEnds_.size();
        NoteWritten(pending_.size());
    } else {
        // The stream took none of it; line by line, every line that fits is
        // kept whole and the rest are lost.
        currentSize_ = UnknownSize;
        std::size_t start = 0;
        std::string one;
        for (const std::size_t end : pendingEnds_) {
            one.assign(pending_, start, end - start);
            start = end;
            if (stream_->AppendWhole(one, error)) {
                ++counts_.taken;
                NoteWritten(one.size());
            } else {
                ++counts_.lost;
                NoteLoss(one.size());
                writeFailure_ = Utilities::EscapedAndQuoted(currentPath_) + " (" + error + ")";
            }
        }
    }
    // A file closed next lets the hold go with it.
    if (locked && !closing) {
        stream_->Unlock();
    }
    pending_.clear();
    pendingEnds_.clear();
}

void FileLogger::Close() {
    CloseFile();
    if (!folderKnown_ || !fileSystem_) {
        return;
    }
    const auto now = steadyClock_();
    if (lastRetentionRun_ &&
        std::chrono::duration_cast<std::chrono::hours>(now - *lastRetentionRun_) < retentionPeriod_) {
        return;
    }
    lastRetentionRun_ = now;
    ApplyRetention();
}

void FileLogger::LetGoOfFolder() {
    CloseFile();
    folderChanges_.reset();
    ownArrivals_.clear();
    watchFolder_ = false;
}

bool FileLogger::IsOwnLogFileName(std::string_view name) {
    if (!IsValidDate(name)) {
        return false;
    }
    std::size_t position = 10;
    if (position < name.size() && name[position] == '_') {
        // Archive number: 1 to 2147483647, without leading zeros.
        const std::size_t first = ++position;
        std::uint64_t number = 0;
        while (position < name.size() && IsDigit(name[position]) && position - first < 10) {
            number = number * 10 + static_cast<std::uint64_t>(name[position] - '0');
            ++position;
        }
        if (position == first || name[first] == '0' || number > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
    }
    const std::string_view rest = name.substr(position);
    return rest == ".log" || rest == ".json";
}

void FileLogger::PrepareFileForLine(std::uint64_t lineLength, const std::tm& lineTime) {
    if (lastLineDate_ && !SameDay(*lastLineDate_, lineTime)) {
        CloseFile();
    }
    EnsureFileOpen(lineTime);
    // An empty file is never archived, however long the line.
    if (currentSize_ == UnknownSize || currentSize_ == 0) {
        return;
    }
    if (lineLength > maximumSize_ || currentSize_ > maximumSize_ - lineLength) {
        if (WritingDiverted()) {
            // Already under an archive name: the next free one goes on.
            CloseFile();
            NoteFinishedFile(divertedPath_.substr(PathOf("").size()));
            divertedFor_.clear();
            divertedPath_.clear();
        } else {
            // The lines held go where they were counted; the file is renamed
            // while still open, so that another process that archived it
            // first is seen and nothing else is renamed in its place.
            WritePending();
            ArchiveFile();
            CloseFile();
        }
        EnsureFileOpen(lineTime);
    }
}

void FileLogger::EnsureFileOpen(const std::tm& lineTime) {
    if (!stream_ || !fileSystem_ || level_ == LogLevel::None || !folderKnown_) {
        return;
    }
    if (stream_->IsOpen()) {
        return;
    }
    char date[11] = {};
    const std::size_t length = std::strftime(date, sizeof date, "%F", &lineTime);
    currentDate_ = length > 0 ? std::string(date, length) : dateTemplate_;
    KeepFolderWithinBound();
    OpenDayFile();
}

void FileLogger::OpenDayFile() {
    const std::string dayPath = PathOf(currentDate_ + "." + Extension());
    currentPath_ = dayPath;

    std::uint64_t size = 0;
    std::string error;
    auto status = stream_->OpenRegularFile(dayPath, File::OpenRegularFileMode::AppendOrCreate, size, error);
    if (status != File::OpenRegularFileStatus::Opened) {
        // Taken by something else, or a file this process may not write
        // (another user's, left by a run as another user that day): the
        // lines go on in another file of the folder.
        status = OpenInPlaceOf(dayPath, status == File::OpenRegularFileStatus::NotRegularFile, size, error);
    }
    currentSize_ = status == File::OpenRegularFileStatus::Opened ? size : UnknownSize;
    openFailed_ = status != File::OpenRegularFileStatus::Opened;
}

File::OpenRegularFileStatus FileLogger::OpenInPlaceOf(const std::string& dayPath, bool notRegular,
                                                      std::uint64_t& size, std::string& error) {
    using File::OpenRegularFileStatus;
    const std::string dayError = error;
    std::string tried;
    auto status = OpenRegularFileStatus::Failed;
    if (divertedFor_ == dayPath) {
        tried = divertedPath_;
        status = stream_->OpenRegularFile(divertedPath_, File::OpenRegularFileMode::AppendOrCreate, size, error);
    }
    if (status != OpenRegularFileStatus::Opened) {
        divertedFor_.clear();
        divertedPath_.clear();
        // Created new, so the name is one nothing else had taken.
        ClaimFirstFreeArchive([&](const std::string& path) {
            tried = path;
            status = stream_->OpenRegularFile(path, File::OpenRegularFileMode::CreateNew, size, error);
            if (status == OpenRegularFileStatus::Opened) {
                divertedPath_ = path;
                return Claim::Claimed;
            }
            return status == OpenRegularFileStatus::AlreadyExists ? Claim::Taken : Claim::Failed;
        });
        if (status == OpenRegularFileStatus::Opened) {
            divertedFor_ = dayPath;
        }
    }
    if (status == OpenRegularFileStatus::Opened) {
        currentPath_ = divertedPath_;
    } else {
        // The lines are lost: the manager names the file and the reason.
        writeFailure_ = Utilities::EscapedAndQuoted(dayPath) + " (" + dayError + ")";
        if (!tried.empty()) {
            writeFailure_ += " nor to " + Utilities::EscapedAndQuoted(tried) + " (" + error + ")";
        }
    }
    if (passedOverNamed_ != dayPath && (notRegular || status == OpenRegularFileStatus::Opened)) {
        passedOverNamed_ = dayPath;
        const std::string passedOver =
            notRegular ? " is taken by something that is not a regular file (a link, FIFO, folder or device); "
                       : " cannot be opened (" + dayError + "); ";
        notices_.push_back("The log file name " + Utilities::EscapedAndQuoted(dayPath) + passedOver +
                           "it is passed over, and " +
                           (status == OpenRegularFileStatus::Opened
                                ? "log lines go to " + Utilities::EscapedAndQuoted(divertedPath_)
                                : "no log file could be opened in its place (" + error + ")"));
    }
    return status;
}

void FileLogger::CloseFile() {
    if (stream_) {
        WritePending(true);
        stream_->Close();
    }
    currentSize_ = UnknownSize;
}

void FileLogger::ArchiveFile() {
    if (!fileSystem_) {
        return;
    }
    // Held alone while renamed, so no peer is half-way through appending to
    // it: once renamed, nothing more is written into the archive, and its
    // last write is the last of its lines. A peer stopped while holding it
    // is not waited on for ever: it is renamed without the hold.
    const bool locked = stream_->Lock(File::FileLockMode::Exclusive);
    std::string renameFailure;
    ClaimFirstFreeArchive([&](const std::string& archivePath) {
        // Processes sharing the folder archive the same day file: one that
        // finds it gone has nothing left to archive, and a name is taken
        // only while free, so no archive (nor any other entry, a dangling
        // link included) is ever replaced.
        if (!stream_->IsOpenFileAt(currentPath_)) {
            return Claim::Failed;
        }
        std::string error;
        switch (fileSystem_->RenamePathNoReplace(currentPath_, archivePath, error)) {
            case FileSystem::FileSystemStatus::Success: {
                std::string archiveName = archivePath.substr(PathOf("").size());
                NoteFinishedFile(archiveName);
                if (folderChanges_) {
                    ownArrivals_.push_back(std::move(archiveName));
                }
                currentSize_ = 0;
                return Claim::Claimed;
            }
            case FileSystem::FileSystemStatus::AlreadyExists:
                return Claim::Taken;
            default:
                renameFailure = error.empty() ? "unknown error" : error;
                return Claim::Failed;
        }
    });
    if (locked) {
        stream_->Unlock();
    }
    // Not renamed (a folder this user may not change): the lines go on in
    // the file past the size limit, which is said once, as for a file that
    // cannot be opened.
    if (!renameFailure.empty() && unarchivedNamed_ != currentPath_) {
        unarchivedNamed_ = currentPath_;
        notices_.push_back("The log file " + Utilities::EscapedAndQuoted(currentPath_) + " cannot be archived (" +
                           renameFailure + "); log lines go on in it past logging.fileOutput.maxFileSize");
    }
}

void FileLogger::NoteFinishedFile(const std::string& name) {
    madeFile_ = true;
    // Nobody writes the file any more: its state now is its last. Peers'
    // lines appended since it was opened are in the size. Not looked at
    // (gone already, say): known by the size counted, as the newest; a
    // removal finds it changed and places it by what it is then.
    FileSystem::FileState state{.size = currentSize_, .modified = std::numeric_limits<std::int64_t>::max()};
    std::string error;
    if (fileSystem_->GetFileState(PathOf(name), state, error) != FileSystem::FileSystemStatus::Success &&
        state.size == UnknownSize) {
        return;
    }
    if (NoteFolderFile(name, state)) {
        addedSinceListing_ += state.size;
        ++filesSinceListing_;
    }
}

void FileLogger::NoteTakenArchive(const std::string& name) {
    if (folderFiles_.contains(name)) {
        return;
    }
    // Renamed by its writer under the hold: it is final. Known as it is,
    // it leaves nothing for a listing to correct, so it does not bring the
    // next listing nearer. Only a regular file is ever counted.
    FileSystem::FileState state;
    std::string error;
    if (fileSystem_->GetFileState(PathOf(name), state, error) == FileSystem::FileSystemStatus::Success) {
        NoteFolderFile(name, state);
    }
}

void FileLogger::ClaimFirstFreeArchive(const std::function<Claim(const std::string& path)>& claim) {
    // The first free number wins, so gaps left by deleted archives are
    // filled before the numbers grow. Once found, the day's next number is
    // offered after it, so an archive costs one rename however many the day
    // has; a number found taken then is another process's archive, counted
    // for the folder bound, and the next is offered: never a listing, as
    // the numbers passed are the archives made since this logger's last.
    const std::string extension = Extension();
    const auto archiveName = [&](std::int64_t number) {
        return currentDate_ + "_" + std::to_string(number) + "." + extension;
    };
    const std::string numbersFor = PathOf(currentDate_ + "." + extension);
    const bool known = archiveNumbersFor_ == numbersFor;
    const std::int64_t first = known ? nextArchiveNumber_ : 1;
    bool listed = false;
    for (std::int64_t number = first; number <= std::numeric_limits<std::int32_t>::max(); ++number) {
        if (!listed && !known && number == ArchivesTestedOneByOne + 1) {
            // Many archives: one listing of the folder skips the numbers it
            // shows taken, where testing each would make every archive cost
            // as many tests as the day has archives. The number found is
            // still tested, as the listing may be stale.
            listed = true;
            std::set<std::string> names;
            fileSystem_->GetItemsInDirectoryPath(folder_, &IsOwnLogFileName, names);
            while (number < std::numeric_limits<std::int32_t>::max() && names.contains(archiveName(number))) {
                ++number;
            }
        }
        const Claim result = claim(PathOf(archiveName(number)));
        if (result == Claim::Claimed) {
            archiveNumbersFor_ = numbersFor;
            nextArchiveNumber_ = number + 1;
        }
        if (result != Claim::Taken) {
            return;
        }
        if (known) {
            NoteTakenArchive(archiveName(number));
        }
    }
}

void FileLogger::ApplyRetention() {
    std::set<std::string> names;
    fileSystem_->GetItemsInDirectoryPath(folder_, &IsOwnLogFileName, names);

    // Own log files grouped by date, oldest date first.
    std::map<std::string, std::vector<std::string>> filesByDate;
    for (const auto& name : names) {
        if (IsRegularFile(name)) {
            filesByDate[name.substr(0, dateTemplate_.size())].push_back(name);
        }
    }
    while (filesByDate.size() > daysToRetain_) {
        for (const auto& name : filesByDate.begin()->second) {
            // One a process still writes stays until a later run.
            std::string error;
            static_cast<void>(fileSystem_->RemoveUnlockedFile(PathOf(name), error));
        }
        filesByDate.erase(filesByDate.begin());
        // The sizes known for the folder bound include the files removed.
        folderListed_ = false;
    }
}

bool FileLogger::NoteFolderFile(const std::string& name, const FileSystem::FileState& state) {
    const auto [entry, added] = folderFiles_.try_emplace(name, state);
    if (!added) {
        return false;
    }
    if (name != WritingName()) {
        othersBytes_ += state.size;
    }
    // Today's day files are being written (by this process or another):
    // never removed.
    if (!IsTodaysDayFile(name)) {
        removalOrder_.emplace(state.modified, name);
    }
    return true;
}

void FileLogger::ForgetFolderFile(KnownFiles::iterator file) {
    if (file->first != WritingName()) {
        othersBytes_ -= file->second.size;
    }
    removalOrder_.erase({file->second.modified, file->first});
    folderFiles_.erase(file);
}

bool FileLogger::IsTodaysDayFile(std::string_view name) const {
    return name.size() > dateTemplate_.size() && name.compare(0, dateTemplate_.size(), currentDate_) == 0 &&
           name[dateTemplate_.size()] == '.';
}

std::string FileLogger::WritingName() const { return currentDate_ + "." + Extension(); }

void FileLogger::ListFolderSizes() {
    // Watched from before the listing, so no change after it is missed; what
    // was reported before it, the listing shows.
    if (!folderChanges_ || !folderChanges_->TakeChanges([](std::string_view, FileSystem::IFolderChanges::Change) {})) {
        folderChanges_.reset();
        std::string error;
        if (watchFolder_) {
            folderChanges_ = fileSystem_->WatchFolder(folder_, error);
        }
    }
    ownArrivals_.clear();
    folderFiles_.clear();
    removalOrder_.clear();
    othersBytes_ = 0;
    folderListed_ = true;
    listedDate_ = currentDate_;
    addedSinceListing_ = 0;
    filesSinceListing_ = 0;
    // Only own names are kept (and looked at): the others are counted.
    std::set<std::string> names;
    const std::uint64_t otherNames = fileSystem_->GetItemsInDirectoryPath(folder_, &IsOwnLogFileName, names);
    for (const auto& name : names) {
        FileSystem::FileState state;
        std::string error;
        if (fileSystem_->GetFileState(PathOf(name), state, error) == FileSystem::FileSystemStatus::Success) {
            NoteFolderFile(name, state);
        }
    }
    // Entries of other names, and links or folders of own names: listed
    // each time, never counted.
    uncounted_ = otherNames + names.size() - folderFiles_.size();
}

void FileLogger::RemoveOldestBeyondBound() {
    // The least recently written first, whatever its name: an archive
    // number says nothing of age, as numbers freed by removals are taken
    // again, and peers take them in any order.
    for (auto next = removalOrder_.begin(); othersBytes_ > maxFolderSize_ && next != removalOrder_.end();) {
        const std::string name = next->second;
        const auto file = folderFiles_.find(name);
        ++next;
        if (PathOf(name) == divertedPath_) {
            // Written this moment by this logger in place of the day file:
            // not among the oldest.
            continue;
        }
        FileSystem::FileState found;
        std::string error;
        switch (fileSystem_->RemoveUnlockedFileAsSeen(PathOf(name), file->second, found, error)) {
            case FileSystem::FileSystemStatus::InUse:
                // Written this moment by another process: not among the
                // oldest.
                continue;
            case FileSystem::FileSystemStatus::Changed:
                // Not the file known by that name (another took the name
                // since, or wrote into it): it is newer than known, and
                // goes where it now stands in the order.
                ForgetFolderFile(file);
                NoteFolderFile(name, found);
                continue;
            case FileSystem::FileSystemStatus::Success:
                break;
            default:
                // Not this process's to remove (another user's, say): not
                // tried again until the next listing.
                ++uncounted_;
                break;
        }
        ForgetFolderFile(file);
    }
}

void FileLogger::KeepFolderWithinBound() {
    if (!folderKnown_ || !fileSystem_) {
        return;
    }
    // The files listed, with the changes the folder's watch reported since
    // and the files this logger made, are kept oldest first: at the bound
    // an archive removes the oldest of them with no look at the folder, so
    // its cost grows neither with the entries the bound does not count nor
    // with the processes, at any bound (0 too). The folder is listed again
    // for a new day, when the watch missed changes, and, for what no change
    // reported (a file grown by hand), once this logger's own files since
    // pass a sixteenth of the bound and number a sixteenth of the entries
    // the listing found uncounted, and a second has passed since the last
    // listing: archiving fast, a listing among thousands of entries (or of
    // files it may not remove, each looked at and tried again) is shared
    // by the archives of that second. Without a watch (the user's are used
    // up), others' files are met only by listing: then at most a second
    // after the last one passes once its own files pass that sixteenth.
    // The bound is judged, and the watch read first, after this logger made
    // a file or when the folder is to be listed: a mere reopen (each line's,
    // at interval 0) added nothing of its own, and what the others add is
    // theirs to judge at their own files.
    const bool madeFile = std::exchange(madeFile_, false);
    bool list = !folderListed_ || listedDate_ != currentDate_;
    if (!list && !madeFile) {
        return;
    }
    list = list || !TakeFolderChanges();
    if (!list && addedSinceListing_ > maxFolderSize_ / 16) {
        const bool paused = steadyClock_() - listedAt_ >= ListingPause;
        const bool filesPassed = filesSinceListing_ * 16 >= uncounted_;
        list = folderChanges_ ? filesPassed && paused : filesPassed || paused;
    }
    if (list) {
        listedAt_ = steadyClock_();
        ListFolderSizes();
    }
    RemoveOldestBeyondBound();
}

bool FileLogger::TakeFolderChanges() {
    if (!folderChanges_) {
        return true;
    }
    // Most changes reported are this logger's own: its archive renamed in,
    // the files it removed. It knows those already, so only what another
    // process (or a hand) did is looked at, once each however often it
    // changed. A name that went is gone as of that change (what came after
    // is reported after it): forgotten with no look.
    std::set<std::string, std::less<>> lookAgain;
    const bool whole = folderChanges_->TakeChanges([&](std::string_view name, FileSystem::IFolderChanges::Change change) {
        using Change = FileSystem::IFolderChanges::Change;
        if (!IsOwnLogFileName(name) || IsTodaysDayFile(name)) {
            return;
        }
        const auto known = folderFiles_.find(name);
        if (change == Change::Went) {
            if (known != folderFiles_.end()) {
                ForgetFolderFile(known);
            }
            return;
        }
        // Its own archive is known as it was renamed in, unless another
        // change of the name took it out of the known files meanwhile.
        if (const auto own = std::find(ownArrivals_.begin(), ownArrivals_.end(), name);
            change == Change::Came && own != ownArrivals_.end()) {
            ownArrivals_.erase(own);
            if (known != folderFiles_.end()) {
                return;
            }
        }
        lookAgain.emplace(name);
    });
    ownArrivals_.clear();
    if (!whole) {
        // Begun anew before the listing this asks for.
        folderChanges_.reset();
        return false;
    }
    for (const auto& name : lookAgain) {
        LookAgainAt(name);
    }
    return true;
}

void FileLogger::LookAgainAt(const std::string& name) {
    FileSystem::FileState state;
    std::string error;
    const bool regular =
        fileSystem_->GetFileState(PathOf(name), state, error) == FileSystem::FileSystemStatus::Success;
    if (const auto known = folderFiles_.find(name); known != folderFiles_.end()) {
        if (regular && known->second == state) {
            return;
        }
        ForgetFolderFile(known);
    }
    if (regular) {
        NoteFolderFile(name, state);
    }
}

bool FileLogger::IsRegularFile(const std::string& name) const {
    // A folder or a link that merely carries a log file's name is not ours:
    // removing it could take something the library never wrote.
    bool regular = false;
    std::string error;
    return fileSystem_->IsRegularFile(PathOf(name), regular, error) == FileSystem::FileSystemStatus::Success &&
           regular;
}

std::string FileLogger::Extension() const { return std::string(LookUpName(LogFileExtensions, format_)); }

std::string FileLogger::PathOf(const std::string& name) const {
    return folder_ + fileSystem_->GetDirectorySeperator() + name;
}

}  // namespace Corvelin::MotionControl::Logging
