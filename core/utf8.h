#pragma once
// UTF-8 text as the program reads it from peers and files: one decoder for every place that
// must turn bytes into characters, with the same answer for an ill-formed sequence.

#include <string>
#include <string_view>

namespace tellary {

// Decodes the sequence at text[i] and advances i past it. An ill-formed byte (a stray
// continuation, a cut, overlong or surrogate sequence, a value above U+10FFFF) yields U+FFFD
// and consumes that one byte, so decoding always goes on. `i` must be below text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// The text with every ill-formed byte replaced by U+FFFD; well-formed text comes back as it is.
std::string ToValidUtf8(std::string_view text);

}  // namespace tellary
