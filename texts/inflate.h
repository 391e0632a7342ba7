#pragma once
// Inflates raw deflate data (RFC 1951, as Python's zlib writes it with wbits -15): the languages'
// texts are stored compressed, about a third of their size, and one language is inflated at start.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvik {

// Appends the inflated `data` to `out`. False when the data is malformed or ends early.
bool Inflate(const uint8_t* data, size_t size, std::string& out);

}  // namespace tarvik
