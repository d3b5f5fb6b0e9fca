#include "filesystem/filesystemmanager.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "filesystem/folderchanges.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::FileSystem {

namespace {

namespace fs = std::filesystem;

// A password entry never needs more; the bound stops a runaway doubling.
constexpr std::size_t MaximumPasswordBuffer = 1 << 20;

// The C library's text for the error, taken with the thread-safe call.
std::string SystemErrorText(const std::error_code& code) {
    char buffer[256] = {};
    // The GNU form returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(code.value(), buffer, sizeof(buffer));
    return text != nullptr ? std::string(text) : code.message();
}

std::string SystemErrorText(int error) { return SystemErrorText(std::error_code(error, std::generic_category())); }

FileState StateOf(const struct stat& status) {
    constexpr std::int64_t NanosecondsPerSecond = 1000000000;
    return FileState{.device = static_cast<std::uint64_t>(status.st_dev),
                     .inode = static_cast<std::uint64_t>(status.st_ino),
                     .size = static_cast<std::uint64_t>(status.st_size),
                     .modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * NanosecondsPerSecond +
                                 static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

}  // namespace

FileSystemManager::FileSystemManager(std::shared_ptr<Settings::IGetEnvVar> environment, HomeLookup homeLookup,
                                     NoReplaceRename noReplaceRename)
    : environment_(std::move(environment)),
      homeLookup_(std::move(homeLookup)),
      noReplaceRename_(std::move(noReplaceRename)) {}

int FileSystemManager::SystemRenameNoReplace(const std::string& oldPath, const std::string& newPath) {
    return ::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

std::string FileSystemManager::PasswordDatabaseHome() {
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < MaximumPasswordBuffer) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr) {
            return std::string();
        }
        return std::string(found->pw_dir);
    }
}

void FileSystemManager::BuildDirectoryPath(std::vector<std::string> components, std::string& path) const {
    const std::string separator = GetDirectorySeperator();
    for (const auto& component : components) {
        if (!path.empty()) {
            path += separator;
        }
        path += component;
    }
}

void FileSystemManager::CreateDirectoryPath(const std::string& path) const {
    std::error_code ignored;
    fs::create_directories(fs::path(path), ignored);
}

std::string FileSystemManager::GetDirectorySeperator() const { return "/"; }

FileSystemStatus FileSystemManager::GetFileSize(const std::string& path, std::uint64_t& size,
                                                std::string& error) const {
    std::error_code code;
    const std::uintmax_t fileSize = fs::file_size(fs::path(path), code);
    if (code.value() != successErrorValue_) {
        size = sizeFailureValue_;
        error = SystemErrorText(code);
        return FileSystemStatus::SystemError;
    }
    size = static_cast<std::uint64_t>(fileSize);
    return FileSystemStatus::Success;
}

std::uint64_t FileSystemManager::GetItemsInDirectoryPath(const std::string& path, KeepName keep,
                                                       std::set<std::string>& items) const {
    // Read as the system gives the names: a folder of tens of thousands of
    // other entries costs no path, string or set entry for each of them.
    DIR* const folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return 0;
    }
    std::uint64_t passedOver = 0;
    // The end, or a folder that stops being listable midway: what was found
    // so far.
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        if (keep(name)) {
            items.emplace(name);
        } else {
            ++passedOver;
        }
    }
    ::closedir(folder);
    return passedOver;
}

std::unique_ptr<IFolderChanges> FileSystemManager::WatchFolder(const std::string& path, std::string& error) const {
    return FolderChanges::Watch(path, error);
}

FileSystemStatus FileSystemManager::GetSpecialDirectoryPath(SpecialDirectory directory, std::string& path,
                                                            std::string& error) const {
    if (directory != SpecialDirectory::UserDocuments) {
        error = "Requested path not recognised/supported";
        return FileSystemStatus::DirectoryNotSupported;
    }
    if (!environment_) {
        error = "Settings subsystem does not provide access to environmental variables";
        return FileSystemStatus::EnvironmentNotAvailable;
    }
    // An empty path would make every folder built on it relative to the
    // working directory, so the password database stands in for HOME, and
    // without it the folder is undetermined.
    std::string home;
    environment_->GetEnvVar(userFolderVariable_, home, "");
    if (home.empty() && homeLookup_) {
        home = homeLookup_();
    }
    if (home.empty()) {
        error = "HOME is not set and the user has no home folder in the password database";
        return FileSystemStatus::DirectoryUndetermined;
    }
    path = std::move(home);
    return FileSystemStatus::Success;
}

FileSystemStatus FileSystemManager::IsRegularFile(const std::string& path, bool& regular,
                                                 std::string& error) const {
    std::error_code code;
    const fs::file_status status = fs::symlink_status(fs::path(path), code);
    // A missing path is an answer (not a file), not a failure.
    if (code.value() != successErrorValue_ && status.type() != fs::file_type::not_found) {
        error = SystemErrorText(code);
        return FileSystemStatus::SystemError;
    }
    regular = status.type() == fs::file_type::regular;
    return FileSystemStatus::Success;
}

FileSystemStatus FileSystemManager::GetModificationTime(const std::string& path, std::int64_t& nanoseconds,
                                                        std::string& error) const {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        error = SystemErrorText(errno);
        return FileSystemStatus::SystemError;
    }
    constexpr std::int64_t NanosecondsPerSecond = 1000000000;
    nanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_sec) * NanosecondsPerSecond +
                  static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return FileSystemStatus::Success;
}

FileSystemStatus FileSystemManager::PathExists(const std::string& path, bool& exists, std::string& error) const {
    std::error_code code;
    const bool found = fs::exists(fs::path(path), code);
    if (code.value() != successErrorValue_) {
        error = SystemErrorText(code);
        return FileSystemStatus::SystemError;
    }
    exists = found;
    return FileSystemStatus::Success;
}

FileSystemStatus FileSystemManager::RemovePath(const std::string& path, std::string& error) const {
    std::error_code code;
    fs::remove(fs::path(path), code);
    if (code.value() != successErrorValue_) {
        error = SystemErrorText(code);
        return FileSystemStatus::SystemError;
    }
    return FileSystemStatus::Success;
}

FileSystemStatus FileSystemManager::GetFileState(const std::string& path, FileState& state, std::string& error) const {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        error = SystemErrorText(errno);
        return FileSystemStatus::SystemError;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return FileSystemStatus::SystemError;
    }
    state = StateOf(status);
    return FileSystemStatus::Success;
}

FileSystemStatus FileSystemManager::RemoveUnlockedFile(const std::string& path, std::string& error) const {
    FileState unused;
    return RemoveUnlocked(path, nullptr, unused, error);
}

FileSystemStatus FileSystemManager::RemoveUnlockedFileAsSeen(const std::string& path, const FileState& expected,
                                                             FileState& found, std::string& error) const {
    return RemoveUnlocked(path, &expected, found, error);
}

FileSystemStatus FileSystemManager::RemoveUnlocked(const std::string& path, const FileState* expected, FileState& found,
                                                   std::string& error) const {
    // Not following a link, and not waiting on a FIFO: only a regular file
    // is ever taken.
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            return FileSystemStatus::Success;
        }
        error = SystemErrorText(errno);
        return FileSystemStatus::SystemError;
    }
    FileSystemStatus result = FileSystemStatus::Success;
    struct stat inHand {};
    struct stat named {};
    if (::fstat(descriptor, &inHand) != 0) {
        error = SystemErrorText(errno);
        result = FileSystemStatus::SystemError;
    } else if (!S_ISREG(inHand.st_mode)) {
        error = "not a regular file";
        result = FileSystemStatus::SystemError;
    } else if (inHand.st_uid != ::geteuid()) {
        // Another user's, in a folder both may write: whatever its name, not
        // this process's to take.
        error = "the file belongs to another user";
        result = FileSystemStatus::SystemError;
    } else if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            result = FileSystemStatus::InUse;
        } else {
            error = SystemErrorText(errno);
            result = FileSystemStatus::SystemError;
        }
    } else if (::lstat(path.c_str(), &named) != 0) {
        // Removed by another since it was opened: nothing left to remove.
        if (errno != ENOENT) {
            error = SystemErrorText(errno);
            result = FileSystemStatus::SystemError;
        }
    } else if (named.st_dev != inHand.st_dev || named.st_ino != inHand.st_ino) {
        // Renamed away since it was opened, and the name taken again: what
        // it names now was never locked here.
        result = FileSystemStatus::InUse;
    } else if (expected != nullptr && StateOf(named) != *expected) {
        // Held alone, so nobody writes it now: another file took the name
        // since it was seen, or lines were written into it since.
        found = StateOf(named);
        result = FileSystemStatus::Changed;
    } else if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = SystemErrorText(errno);
        result = FileSystemStatus::SystemError;
    }
    // Closing lets the lock go.
    ::close(descriptor);
    return result;
}

FileSystemStatus FileSystemManager::RenamePathNoReplace(const std::string& oldPath, const std::string& newPath,
                                                       std::string& error) const {
    const int failure = noReplaceRename_(oldPath, newPath);
    if (failure == 0) {
        return FileSystemStatus::Success;
    }
    if (failure == EEXIST) {
        error = SystemErrorText(failure);
        return FileSystemStatus::AlreadyExists;
    }
    // EOPNOTSUPP is ENOTSUP too.
    if (failure != EINVAL && failure != ENOSYS && failure != EOPNOTSUPP) {
        error = SystemErrorText(failure);
        return FileSystemStatus::SystemError;
    }
    // No such rename here: a link, which never replaces either, then the old
    // name removed. Only by the one process that linked the file, and only
    // while the old name still names it: two processes renaming the same
    // file at once would otherwise each keep a name for it, and the second
    // removal of the old name could take a new file created under it
    // meanwhile. A third name means another process is at it too: both give
    // way, and the file keeps its old name for a later try.
    if (::link(oldPath.c_str(), newPath.c_str()) != 0) {
        const int linkFailure = errno;
        error = SystemErrorText(linkFailure);
        return linkFailure == EEXIST ? FileSystemStatus::AlreadyExists : FileSystemStatus::SystemError;
    }
    struct stat linked {};
    struct stat named {};
    if (::lstat(newPath.c_str(), &linked) == 0 && linked.st_nlink == 2 && ::lstat(oldPath.c_str(), &named) == 0 &&
        named.st_dev == linked.st_dev && named.st_ino == linked.st_ino && ::unlink(oldPath.c_str()) == 0) {
        return FileSystemStatus::Success;
    }
    error = Utilities::EscapedAndQuoted(oldPath) + " was being renamed or moved by someone else as well";
    if (::unlink(newPath.c_str()) != 0) {
        error += "; the new name could not be removed again (" + SystemErrorText(errno) + ")";
    }
    return FileSystemStatus::SystemError;
}

}  // namespace Corvelin::MotionControl::FileSystem
