#pragma once

#include "filesystem/ibuilddirectorypath.h"
#include "filesystem/icreatedirectorypath.h"
#include "filesystem/igetdirectoryseperator.h"
#include "filesystem/igetfilesize.h"
#include "filesystem/igetfilestate.h"
#include "filesystem/igetitemsindirectorypath.h"
#include "filesystem/igetmodificationtime.h"
#include "filesystem/igetspecialdirectorypath.h"
#include "filesystem/iisregularfile.h"
#include "filesystem/ipathexists.h"
#include "filesystem/iremovepath.h"
#include "filesystem/iremoveunlockedfile.h"
#include "filesystem/irenamepathnoreplace.h"
#include "filesystem/iwatchfolder.h"

namespace Corvelin::MotionControl::FileSystem {

// All file-system access of the system. Operations report failures as a
// status and an error text; none throws.
class IFileSystem : public IBuildDirectoryPath,
                    public ICreateDirectoryPath,
                    public IGetDirectorySeperator,
                    public IGetFileSize,
                    public IGetFileState,
                    public IGetItemsInDirectoryPath,
                    public IGetModificationTime,
                    public IGetSpecialDirectoryPath,
                    public IIsRegularFile,
                    public IPathExists,
                    public IRemovePath,
                    public IRemoveUnlockedFile,
                    public IRenamePathNoReplace,
                    public IWatchFolder {};

}  // namespace Corvelin::MotionControl::FileSystem
