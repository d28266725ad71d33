#pragma once
// Whole-file reads with one read call into a buffer sized from the file's size
// (stream iterators copy byte by byte, which dominated loading the clips).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// The file's bytes; false when it cannot be opened or read in full. Never throws.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);
bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

} // namespace engine
