/*
 * Translates errno values into the err:: numbers a RunError carries, through one switch that both
 * throwing overloads share. Related causes fold into one number: a full disk, a used-up quota and
 * an oversized file come out alike as DiskFull. Nothing here reads errno itself, so a caller
 * passes the value on before another call can overwrite it.
 */
#include "store/system_error.h"

#include <cerrno>

#include "platform/errors/run_error.h"

namespace bm {

int runErrorNumber(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return err::DiskFull;
        case ENOENT: return err::FileNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return err::PermissionDenied;
        case ENOTDIR:
        case ELOOP: return err::PathNotFound;
        case EMFILE:
        case ENFILE: return err::TooManyFiles;
        case EIO: return err::DeviceIoError;
        case ENAMETOOLONG:
        case EINVAL: return err::BadFileName;
        case EEXIST: return err::FileAlreadyExists;
        case EXDEV: return err::RenameAcrossDisks;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return err::DeviceUnavailable;
        case ETIMEDOUT:
        case ESTALE:
        case ENOTCONN:
        case EHOSTDOWN: return err::DiskNotReady;
        // On Linux EAGAIN has this same value, so a case for it beside this one would not compile.
        case EWOULDBLOCK: return err::FileAlreadyOpen;
        case ENOMEM: return err::OutOfMemory;
        case EBADF: return err::BadFileNameOrNumber;
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
        case ENOTEMPTY: return err::PathFileAccessError;
        // A code without a case of its own is reported like EIO.
        default: return err::DeviceIoError;
    }
}

void throwSystemError(int systemError) { throw RunError(runErrorNumber(systemError)); }

void throwSystemError(int systemError, const std::string& file) {
    throw RunError(runErrorNumber(systemError), file);
}

}  // namespace bm
