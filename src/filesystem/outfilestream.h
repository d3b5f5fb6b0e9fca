#pragma once

#include <string>

#include "filesystem/ioutfilestream.h"

namespace Corvelin::MotionControl::File {

// Appends text to one file at a time; every write lands at the file's end
// and goes to the operating system at once (no buffer that a later flush
// could cut short where nobody sees it). Used by one owner at a time.
class OutFileStream final : public IOutFileStream {
public:
    OutFileStream() = default;
    ~OutFileStream() override;
    OutFileStream(const OutFileStream&) = delete;
    OutFileStream& operator=(const OutFileStream&) = delete;

    // Opens for appending, creating a missing file (mode 0666 less the
    // umask). A file that is still open is closed first.
    void Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override;
    // AppendWhole without the report.
    void Write(const std::string& text) override;
    bool AppendWhole(const std::string& text, std::string& error) override;

private:
    int descriptor_ = -1;
};

}  // namespace Corvelin::MotionControl::File
