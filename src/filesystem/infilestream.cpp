#include "filesystem/infilestream.h"

#include <ios>

namespace Corvelin::MotionControl::File {

InFileStream::~InFileStream() { Close(); }

void InFileStream::Open(const std::string& path) {
    Close();
    stream_.clear();
    stream_.open(path, std::ios::in | std::ios::binary);
}

void InFileStream::Close() {
    if (stream_.is_open()) {
        stream_.close();
    }
}

bool InFileStream::IsOpen() const { return stream_.is_open(); }

void InFileStream::Read(std::string& text) {
    if (!stream_.is_open()) {
        return;
    }
    std::string line;
    while (std::getline(stream_, line)) {
        text += line;
        text += '\n';
    }
}

}  // namespace Corvelin::MotionControl::File
