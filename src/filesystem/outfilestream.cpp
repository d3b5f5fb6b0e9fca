#include "filesystem/outfilestream.h"

#include <ios>

namespace Corvelin::MotionControl::File {

OutFileStream::~OutFileStream() { Close(); }

void OutFileStream::Open(const std::string& path) {
    // An ofstream refuses to open while open; one file at a time.
    Close();
    stream_.clear();
    stream_.open(path, std::ios::out | std::ios::binary | std::ios::app);
}

void OutFileStream::Close() {
    if (stream_.is_open()) {
        stream_.close();
    }
}

bool OutFileStream::IsOpen() const { return stream_.is_open(); }

void OutFileStream::Write(const std::string& text) {
    if (!stream_.is_open()) {
        return;
    }
    const auto length = text.find('\0');
    stream_.write(text.data(), static_cast<std::streamsize>(length == std::string::npos ? text.size() : length));
}

}  // namespace Corvelin::MotionControl::File
