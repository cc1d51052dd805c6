// UTF-8 helpers for labels and the text input field.
//
// Models: decoding a UTF-8 string into code points (bad bytes read as U+FFFD)
// and encoding code points back.
// Does not: normalise, or know about grapheme clusters (an accent typed as a
// separate code point is its own character for the caret).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codepoints);
void Append(std::string& out, char32_t codepoint);

}  // namespace platform::utf8
