#pragma once
// Every run-time error number the store can raise: the one each system error becomes, and
// those the store raises of its own accord.

#include <set>

#include "platform/errors/run_error.h"
#include "store/system_error.h"

namespace bm::test {

inline std::set<int> storeErrorNumbers() {
    std::set<int> numbers{
        err::Overflow,             // more records than the counters can number
        err::BadFileNameOrNumber,  // the message file used after it was closed
        err::FileAlreadyOpen,      // another calendar runs over the file
        err::HeldByAnotherProgram, // the write hold was not had in time
        err::FileNotFound,         // the name no longer leads to the file open
        err::PathFileAccessError,  // something other than a regular file under the name
        err::BadRecordNumber,      // a record number below 1
    };
    for (int systemError = 1; systemError < 4096; ++systemError) numbers.insert(runErrorNumber(systemError));
    return numbers;
}

}  // namespace bm::test
