#pragma once
// Fixture files for the store tests, built byte by byte, and the messages a file holds
// read straight from its bytes (independently of the store's own reader).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bm::test {

using Message = std::pair<std::string, std::string>;  // trimmed key, trimmed text

std::string recordBytes(std::string_view key, std::string_view text);
std::string deletedRecordBytes();
// `count` records with distinct keys and texts (CP437 bytes and line breaks included);
// every record whose number is a multiple of `deletedEvery` is deleted (0: none).
std::string sampleFile(int count, int deletedEvery);
// The live records of a file whose length is a multiple of 420, in order.
std::string liveRecordsOf(std::string_view fileBytes);
std::vector<Message> liveMessagesIn(std::string_view fileBytes);

}  // namespace bm::test
