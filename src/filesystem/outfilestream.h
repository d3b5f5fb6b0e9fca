#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "filesystem/ioutfilestream.h"

namespace Corvelin::MotionControl::File {

// Appends text to one regular file at a time; every write lands at the
// file's end and goes to the operating system at once, each text in whole
// system calls (no buffer that a later flush could cut short where nobody
// sees it, nor one that flushes part of a line). Used by one owner at a
// time.
class OutFileStream final : public IOutFileStream {
public:
    OutFileStream() = default;
    ~OutFileStream() override;
    OutFileStream(const OutFileStream&) = delete;
    OutFileStream& operator=(const OutFileStream&) = delete;

    // OpenRegularFile, appending or creating, without the report.
    void Open(const std::string& path) override;
    // Creates a missing file with mode 0666 less the umask.
    OpenRegularFileStatus OpenRegularFile(const std::string& path, OpenRegularFileMode mode, std::uint64_t& size,
                                          std::string& error) override;
    void Close() override;
    bool IsOpen() const override;
    // AppendWhole without the report.
    void Write(const std::string& text) override;
    bool AppendWhole(const std::string& text, std::string& error) override;
    bool IsOpenFileAt(const std::string& path) const override;
    bool Lock(FileLockMode mode) override;
    void Unlock() override;

private:
    int descriptor_ = -1;
    // The open file's identity, to match its name against.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    // The file's last byte is not a line feed: the next text starts with one.
    bool startOnNewLine_ = false;
};

}  // namespace Corvelin::MotionControl::File
