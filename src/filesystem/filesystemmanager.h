#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "filesystem/ifilesystem.h"
#include "settings/igetenvvar.h"

namespace Corvelin::MotionControl::FileSystem {

// The file system over std::filesystem, using only the overloads that report
// errors through an error code, so nothing here throws. Holds no changing
// state: one instance is shared by every user.
class FileSystemManager final : public IFileSystem {
public:
    // Finds the home folder of the process's user outside the environment;
    // empty when there is none.
    using HomeLookup = std::function<std::string()>;
    // The operating system's rename that refuses to replace: 0, or the
    // error number.
    using NoReplaceRename = std::function<int(const std::string& oldPath, const std::string& newPath)>;

    // The environment reader finds the user's folder; without one,
    // GetSpecialDirectoryPath reports EnvironmentNotAvailable. The lookup is
    // asked when HOME is unset or empty; tests replace it, and the rename
    // too, to stand for a file system without one.
    explicit FileSystemManager(std::shared_ptr<Settings::IGetEnvVar> environment,
                               HomeLookup homeLookup = &PasswordDatabaseHome,
                               NoReplaceRename noReplaceRename = &SystemRenameNoReplace);

    // The home folder of the process's real user in the password database
    // (getpwuid_r); empty when the user has no entry or the entry no folder.
    static std::string PasswordDatabaseHome();

    // renameat2 with RENAME_NOREPLACE: 0, or the error number (EINVAL,
    // ENOSYS or EOPNOTSUPP where the file system or kernel has no such
    // rename).
    static int SystemRenameNoReplace(const std::string& oldPath, const std::string& newPath);

    void BuildDirectoryPath(std::vector<std::string> components, std::string& path) const override;
    void CreateDirectoryPath(const std::string& path) const override;
    std::string GetDirectorySeperator() const override;
    FileSystemStatus GetFileSize(const std::string& path, std::uint64_t& size, std::string& error) const override;
    FileSystemStatus GetFileState(const std::string& path, FileState& state, std::string& error) const override;
    std::uint64_t GetItemsInDirectoryPath(const std::string& path, KeepName keep,
                                          std::set<std::string>& items) const override;
    std::unique_ptr<IFolderChanges> WatchFolder(const std::string& path, std::string& error) const override;
    FileSystemStatus GetModificationTime(const std::string& path, std::int64_t& nanoseconds,
                                         std::string& error) const override;
    FileSystemStatus GetSpecialDirectoryPath(SpecialDirectory directory, std::string& path,
                                             std::string& error) const override;
    FileSystemStatus IsRegularFile(const std::string& path, bool& regular, std::string& error) const override;
    FileSystemStatus PathExists(const std::string& path, bool& exists, std::string& error) const override;
    FileSystemStatus RemovePath(const std::string& path, std::string& error) const override;
    FileSystemStatus RemoveUnlockedFile(const std::string& path, std::string& error) const override;
    FileSystemStatus RemoveUnlockedFileAsSeen(const std::string& path, const FileState& expected, FileState& found,
                                              std::string& error) const override;
    FileSystemStatus RenamePathNoReplace(const std::string& oldPath, const std::string& newPath,
                                         std::string& error) const override;

private:
    // RemoveUnlockedFile, and with `expected` RemoveUnlockedFileAsSeen.
    FileSystemStatus RemoveUnlocked(const std::string& path, const FileState* expected, FileState& found,
                                    std::string& error) const;

    const std::string userFolderVariable_ = "HOME";
    // An operating-system error number of 0 means success.
    const int successErrorValue_ = 0;
    const std::uint64_t sizeFailureValue_ = std::numeric_limits<std::uint64_t>::max();
    const std::shared_ptr<Settings::IGetEnvVar> environment_;
    const HomeLookup homeLookup_;
    const NoReplaceRename noReplaceRename_;
};

}  // namespace Corvelin::MotionControl::FileSystem
