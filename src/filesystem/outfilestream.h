#pragma once

#include <fstream>
#include <string>

#include "filesystem/ioutfilestream.h"

namespace Corvelin::MotionControl::File {

// Appends text to one file at a time; every write lands at the file's end.
// Used by one owner at a time.
class OutFileStream final : public IOutFileStream {
public:
    OutFileStream() = default;
    ~OutFileStream() override;
    OutFileStream(const OutFileStream&) = delete;
    OutFileStream& operator=(const OutFileStream&) = delete;

    // Opens in binary append mode, creating a missing file. A file that is
    // still open is closed first.
    void Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override;
    // Writes the text's bytes up to its first NUL; nothing when closed.
    void Write(const std::string& text) override;

private:
    std::ofstream stream_;
};

}  // namespace Corvelin::MotionControl::File
