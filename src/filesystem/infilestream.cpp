#include "filesystem/infilestream.h"

#include <cerrno>
#include <ios>
#include <system_error>

namespace Corvelin::MotionControl::File {

namespace {

// The text of the system error the last stream operation left in errno.
std::string SystemErrorText(int error) {
    return error != 0 ? std::error_code(error, std::generic_category()).message() : std::string("unknown error");
}

}  // namespace

InFileStream::~InFileStream() { Close(); }

void InFileStream::Open(const std::string& path) {
    Close();
    stream_.clear();
    errno = 0;
    stream_.open(path, std::ios::in | std::ios::binary);
    lastError_ = stream_.is_open() ? std::string() : SystemErrorText(errno);
}

void InFileStream::Close() {
    if (stream_.is_open()) {
        stream_.close();
    }
}

bool InFileStream::IsOpen() const { return stream_.is_open(); }

bool InFileStream::Read(std::string& text) {
    if (!stream_.is_open()) {
        if (lastError_.empty()) {
            lastError_ = "the file is not open";
        }
        return false;
    }
    std::string line;
    errno = 0;
    while (std::getline(stream_, line)) {
        text += line;
        text += '\n';
    }
    // The end of the file ends the loop with eof; a failed read sets bad.
    if (stream_.bad()) {
        lastError_ = SystemErrorText(errno);
        return false;
    }
    return true;
}

}  // namespace Corvelin::MotionControl::File
