#pragma once
#include "platform/errors/run_error.h"
#include "store/message_store.h"

namespace bm {

// The open CAL.MSG of the run; using it before it is opened or after the compression
// closed it is "Bad file name or number".
inline RecordFile& messageFile(MessageStore& store) {
    if (!store.file) throw RunError(err::BadFileNameOrNumber);
    return *store.file;
}

}  // namespace bm
