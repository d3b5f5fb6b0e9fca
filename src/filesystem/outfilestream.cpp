#include "filesystem/outfilestream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

namespace Corvelin::MotionControl::File {

namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Whether the file's last byte, at `size`, is there and not a line feed. A
// byte that cannot be read is taken as a line end.
bool OutFileStreamEndsInCutLine(int descriptor, off_t size) {
    if (size <= 0) {
        return false;
    }
    char last = '\n';
    ssize_t result = 0;
    do {
        result = ::pread(descriptor, &last, 1, size - 1);
    } while (result < 0 && errno == EINTR);
    return result == 1 && last != '\n';
}

}  // namespace

OutFileStream::~OutFileStream() { Close(); }

void OutFileStream::Open(const std::string& path) {
    std::uint64_t size = 0;
    std::string error;
    static_cast<void>(OpenRegularFile(path, OpenRegularFileMode::AppendOrCreate, size, error));
}

OpenRegularFileStatus OutFileStream::OpenRegularFile(const std::string& path, OpenRegularFileMode mode,
                                                     std::uint64_t& size, std::string& error) {
    Close();
    // Not following a link keeps lines from landing in whatever it points
    // at; not blocking keeps a FIFO without a reader from holding the
    // caller for ever (it fails with ENXIO instead).
    // Read too, for the last byte.
    int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (mode == OpenRegularFileMode::CreateNew) {
        flags |= O_EXCL;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        const int failure = errno;
        error = ErrorText(failure);
        switch (failure) {
            case ELOOP:
            case ENXIO:
            case EISDIR:
                return OpenRegularFileStatus::NotRegularFile;
            case EEXIST:
                return OpenRegularFileStatus::AlreadyExists;
            default:
                return OpenRegularFileStatus::Failed;
        }
    }
    // A FIFO with a reader, or a device, opens: only a regular file is kept.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        error = ErrorText(errno);
        ::close(descriptor);
        return OpenRegularFileStatus::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        ::close(descriptor);
        return OpenRegularFileStatus::NotRegularFile;
    }
    // Of the status flags a descriptor can change, it was opened with
    // O_APPEND and O_NONBLOCK only: set to the first alone, unasked.
    if (::fcntl(descriptor, F_SETFL, O_APPEND) != 0) {
        error = ErrorText(errno);
        ::close(descriptor);
        return OpenRegularFileStatus::Failed;
    }
    // A last line without its line end: the next text must not be glued to
    // it.
    descriptor_ = descriptor;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    startOnNewLine_ = OutFileStreamEndsInCutLine(descriptor, status.st_size);
    size = static_cast<std::uint64_t>(status.st_size);
    return OpenRegularFileStatus::Opened;
}

void OutFileStream::Close() {
    if (descriptor_ >= 0) {
        // Not retried on EINTR: the descriptor is gone either way.
        ::close(descriptor_);
        descriptor_ = -1;
    }
    startOnNewLine_ = false;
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
    if (length == 0) {
        return true;
    }
    // A cut end is looked at again, giving way between looks: in a file that
    // other processes append to, it may be their record half-way through
    // its write, which a line feed now would follow with an empty line. A
    // cut that stays is a real one.
    // Eight: another writer's record is one writev of a few pages, done in a
    // scheduler turn or two; a real cut pays the looks once per opening.
    constexpr int Looks = 8;
    for (int look = 0; look < Looks && startOnNewLine_; ++look) {
        if (look > 0) {
            std::this_thread::yield();
        }
        struct stat status {};
        startOnNewLine_ = ::fstat(descriptor_, &status) != 0 || OutFileStreamEndsInCutLine(descriptor_, status.st_size);
    }
    // The line feed that ends a cut line goes out in the same call as the
    // text, so it is never written without the text after it.
    static const char lineFeed = '\n';
    iovec parts[2] = {{const_cast<char*>(&lineFeed), 1}, {const_cast<char*>(text.data()), length}};
    iovec* next = startOnNewLine_ ? &parts[0] : &parts[1];
    int count = startOnNewLine_ ? 2 : 1;
    const std::size_t total = length + (startOnNewLine_ ? 1 : 0);
    std::size_t written = 0;
    // Where the first part written landed (appending puts it at the end);
    // asked only when a text takes more than one write, as only then can a
    // later failure leave part of it behind.
    off_t start = -1;
    while (written < total) {
        const ssize_t result = ::writev(descriptor_, next, count);
        if (result > 0) {
            if (written == 0 && static_cast<std::size_t>(result) < total) {
                start = ::lseek(descriptor_, 0, SEEK_CUR) - result;
            }
            written += static_cast<std::size_t>(result);
            // Steps over what went out, whole parts and then part of one.
            auto done = static_cast<std::size_t>(result);
            while (count > 0 && done >= next->iov_len) {
                done -= next->iov_len;
                ++next;
                --count;
            }
            if (count > 0) {
                next->iov_base = static_cast<char*>(next->iov_base) + done;
                next->iov_len -= done;
            }
            continue;
        }
        if (result < 0 && errno == EINTR) {
            continue;
        }
        const int failure = result < 0 ? errno : ENOSPC;
        error = ErrorText(failure);
        if (written > 0) {
            // The part written is cut off again only while it is the file's
            // whole end: another process appending to the same file may
            // have written after it, or between its pieces, and its lines
            // must stay.
            const off_t end = ::lseek(descriptor_, 0, SEEK_CUR);
            struct stat status {};
            if (start < 0 || end - start != static_cast<off_t>(written) || ::fstat(descriptor_, &status) != 0 ||
                status.st_size != end) {
                error += "; the part written could not be removed (another writer followed it)";
            } else if (::ftruncate(descriptor_, start) != 0) {
                error += "; the part written could not be removed (" + ErrorText(errno) + ")";
            }
        }
        return false;
    }
    startOnNewLine_ = false;
    return true;
}

bool OutFileStream::IsOpenFileAt(const std::string& path) const {
    if (descriptor_ < 0) {
        return false;
    }
    // The file in hand is the one opened, and while it is held open its
    // inode number cannot go to another file: one look at the name tells
    // whether it still names it (a file removed has no name left to match).
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        return errno != ENOENT && errno != ENOTDIR;
    }
    return named.st_dev == device_ && named.st_ino == inode_;
}

bool OutFileStream::Lock(FileLockMode mode) {
    // A peer holds the lock exclusively for one rename or removal, writers
    // shared for one append: tried again, giving way between tries, rather
    // than waited on without end, as a peer may be stopped while it holds it.
    constexpr auto Patience = std::chrono::seconds(2);
    const int operation = (mode == FileLockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    for (int attempt = 0; descriptor_ >= 0; ++attempt) {
        if (::flock(descriptor_, operation) == 0) {
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (attempt < 16) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return false;
}

void OutFileStream::Unlock() {
    if (descriptor_ >= 0) {
        static_cast<void>(::flock(descriptor_, LOCK_UN));
    }
}

}  // namespace Corvelin::MotionControl::File
