#pragma once
// Readable reasons for JSON that cannot be read. The JSON library's messages start
// with a tag such as "[json.exception.parse_error.101] "; players and template
// authors should read a sentence instead.
//
//   try { auto j = nlohmann::json::parse(text); ... }
//   catch (const std::exception& e) { why = engine::JsonErrorSentence(e); }
//   // "syntax error while parsing value - invalid literal; last read: '{oo'" (at line 1, column 3)
//   // "the number 1e400 is too large to read"
#include <exception>
#include <string>

namespace engine {

/// The library's message without its tag; a number overflow becomes "the number N is too large to read".
std::string JsonErrorSentence(const std::exception& error);

} // namespace engine
