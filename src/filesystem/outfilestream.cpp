#include "filesystem/outfilestream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace Corvelin::MotionControl::File {

OutFileStream::~OutFileStream() { Close(); }

void OutFileStream::Open(const std::string& path) {
    Close();
    do {
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (descriptor_ < 0 && errno == EINTR);
}

void OutFileStream::Close() {
    if (descriptor_ >= 0) {
        // Not retried on EINTR: the descriptor is gone either way.
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

bool OutFileStream::IsOpen() const { return descriptor_ >= 0; }

void OutFileStream::Write(const std::string& text) {
    std::string error;
    static_cast<void>(AppendWhole(text, error));
}

bool OutFileStream::AppendWhole(const std::string& text, std::string& error) {
    if (descriptor_ < 0) {
        error = "the file is not open";
        return false;
    }
    const auto nul = text.find('\0');
    const std::size_t length = nul == std::string::npos ? text.size() : nul;
    std::size_t written = 0;
    while (written < length) {
        const ssize_t result = ::write(descriptor_, text.data() + written, length - written);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR) {
            continue;
        }
        const int failure = result < 0 ? errno : ENOSPC;
        error = std::error_code(failure, std::generic_category()).message();
        if (written > 0) {
            // Appending puts the part written at the file's end, so the file
            // ended `written` bytes earlier.
            struct stat status {};
            if (::fstat(descriptor_, &status) != 0 || status.st_size < static_cast<off_t>(written) ||
                ::ftruncate(descriptor_, status.st_size - static_cast<off_t>(written)) != 0) {
                error += "; the part written could not be removed (" +
                         std::error_code(errno, std::generic_category()).message() + ")";
            }
        }
        return false;
    }
    return true;
}

}  // namespace Corvelin::MotionControl::File
