#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filesystem/ifilesystem.h"
#include "filesystem/ifolderchanges.h"
#include "filesystem/ioutfilestream.h"
#include "logging/ifilelogger.h"

namespace Corvelin::MotionControl::Logging {

// Writes log lines into one file per local day in the log folder
// (2024-05-01.json or .log). A file that already holds data and would grow
// past the size limit with the next line is renamed to the first free
// archive name of its date (2024-05-01_1.json, _2, ...), and a fresh day file
// is started. When the file is closed, at most once an hour, the files of the
// oldest dates are deleted until only the newest "days to retain" dates are
// left; only regular files with this library's own log file names are ever
// considered (a folder or a symbolic link of such a name is left alone), and
// one another process holds locked (writing it) is left for a later run;
// another user's file is left for good.
//
// The library's own files in the folder are also kept within
// "logging.fileOutput.maxFolderSize" MiB: before a file is opened, the least
// recently written own files (by modification time, then name; never by
// archive number, as freed numbers are taken again) are removed until the
// others fit, so the folder holds at most that much plus the file being
// written. Today's day files are never removed (other processes may be
// writing them), nor a file another process of this library holds locked,
// nor another user's file.
// The sizes come from a listing of the folder, kept with the changes the
// folder's watch (FileSystem::IFolderChanges) reported since and the files
// this logger made, the oldest first: a file is opened and written with no
// look at the folder however many entries it holds, and at the bound an
// archive removes the oldest it knows, each only while, held alone, it is
// still the file seen (same file, same size and time): a name another
// process took again, or a file written since, is newer than known and
// goes where it now stands in the order. The watch names every own file
// another process (or a hand) adds, removes or touches, so the oldest known
// is the oldest in the folder, whatever else the folder holds. The bound is
// judged, and the watch read first, after each file this logger made (an
// archive) and at a listing, not at each write; the watch holds the folder
// the path led to, so a path that now leads to another (a link re-pointed)
// counts as changes missed.
// Once the logging has stopped (LetGoOfFolder) the watch is let go until
// Initialize, and the folder is kept by listing alone. The folder is
// listed once a day, after Initialize, when the watch missed changes, and
// again once its own files since pass a sixteenth of the bound (for what no
// change reported, a file grown by hand), but not before it made one file
// for every sixteen entries the listing found that the bound does not
// count (other names, files it may not remove), nor within a second of the
// last listing; so a listing's cost, shared by its archives between two,
// grows neither with the number of files nor with those it cannot remove,
// at any bound. Where the folder cannot be watched (the user's watches used
// up), the others' files are met only as archive names found taken and by
// listing, which is then done also a second after the last once its own
// files pass that sixteenth.
//
// Each write of the lines held locks the file shared (File::ILockOpenFile)
// and checks once that the file still stands at its name; an archive is
// renamed, and a file removed, only while held alone. So nothing is written
// into a file after it was archived or removed, an archive's modification
// time is that of its last lines, and removing by that time takes every
// process's oldest lines first. The lines are held until Close or 64 KiB, so
// a batch costs one lock and one check, not one per line.
//
// Several processes may log into one folder (the default folder is every
// application's of the user), so no file is ever replaced: an archive name
// is taken only while nothing has it, a dangling link included. A process
// whose day file another has archived meanwhile writes its next lines under
// the day's name as it stands then, so each line lands in exactly one file.
// Each batch is appended in one write, so the records of several processes
// never mix. Where one process opens the file while another's record is
// still being written, that record may look cut short: the first one then
// starts on a new line, leaving an empty line between two whole records.
//
// Nothing is written before Initialize has settled the folder, so no file is
// ever created in a folder nobody chose.
//
// Only regular files are written, never through a symbolic link, and opening
// never waits on the entry. When the day's name is taken by anything else (a
// link, a FIFO, a folder, a device), or its file cannot be opened (another
// user's, say), the lines go to the first free archive name of that date
// instead, created new, and one notice names the entry passed over. When
// no file can be opened there either, the lines are counted lost and
// GetWriteFailure names the day file and the reasons. A file whose last line lacks its line end (a process killed
// while it wrote) is continued on a new line, so the cut line stays alone.
//
// The lines of a batch are written together, in one write of up to 64 KiB,
// at Close or when that much is held; should such a write fail, its lines are
// written one by one, so every line that fits is kept whole.
//
// Has no lock of its own: the logging manager calls it from one thread at a
// time. A write or an archive may wait up to the file lock's
// patience (File::ILockOpenFile) for a peer that holds the file.
class FileLogger final : public IFileLogger {
public:
    // The steady clock that paces the retention runs; replaceable so tests
    // can move time on without waiting.
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    FileLogger(std::shared_ptr<FileSystem::IFileSystem> fileSystem, std::shared_ptr<File::IOutFileStream> stream);
    FileLogger(std::shared_ptr<FileSystem::IFileSystem> fileSystem, std::shared_ptr<File::IOutFileStream> stream,
               SteadyClock steadyClock);
    ~FileLogger() override;

    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    bool Initialize(std::shared_ptr<Settings::IGetSetting> settings, ILoggingEnumConverter& converter,
                    IAddTextToLog& logger) override;
    std::optional<LogFormat> GetRequiredFormatForItem(const LogItem& item) const override;
    bool TakesLevel(LogLevel level) const override;
    void AddLogItem(const std::string& line, const std::tm& lineTime) override;
    FileLineCounts TakeLineCounts() override;
    std::string GetWriteFailure() const override { return writeFailure_; }
    std::vector<std::string> TakeNotices() override { return std::exchange(notices_, {}); }
    void Close() override;
    void LetGoOfFolder() override;

    // The folder the files go to; empty until Initialize has run.
    const std::string& GetFolder() const { return folder_; }

    // True for this library's own log file names: a valid date as
    // YYYY-MM-DD, optionally "_" and an archive number, then ".log" or
    // ".json". Retention never touches any other name.
    static bool IsOwnLogFileName(std::string_view name);

private:
    static constexpr std::uint64_t UnknownSize = ~std::uint64_t{0};

    void PrepareFileForLine(std::uint64_t lineLength, const std::tm& lineTime);
    // A line of `length` bytes lost (0: no file to write), or `length`
    // bytes written: lines are lost until writes after the last loss took
    // its length, so a shorter line fitting on a full disk does not end the
    // loss.
    void NoteLoss(std::uint64_t length);
    void NoteWritten(std::uint64_t length);
    void EnsureFileOpen(const std::tm& lineTime);
    // Opens the current date's day file, or the file written in its place.
    void OpenDayFile();
    void CloseFile();
    // Writes the lines held back into the open file, or into the day's
    // file as it stands when another process archived the open one.
    // `closing`: the file is closed next, which lets the lock go.
    void WritePending(bool closing = false);
    // Renames the open day file to the first free archive name of its date.
    void ArchiveFile();
    // Whether the open file is the one written in place of the day file (an
    // archive name, never a day file's).
    bool WritingDiverted() const { return !divertedPath_.empty() && currentPath_ == divertedPath_; }
    // Opens the file that takes the lines in place of the day file at
    // `dayPath`, whose name is taken by something else (`notRegular`) or
    // which failed to open with `error`: the one chosen before for that
    // day file, else the first free archive name. When none opens, the
    // lines are lost and GetWriteFailure names the files and the reasons.
    File::OpenRegularFileStatus OpenInPlaceOf(const std::string& dayPath, bool notRegular, std::uint64_t& size,
                                              std::string& error);
    // What offering an archive name came to.
    enum class Claim { Claimed, Taken, Failed };
    // Offers the current date's archive names to `claim`, first free number
    // first, until one is claimed or a claim fails.
    void ClaimFirstFreeArchive(const std::function<Claim(const std::string& path)>& claim);
    // Archive numbers tested one by one before the folder is listed once.
    static constexpr std::int64_t ArchivesTestedOneByOne = 8;
    // Times the lines held are sent after a file moved away from its name
    // before they go into the file in hand.
    static constexpr int ReopenAttempts = 4;
    // Removes the least recently written own files until those not being
    // written fit in the folder bound, after this logger made a file or for
    // a listing; first takes the changes the folder's watch reported, and
    // lists the folder for a new day, when the watch missed changes, or
    // once this logger's own files since the last listing take a sixteenth
    // of the bound and number a sixteenth of the entries that listing found
    // uncounted, and a second has passed since it (without a watch: either
    // of the last two).
    void KeepFolderWithinBound();
    // Begins the folder's watch anew where it missed changes, then lists.
    void ListFolderSizes();
    // Brings the known files up to the changes the folder's watch reported
    // to own file names (today's day files aside: never removed): forgets
    // one that went, and looks again at one that came or was touched,
    // unless it is an archive this logger renamed in; false when the watch
    // missed changes, which a listing must then find.
    bool TakeFolderChanges();
    // Knows the own file `name` as it is now: gone, or in the order by its
    // state now.
    void LookAgainAt(const std::string& name);
    bool IsTodaysDayFile(std::string_view name) const;
    // Removes the known files, oldest first, each only while it is the file
    // known, until the others fit in the bound or none is left that can go
    // now.
    void RemoveOldestBeyondBound();
    // Adds an own file, as it was seen, to the folder's known files; false
    // when it was known.
    bool NoteFolderFile(const std::string& name, const FileSystem::FileState& state);
    // The known files by name, found by a name's view as well.
    using KnownFiles = std::map<std::string, FileSystem::FileState, std::less<>>;
    void ForgetFolderFile(KnownFiles::iterator file);
    // The name of the day file being written, whose size the bound leaves
    // out.
    std::string WritingName() const;
    // Adds a file this logger finished (an archive just made, a file
    // written in place of the day file), as it stands, to the known files
    // and to the bytes added.
    void NoteFinishedFile(const std::string& name);
    // Adds an archive name found taken (another process's archive) to the
    // known files, unless it is known already or not an own regular file.
    void NoteTakenArchive(const std::string& name);
    void ApplyRetention();
    // Whether the folder's entry `name` is a regular file (links not
    // followed).
    bool IsRegularFile(const std::string& name) const;
    std::string Extension() const;
    std::string PathOf(const std::string& name) const;

    // Date text used when a line's date cannot be formatted; its length is
    // the date length of every log file name.
    const std::string dateTemplate_ = "0000-00-00";
    const std::chrono::hours retentionPeriod_{1};
    static constexpr std::size_t PendingLimit = 64 * 1024;
    // Lines held back for the open file, and where each ends.
    std::string pending_;
    std::vector<std::size_t> pendingEnds_;
    FileLineCounts counts_;
    // Lines are being lost, until writes take `roomNeeded_` more bytes.
    bool losing_ = false;
    std::uint64_t roomNeeded_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastRetentionRun_;
    std::string currentDate_;
    std::string currentPath_;
    std::string writeFailure_;
    // No file of the folder could be opened for the lines: they are lost.
    bool openFailed_ = false;
    // The file written in place of the day file `divertedFor_` (both empty
    // when none), the last entry passed over that a notice named, and the
    // notices not yet taken.
    std::string divertedFor_;
    std::string divertedPath_;
    std::string passedOverNamed_;
    // The last file a notice named as one that cannot be archived.
    std::string unarchivedNamed_;
    std::vector<std::string> notices_;
    std::uint64_t currentSize_ = UnknownSize;
    std::optional<std::tm> lastLineDate_;
    std::uint32_t daysToRetain_ = 30;
    std::string folder_;
    bool folderKnown_ = false;
    LogFormat format_ = LogFormat::ConcatenatedJson;
    LogLevel level_ = LogLevel::Information;
    std::uint64_t maximumSize_ = 500 * 1024;
    std::uint64_t maxFolderSize_ = std::uint64_t{1024} * 1024 * 1024;
    // The folder's own files by name, as last listed (for the date
    // listedDate_) plus the files added since (the bytes of this logger's
    // own counted in addedSinceListing_); the removable ones oldest first
    // (modification time, then name); and the bytes of all but the day
    // file written.
    KnownFiles folderFiles_;
    std::set<std::pair<std::int64_t, std::string>> removalOrder_;
    std::uint64_t othersBytes_ = 0;
    bool folderListed_ = false;
    std::string listedDate_;
    std::chrono::steady_clock::time_point listedAt_{};
    // The folder's entry changes since the last taken (null: not watched),
    // and the archives this logger renamed into the folder since, whose
    // arrival the watch reports back.
    std::unique_ptr<FileSystem::IFolderChanges> folderChanges_;
    std::vector<std::string> ownArrivals_;
    // Whether a listing begins a watch: not once the logging has stopped,
    // until Initialize.
    bool watchFolder_ = true;
    // This logger made a file since the bound was last judged.
    bool madeFile_ = false;
    // Watched, the shortest time between two listings that no missed
    // change or new day asks for; without a watch, the longest the folder
    // goes unlisted while this logger's own files since pass a sixteenth of
    // the bound.
    static constexpr std::chrono::seconds ListingPause{1};
    std::uint64_t addedSinceListing_ = 0;
    // This logger's own files since the last listing, and the entries that
    // listing found which the bound does not count (other names, and files
    // found not removable since).
    std::uint64_t filesSinceListing_ = 0;
    std::uint64_t uncounted_ = 0;
    // The next archive number to offer for the date, folder and extension of
    // archiveNumbersFor_ (empty: none known, so the first free is looked
    // for).
    std::string archiveNumbersFor_;
    std::int64_t nextArchiveNumber_ = 1;
    const std::shared_ptr<FileSystem::IFileSystem> fileSystem_;
    const std::shared_ptr<File::IOutFileStream> stream_;
    const SteadyClock steadyClock_;
};

}  // namespace Corvelin::MotionControl::Logging
