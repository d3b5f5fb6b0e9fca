#pragma once

#include <fstream>
#include <string>

#include "filesystem/iinfilestream.h"

namespace Corvelin::MotionControl::File {

// Reads one text file at a time, line by line. Used by one owner at a time.
class InFileStream final : public IInFileStream {
public:
    InFileStream() = default;
    ~InFileStream() override;
    InFileStream(const InFileStream&) = delete;
    InFileStream& operator=(const InFileStream&) = delete;

    // Opens in binary mode, so a carriage return before a line feed stays in
    // the line. A file that is still open is closed first.
    void Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override;
    // Appends each line up to the end of the file followed by a line feed; a
    // last line without one gets one. A second Read at the end adds nothing.
    bool Read(std::string& text) override;
    std::string GetLastFileError() const override { return lastError_; }

private:
    std::ifstream stream_;
    std::string lastError_;
};

}  // namespace Corvelin::MotionControl::File
