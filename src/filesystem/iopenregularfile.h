#pragma once

#include <cstdint>
#include <string>

namespace Corvelin::MotionControl::File {

// How an entry is to be opened for appending.
enum class OpenRegularFileMode {
    // Appends to the regular file of that name, creating it when missing.
    AppendOrCreate,
    // Creates the file; any entry of that name (a dangling link too) makes
    // the open give AlreadyExists.
    CreateNew,
};

enum class OpenRegularFileStatus {
    // Open; the size is the file's size.
    Opened,
    // The name is taken by something that is not a regular file: a
    // symbolic link (never followed), a FIFO, a socket, a folder or a
    // device. Nothing was written to it or through it.
    NotRegularFile,
    // CreateNew only: the name is taken.
    AlreadyExists,
    // Any other failure; the error text is the system's.
    Failed,
};

class IOpenRegularFile {
public:
    virtual ~IOpenRegularFile() = default;

    // Opens `path` for appending, closing a file still open first. Opening
    // never follows a symbolic link and never waits on the entry (a FIFO
    // without a reader is refused at once), and only a regular file is kept
    // open. When the file's last byte is not a line feed (a line cut short,
    // for instance by a process killed while it wrote), at the opening and
    // still when the first text is appended, that text starts on a new line,
    // so the cut line stays alone (looking again lets another process that
    // appends to the same file finish a line it was writing). Called by
    // the stream's one user; does not block beyond the file system's own
    // time. On anything but Opened the stream is closed and `size` is
    // unchanged.
    virtual OpenRegularFileStatus OpenRegularFile(const std::string& path, OpenRegularFileMode mode,
                                                  std::uint64_t& size, std::string& error) = 0;
};

}  // namespace Corvelin::MotionControl::File
