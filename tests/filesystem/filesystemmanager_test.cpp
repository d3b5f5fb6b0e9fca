/*
 * Checks a FileSystemManager on real files in a temporary folder, while the environment and the
 * password database are replaced by values that a test sets. Operations report through a status,
 * with an error text in the shared error_ member, and much of the checking is about what a failure
 * leaves untouched: the output path, a file in use, an existing name. The removal tests hold locks
 * through OutFileStream, and the rename tests swap in a rename function that fails, so that the
 * fallback runs too. Folder creation and listing report no failure, so their tests look at the
 * disk or at the resulting set.
 */
#include "filesystem/filesystemmanager.h"

#include <gmock/gmock.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include "filesystem/outfilestream.h"
#include "settings/settingsmanager.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl::FileSystem {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An environment whose variables the test chooses.
class FakeEnvironment : public Settings::IGetEnvVar {
public:
    // The default is used only for a name that is absent. A variable set to an empty string comes
    // back empty, which lets the tests tell an unset HOME from an empty one.
    void GetEnvVar(const std::string& name, std::string& value, const std::string& defaultValue) const override {
        const auto found = variables.find(name);
        value = found != variables.end() ? found->second : defaultValue;
    }
    std::map<std::string, std::string> variables;
};

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class FileSystemManagerTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

    Testing::TemporaryHome folder_;
    std::shared_ptr<FakeEnvironment> environment_ = std::make_shared<FakeEnvironment>();
    // What the password database says; empty for a user without an entry.
    std::string passwordHome_;
    // The function reads passwordHome_ at the time of the call, so a test can change the member
    // after the manager has been built.
    FileSystemManager fileSystem_{environment_, [this] { return passwordHome_; }};
    std::string error_;
};

TEST_F(FileSystemManagerTest, BuildDirectoryPathPutsSeparatorsOnlyBetweenParts) {
    struct Case {
        std::string start;
        std::vector<std::string> components;
        std::string expected;
    };
    // A separator goes in front of each component unless the path is still empty. A start that
    // already ends in a slash gets another, so "/" and "Logs" give "//Logs", and without
    // components the start stays as it is.
    const std::vector<Case> cases{
        {"/home/user", {"Corvelin", "QV", "Logs"}, "/home/user/Corvelin/QV/Logs"},
        {"", {"Corvelin", "QV", "Logs"}, "Corvelin/QV/Logs"},
        {"/", {"Logs"}, "//Logs"},
        {"a", {}, "a"},
    };
    for (const auto& c : cases) {
        std::string path = c.start;
        fileSystem_.BuildDirectoryPath(c.components, path);
        EXPECT_EQ(path, c.expected) << "starting from '" << c.start << "'";
    }
    EXPECT_EQ(fileSystem_.GetDirectorySeperator(), "/");
}

TEST_F(FileSystemManagerTest, UserFolderComesFromHomeElseFromThePasswordDatabase) {
    environment_->variables["HOME"] = "/home/user";
    // Both sources have an answer here, and HOME wins.
    passwordHome_ = "/home/from-passwd";
    std::string path = "previous";
    EXPECT_EQ(fileSystem_.GetSpecialDirectoryPath(SpecialDirectory::UserDocuments, path, error_),
              FileSystemStatus::Success);
    EXPECT_EQ(path, "/home/user");

    // An empty HOME must count as no HOME. Both passes therefore expect the same results, first
    // with a home in the password database and then without one.
    for (const bool unset : {true, false}) {
        SCOPED_TRACE(unset ? "HOME unset" : "HOME empty");
        environment_->variables.clear();
        if (!unset) {
            environment_->variables["HOME"] = "";
        }
        passwordHome_ = "/home/from-passwd";
        EXPECT_EQ(fileSystem_.GetSpecialDirectoryPath(SpecialDirectory::UserDocuments, path, error_),
                  FileSystemStatus::Success);
        EXPECT_EQ(path, "/home/from-passwd");

        // Never the empty path, which would make folders relative to the
        // working directory.
        passwordHome_.clear();
        path = "previous";
        EXPECT_EQ(fileSystem_.GetSpecialDirectoryPath(SpecialDirectory::UserDocuments, path, error_),
                  FileSystemStatus::DirectoryUndetermined);
        EXPECT_EQ(path, "previous");
        EXPECT_EQ(error_, "HOME is not set and the user has no home folder in the password database");
    }
}

// Uses the real sources in place of the fixture's fakes: the settings service reads the process
// environment, where HOME is the temporary folder, and the one-argument constructor brings the
// system's password lookup.
TEST_F(FileSystemManagerTest, UserFolderThroughTheSettingsServiceAndThePasswordDatabase) {
    FileSystemManager fileSystem(std::make_shared<Settings::SettingsManager>());
    std::string path;
    ASSERT_EQ(fileSystem.GetSpecialDirectoryPath(SpecialDirectory::UserDocuments, path, error_),
              FileSystemStatus::Success);
    EXPECT_EQ(path, folder_.Path().string());

    const std::string home = path;
    unsetenv("HOME");
    path = "previous";
    const FileSystemStatus status = fileSystem.GetSpecialDirectoryPath(SpecialDirectory::UserDocuments, path, error_);
    // HOME is put back before any expectation runs, so the process environment is whole again
    // whatever the checks below find.
    setenv("HOME", home.c_str(), 1);
    const passwd* entry = getpwuid(getuid());
    // The outcome depends on the machine: a user id without an entry, as containers often have,
    // must give the undetermined status and leave the path alone.
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') {
        EXPECT_EQ(status, FileSystemStatus::Success);
        EXPECT_EQ(path, entry->pw_dir);
    } else {
        EXPECT_EQ(status, FileSystemStatus::DirectoryUndetermined);
        EXPECT_EQ(path, "previous");
    }
}

TEST_F(FileSystemManagerTest, SpecialDirectoryFailuresLeaveThePath) {
    std::string path = "unchanged";
    // The cast makes a value other than the supported folder, to reach the branch for unknown
    // requests.
    EXPECT_EQ(fileSystem_.GetSpecialDirectoryPath(static_cast<SpecialDirectory>(1), path, error_),
              FileSystemStatus::DirectoryNotSupported);
    EXPECT_EQ(error_, "Requested path not recognised/supported");

    // Without an environment service the call fails with its own status instead of turning to the
    // password database.
    FileSystemManager withoutEnvironment(nullptr);
    EXPECT_EQ(withoutEnvironment.GetSpecialDirectoryPath(SpecialDirectory::UserDocuments, path, error_),
              FileSystemStatus::EnvironmentNotAvailable);
    EXPECT_EQ(error_, "Settings subsystem does not provide access to environmental variables");
    EXPECT_EQ(path, "unchanged");
}

TEST_F(FileSystemManagerTest, GetFileSizeReportsSizeOrAllOnes) {
    WriteFile(PathOf("data.json"), std::string(1000, 'x'));
    std::uint64_t size = 0;
    EXPECT_EQ(fileSystem_.GetFileSize(PathOf("data.json"), size, error_), FileSystemStatus::Success);
    EXPECT_EQ(size, 1000u);

    EXPECT_EQ(fileSystem_.GetFileSize(PathOf("missing.json"), size, error_), FileSystemStatus::SystemError);
    // Unlike the path in the tests above, the size is overwritten on failure: the 1000 from the
    // first call becomes the highest 64-bit value. Callers must look at the status before they use
    // it.
    EXPECT_EQ(size, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(error_, "No such file or directory");
}

TEST_F(FileSystemManagerTest, PathExistsSeparatesMissingFromFailure) {
    WriteFile(PathOf("present"), "");
    bool exists = false;
    EXPECT_EQ(fileSystem_.PathExists(PathOf("present"), exists, error_), FileSystemStatus::Success);
    EXPECT_TRUE(exists);
    // A missing path is a valid answer, so the status is Success, the flag is false and there is
    // no error text.
    EXPECT_EQ(fileSystem_.PathExists(PathOf("missing"), exists, error_), FileSystemStatus::Success);
    EXPECT_FALSE(exists);
    EXPECT_EQ(error_, "");

    // A name longer than any file system allows: the question itself fails.
    exists = true;
    EXPECT_EQ(fileSystem_.PathExists(PathOf(std::string(300, 'n')), exists, error_), FileSystemStatus::SystemError);
    EXPECT_TRUE(exists);
    EXPECT_EQ(error_, "File name too long");
}

TEST_F(FileSystemManagerTest, RemovePathRemovesFilesAndEmptyFoldersOnly) {
    // Nothing to remove counts as done, so callers need no existence check beforehand.
    EXPECT_EQ(fileSystem_.RemovePath(PathOf("missing"), error_), FileSystemStatus::Success);

    fs::create_directories(PathOf("full"));
    WriteFile(PathOf("full/file"), "x");
    // Removal is not recursive. The folder goes only after its file has been removed, as the calls
    // below do.
    EXPECT_EQ(fileSystem_.RemovePath(PathOf("full"), error_), FileSystemStatus::SystemError);
    EXPECT_EQ(error_, "Directory not empty");
    EXPECT_TRUE(fs::exists(PathOf("full/file")));

    EXPECT_EQ(fileSystem_.RemovePath(PathOf("full/file"), error_), FileSystemStatus::Success);
    EXPECT_FALSE(fs::exists(PathOf("full/file")));
    EXPECT_EQ(fileSystem_.RemovePath(PathOf("full"), error_), FileSystemStatus::Success);
    EXPECT_FALSE(fs::exists(PathOf("full")));
}

// A file that a stream holds locked, shared or alone, is left as it is; one
// merely open, or let go, is removed. Only a regular file is ever removed,
// and a link is not followed.
TEST_F(FileSystemManagerTest, RemoveUnlockedFileLeavesAFileAWriterHolds) {
    EXPECT_EQ(fileSystem_.RemoveUnlockedFile(PathOf("missing"), error_), FileSystemStatus::Success);

    File::OutFileStream writer;
    // Stays open without a lock during the loop, so the InUse result there comes from the writer's
    // lock alone and not from the file being open.
    File::OutFileStream peer;
    writer.Open(PathOf("day.log"));
    peer.Open(PathOf("day.log"));
    for (const auto mode : {File::FileLockMode::Shared, File::FileLockMode::Exclusive}) {
        ASSERT_TRUE(writer.Lock(mode));
        // Holder and remover are in the same process here. The lock therefore has to belong to the
        // opened file, since a lock owned by the process would not stand in the way of its own
        // removal.
        EXPECT_EQ(fileSystem_.RemoveUnlockedFile(PathOf("day.log"), error_), FileSystemStatus::InUse);
        EXPECT_TRUE(writer.IsOpenFileAt(PathOf("day.log")));
        writer.Unlock();
    }
    // Writers share the file; the lock goes with the stream's close.
    ASSERT_TRUE(writer.Lock(File::FileLockMode::Shared));
    EXPECT_TRUE(peer.Lock(File::FileLockMode::Shared));
    peer.Close();
    writer.Close();
    // Opened again but not locked: an open stream alone does not prevent the removal. Afterwards
    // the stream still has its file, but the name no longer leads to it.
    writer.Open(PathOf("day.log"));
    EXPECT_EQ(fileSystem_.RemoveUnlockedFile(PathOf("day.log"), error_), FileSystemStatus::Success);
    EXPECT_FALSE(fs::exists(PathOf("day.log")));
    EXPECT_FALSE(writer.IsOpenFileAt(PathOf("day.log")));

    WriteFile(PathOf("target.log"), "x");
    fs::create_symlink(PathOf("target.log"), PathOf("link.log"));
    fs::create_directories(PathOf("folder.log"));
    for (const char* name : {"link.log", "folder.log"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileSystem_.RemoveUnlockedFile(PathOf(name), error_), FileSystemStatus::SystemError);
        // Looks at the entry itself. A plain exists would follow the link and report on its
        // target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(PathOf(name))));
    }
    EXPECT_TRUE(fs::exists(PathOf("target.log")));
}

// Another user's file in a folder both may write: the folder bound and
// retention, which remove through this, leave it whatever its name.
TEST_F(FileSystemManagerTest, RemoveUnlockedFileLeavesAnotherUsersFile) {
    // Giving a file to another user needs root. Root could also delete that file, so the refusal
    // below must come from a comparison of owners and not from missing permission.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make another user's file";
    }
    WriteFile(PathOf("2020-01-01.json"), "x");
    ASSERT_EQ(::chown(PathOf("2020-01-01.json").c_str(), 65534, 65534), 0);
    EXPECT_EQ(fileSystem_.RemoveUnlockedFile(PathOf("2020-01-01.json"), error_), FileSystemStatus::SystemError);
    EXPECT_EQ(error_, "the file belongs to another user");
    EXPECT_TRUE(fs::exists(PathOf("2020-01-01.json")));
}

// With the atomic rename, and through the link that stands in for it where
// the file system has none: a free name is taken, and no entry is ever
// replaced, whatever its kind.
TEST_F(FileSystemManagerTest, RenamePathNoReplaceTakesOnlyAFreeName) {
    // Stands in for a file system that lacks the atomic rename. The function returns an errno
    // value, and EINVAL here, like ENOSYS in the next test, sends the manager on to the link.
    const FileSystemManager::NoReplaceRename refused = [](const std::string&, const std::string&) { return EINVAL; };
    // Both ways must keep the same promises, so the body has no expectation that depends on the
    // way taken. Each pass has a folder of its own, so nothing left by the first can affect the
    // second.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "link and unlink" : "atomic rename");
        const FileSystemManager fileSystem(environment_, [] { return std::string(); },
                                           linked ? refused : &FileSystemManager::SystemRenameNoReplace);
        const fs::path folder = PathOf(linked ? "linked" : "renamed");
        fs::create_directories(folder / "sub");
        const auto path = [&](const char* name) { return (folder / name).string(); };
        const auto content = [&](const char* name) {
            std::ifstream in(folder / name, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        WriteFile(path("day.json"), "day");
        WriteFile(path("taken.json"), "taken");
        // Points at nothing, so a check that follows links would call the name free. It is still
        // an entry and must not be replaced.
        fs::create_symlink(folder / "nowhere", path("dangling.json"));

        for (const char* taken : {"taken.json", "dangling.json", "sub"}) {
            SCOPED_TRACE(taken);
            EXPECT_EQ(fileSystem.RenamePathNoReplace(path("day.json"), path(taken), error_),
                      FileSystemStatus::AlreadyExists);
            EXPECT_EQ(error_, "File exists");
        }
        // After three refusals the source and the entries in its way must be as they were: same
        // contents, same link target, folder still empty.
        EXPECT_EQ(content("day.json"), "day");
        EXPECT_EQ(content("taken.json"), "taken");
        EXPECT_EQ(fs::read_symlink(path("dangling.json")), folder / "nowhere");
        EXPECT_TRUE(fs::is_empty(folder / "sub"));

        EXPECT_EQ(fileSystem.RenamePathNoReplace(path("day.json"), path("day_1.json"), error_),
                  FileSystemStatus::Success);
        EXPECT_FALSE(fs::exists(path("day.json")));
        EXPECT_EQ(content("day_1.json"), "day");
        // The fallback gives the file its new name before it takes the old one away. A count of 1
        // shows that no second name is left over.
        EXPECT_EQ(fs::hard_link_count(path("day_1.json")), 1u);

        EXPECT_EQ(fileSystem.RenamePathNoReplace(path("missing"), path("elsewhere"), error_),
                  FileSystemStatus::SystemError);
        EXPECT_EQ(error_, "No such file or directory");
        // Checked without following links, so that even a broken link left under the new name
        // would be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path("elsewhere"))));
    }
}

// Through the link, a file that has a second name already is being renamed
// by another process as well: this one gives way and leaves it as it was.
TEST_F(FileSystemManagerTest, RenamePathNoReplaceThroughALinkGivesWayToAnotherRenamingTheFile) {
    const FileSystemManager fileSystem(environment_, [] { return std::string(); },
                                       [](const std::string&, const std::string&) { return ENOSYS; });
    WriteFile(PathOf("day.json"), "day");
    // Puts the file in the state another process leaves between its link and its unlink: two
    // names, day.json and day_1.json.
    fs::create_hard_link(PathOf("day.json"), PathOf("day_1.json"));
    EXPECT_EQ(fileSystem.RenamePathNoReplace(PathOf("day.json"), PathOf("day_2.json"), error_),
              FileSystemStatus::SystemError);
    EXPECT_EQ(error_, "\"" + PathOf("day.json") + "\" was being renamed or moved by someone else as well");
    // Still the two names from the setup. The attempt neither removed one nor left day_2.json
    // behind.
    EXPECT_EQ(fs::hard_link_count(PathOf("day.json")), 2u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("day_2.json"))));
}

// Every entry (files, folders, links; never "." or "..") is either kept by
// name or counted as passed over.
TEST_F(FileSystemManagerTest, ListsTheEntriesKeptByNameCountsTheOthersAndKeepsEarlierItems) {
    const fs::path folder = PathOf("Logs");
    fs::create_directories(folder / "sub");
    WriteFile(folder / "2024-05-01.json", "");
    WriteFile(folder / "notes.txt", "");
    WriteFile(folder / "notes-2.txt", "");
    fs::create_symlink(folder / "nowhere", folder / "dangling");

    std::set<std::string> items{"earlier"};
    const auto notNotes = [](std::string_view name) { return !name.starts_with("notes"); };
    // The result is the number of entries the filter turned down, here notes.txt and notes-2.txt.
    // "earlier" was in the set beforehand and stays, because kept names are added to what is
    // there.
    EXPECT_EQ(fileSystem_.GetItemsInDirectoryPath(folder.string(), notNotes, items), 2u);
    EXPECT_THAT(items, ElementsAre("2024-05-01.json", "dangling", "earlier", "sub"));

    items.clear();
    EXPECT_EQ(fileSystem_.GetItemsInDirectoryPath(folder.string(), [](std::string_view) { return true; }, items), 0u);
    // The set sorts by byte, so "notes-2.txt" comes before "notes.txt", as "-" is lower than ".".
    // Five names and a count of 0 also show that "." and ".." are neither kept nor counted.
    EXPECT_THAT(items, ElementsAre("2024-05-01.json", "dangling", "notes-2.txt", "notes.txt", "sub"));
}

TEST_F(FileSystemManagerTest, FolderThatCannotBeListedAddsNothing) {
    WriteFile(PathOf("plain"), "");
    std::set<std::string> items;
    const auto all = [](std::string_view) { return true; };
    // A missing folder, a plain file and an empty path give 0, as does a folder whose entries are
    // all kept. The count alone does not tell a caller that listing failed.
    EXPECT_EQ(fileSystem_.GetItemsInDirectoryPath(PathOf("missing"), all, items), 0u);
    EXPECT_EQ(fileSystem_.GetItemsInDirectoryPath(PathOf("plain"), all, items), 0u);
    EXPECT_EQ(fileSystem_.GetItemsInDirectoryPath("", all, items), 0u);
    EXPECT_THAT(items, IsEmpty());
}

TEST_F(FileSystemManagerTest, CreateDirectoryPathMakesParentsAndSwallowsFailure) {
    // The call gives no result to check, so the test asks the disk. A caller that depends on the
    // folder has to do the same.
    fileSystem_.CreateDirectoryPath(PathOf("Corvelin/QV/Logs"));
    EXPECT_TRUE(fs::is_directory(PathOf("Corvelin/QV/Logs")));
    fileSystem_.CreateDirectoryPath(PathOf("Corvelin/QV/Logs"));  // already there

    WriteFile(PathOf("plain"), "");
    // A folder cannot be made below a plain file, and an empty path names nothing. Both calls must
    // return quietly, without an exception.
    fileSystem_.CreateDirectoryPath(PathOf("plain/below"));
    fileSystem_.CreateDirectoryPath("");
    EXPECT_FALSE(fs::exists(PathOf("plain/below")));
}

}  // namespace
}  // namespace Corvelin::MotionControl::FileSystem
