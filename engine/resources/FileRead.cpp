#include "engine/resources/FileRead.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

template <class Buffer> bool ReadInto(const std::filesystem::path& file, Buffer& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return false;
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    bytes.resize(static_cast<size_t>(size));
    size_t got = size ? std::fread(bytes.data(), 1, bytes.size(), in.get()) : 0;
    if (got != bytes.size() || std::ferror(in.get())) return false;
    // A file that grew since its size was taken: read the rest too.
    char more[4096];
    for (size_t n; (n = std::fread(more, 1, sizeof more, in.get())) > 0;) bytes.insert(bytes.end(), more, more + n);
    return !std::ferror(in.get());
}

} // namespace

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes) { return ReadInto(file, bytes); }
bool ReadWholeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) { return ReadInto(file, bytes); }

} // namespace engine
