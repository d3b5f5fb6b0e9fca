#pragma once

#include <string>

namespace Corvelin::MotionControl::File {

class IIsOpenFileAt {
public:
    virtual ~IIsOpenFileAt() = default;

    // Whether `path` names the open file itself (a symbolic link is not
    // followed). False when the stream is closed, and once the file has
    // been renamed or removed since it was opened, by this process or
    // another, or the name has been given to another entry. True when the
    // question cannot be answered (a system call fails for another reason
    // than the name being missing): the file in hand stays in use. Called
    // by the stream's one user; does not block beyond the file system's own
    // time.
    virtual bool IsOpenFileAt(const std::string& path) const = 0;
};

}  // namespace Corvelin::MotionControl::File
