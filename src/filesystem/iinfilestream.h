#pragma once

#include "filesystem/iclose.h"
#include "filesystem/igetlastfileerror.h"
#include "filesystem/iisopen.h"
#include "filesystem/iopen.h"
#include "filesystem/iread.h"

namespace Corvelin::MotionControl::File {

// A text file read line by line, without line-end translation.
class IInFileStream : public IOpen, public IClose, public IIsOpen, public IRead, public IGetLastFileError {};

}  // namespace Corvelin::MotionControl::File
