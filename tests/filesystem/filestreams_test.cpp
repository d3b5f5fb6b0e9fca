/*
 * Checks the output and input file streams on real files in a temporary folder. Output goes
 * through OutFileStream and is read back with the standard library, and input is prepared with the
 * standard library and read through InFileStream, so neither class is tested against itself. Both
 * objects can be opened again after a close or a failed open, and a closed one ignores writes or
 * reads nothing.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "filesystem/infilestream.h"
#include "filesystem/outfilestream.h"
#include "support/testenvironment.h"

namespace Corvelin::MotionControl::File {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, so an expected text that is not empty also proves that the file exists.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileStreamTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

    Testing::TemporaryHome folder_;
};

// The second opening must neither truncate the file nor start again at its beginning, or "first"
// would be lost.
TEST_F(FileStreamTest, OutFileStreamAppendsAcrossOpenings) {
    OutFileStream stream;
    for (const std::string text : {"first\n", "second\n"}) {
        stream.Open(PathOf("day.json"));
        ASSERT_TRUE(stream.IsOpen());
        stream.Write(text);
        stream.Close();
        EXPECT_FALSE(stream.IsOpen());
    }
    EXPECT_EQ(ReadWholeFile(PathOf("day.json")), "first\nsecond\n");
}

TEST_F(FileStreamTest, OutFileStreamWritesUpToTheFirstNul) {
    OutFileStream stream;
    stream.Open(PathOf("day.log"));
    // The length is given because a string built from the bare literal would already end at the
    // NUL: 6 + 1 + 5 = 12 characters. The stream then writes the first 6.
    stream.Write(std::string("before\0after", 12));
    // Bytes above 0x7F and the carriage return must arrive unchanged, and the earlier NUL must not
    // stop later writes.
    stream.Write("\xC3\xA9\r\n");
    stream.Close();
    EXPECT_EQ(ReadWholeFile(PathOf("day.log")), "before\xC3\xA9\r\n");
}

TEST_F(FileStreamTest, OutFileStreamIgnoresWritesWhileClosed) {
    OutFileStream stream;
    stream.Write("lost");  // never opened
    // Open creates a missing file but not a missing folder, so this one fails and leaves the
    // stream closed.
    stream.Open(PathOf("missing-folder/day.log"));
    EXPECT_FALSE(stream.IsOpen());
    stream.Write("lost");
    EXPECT_FALSE(fs::exists(PathOf("missing-folder")));

    // A failed open does not spoil the next one.
    stream.Open(PathOf("day.log"));
    ASSERT_TRUE(stream.IsOpen());
    stream.Write("kept");
    stream.Close();
    stream.Write("lost");
    EXPECT_EQ(ReadWholeFile(PathOf("day.log")), "kept");
}

TEST_F(FileStreamTest, OpeningAnotherFileClosesTheFirst) {
    OutFileStream stream;
    stream.Open(PathOf("a.log"));
    stream.Write("a");
    // No Close comes before this. Open has to finish the first file itself, or the "b" could end
    // up there or the "a" be lost.
    stream.Open(PathOf("b.log"));
    ASSERT_TRUE(stream.IsOpen());
    stream.Write("b");
    stream.Close();
    EXPECT_EQ(ReadWholeFile(PathOf("a.log")), "a");
    EXPECT_EQ(ReadWholeFile(PathOf("b.log")), "b");
}

TEST_F(FileStreamTest, DestructorWritesPendingOutput) {
    {
        OutFileStream stream;
        stream.Open(PathOf("day.log"));
        stream.Write("pending");
    }
    EXPECT_EQ(ReadWholeFile(PathOf("day.log")), "pending");
}

// Whether a name still names the file in hand, as a process sharing a log
// folder asks after another may have renamed or removed it.
TEST_F(FileStreamTest, OutFileStreamTellsWhetherANameStillNamesItsFile) {
    // The answer depends on which file a name leads to, not on the name given to Open. Each step
    // below changes the folder while the same file stays open.
    OutFileStream stream;
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("day.log")));
    stream.Open(PathOf("day.log"));
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_TRUE(stream.IsOpenFileAt(PathOf("day.log")));
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("missing.log")));
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("missing-folder/day.log")));

    fs::rename(PathOf("day.log"), PathOf("day_1.log"));
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("day.log")));
    EXPECT_TRUE(stream.IsOpenFileAt(PathOf("day_1.log")));

    // A new file under the old name, and a link to the file in hand: neither
    // is it.
    std::ofstream(PathOf("day.log")) << "";
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("day.log")));
    // The link leads to the open file but is an entry of its own, so the check must look at the
    // link and not follow it. A hard link, in contrast, is an equal name for the same file.
    fs::create_symlink(PathOf("day_1.log"), PathOf("link.log"));
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("link.log")));

    // A second name, then the file removed under every name.
    fs::create_hard_link(PathOf("day_1.log"), PathOf("day_2.log"));
    EXPECT_TRUE(stream.IsOpenFileAt(PathOf("day_2.log")));
    fs::remove(PathOf("day_1.log"));
    fs::remove(PathOf("day_2.log"));
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("day_2.log")));

    // A day.log does exist at this point, but with nothing open there is no file it could match.
    stream.Close();
    EXPECT_FALSE(stream.IsOpenFileAt(PathOf("day.log")));
}

TEST_F(FileStreamTest, InFileStreamReadsLinesEachEndedByALineFeed) {
    struct Case {
        std::string content;
        std::string expected;
    };
    // A last line without a line feed gains one, a carriage return stays part of its line, an
    // empty line is kept, and an empty file gives no line at all.
    const std::vector<Case> cases{
        {"a\nb", "a\nb\n"},
        {"a\nb\n", "a\nb\n"},
        {"a\r\n\nb", "a\r\n\nb\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The temporary stream ends with this statement, so the content is on disk before the Open
        // below. It also truncates what the case before left.
        std::ofstream(PathOf("calibration.dat"), std::ios::binary) << c.content;
        InFileStream stream;
        stream.Open(PathOf("calibration.dat"));
        ASSERT_TRUE(stream.IsOpen());
        // The prefix shows that Read appends to the caller's text instead of replacing it.
        std::string text = "kept:";
        stream.Read(text);
        EXPECT_EQ(text, "kept:" + c.expected) << "content '" << c.content << "'";
        stream.Read(text);
        EXPECT_EQ(text, "kept:" + c.expected) << "a second Read adds nothing";
    }
}

TEST_F(FileStreamTest, InFileStreamReadsNothingWhenNotOpen) {
    InFileStream stream;
    std::string text;
    stream.Read(text);
    stream.Open(PathOf("missing.dat"));
    EXPECT_FALSE(stream.IsOpen());
    stream.Read(text);
    EXPECT_EQ(text, "");

    std::ofstream(PathOf("present.dat")) << "line\n";
    stream.Open(PathOf("present.dat"));
    stream.Close();
    stream.Read(text);
    EXPECT_EQ(text, "");
    // Opening again starts from the beginning of the file, with no trace of the failed open or the
    // early Close.
    stream.Open(PathOf("present.dat"));
    stream.Read(text);
    EXPECT_EQ(text, "line\n");
}

TEST_F(FileStreamTest, InFileStreamReportsWhatCouldNotBeOpenedOrRead) {
    InFileStream stream;
    std::string text;
    stream.Open(PathOf("missing.dat"));
    // Read after a failed Open returns false, and the stored reason is still the one from Open.
    EXPECT_FALSE(stream.Read(text));
    EXPECT_EQ(stream.GetLastFileError(), "No such file or directory");

    // A folder opens as a file but reads as an error.
    std::filesystem::create_directory(PathOf("folder.dat"));
    stream.Open(PathOf("folder.dat"));
    EXPECT_FALSE(stream.Read(text));
    EXPECT_EQ(stream.GetLastFileError(), "Is a directory");
    EXPECT_EQ(text, "");

    std::ofstream(PathOf("present.dat")) << "line\n";
    stream.Open(PathOf("present.dat"));
    // A successful Open clears the error that the folder left behind.
    EXPECT_EQ(stream.GetLastFileError(), "");
    EXPECT_TRUE(stream.Read(text));
    EXPECT_EQ(text, "line\n");
}

}  // namespace
}  // namespace Corvelin::MotionControl::File
