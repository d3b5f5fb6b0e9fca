#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::FileSystem {

// The outcome of a file-system operation; the error text that goes with it
// says more.
enum class FileSystemStatus : int {
    Success = 0,
    // The operating system reported an error; the text is its message.
    SystemError = 1,
    // No environment reader was given, so HOME cannot be read.
    EnvironmentNotAvailable = 2,
    // The folder kind is not one this system knows.
    DirectoryNotSupported = 3,
    // The folder cannot be found: HOME is unset or empty and the password
    // database has no home folder for the process's user.
    DirectoryUndetermined = 4,
    // The name asked for is taken already, by an entry of any kind (a
    // dangling symbolic link too); nothing was changed.
    AlreadyExists = 5,
    // A process of this library holds the file locked (it is writing it,
    // renaming it or removing it); nothing was changed.
    InUse = 6,
    // The file at the name is not the one expected: another took the name
    // since, or it was written since; nothing was changed.
    Changed = 7,
};

// What a file is at a moment: which file (device and inode) and its data
// as it stood (size, and the last change of its data in nanoseconds since
// 1970 UTC). Two states are equal only for the same file, unchanged.
struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;

    bool operator==(const FileState&) const = default;
};

// Folder kinds that GetSpecialDirectoryPath can find.
enum class SpecialDirectory : std::uint32_t {
    // The user's folder (HOME, else the password database's home folder).
    UserDocuments = 0,
};

}  // namespace Corvelin::MotionControl::FileSystem
