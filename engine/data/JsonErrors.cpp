#include "engine/data/JsonErrors.h"

namespace engine {

std::string JsonErrorSentence(const std::exception& error) {
    std::string message = error.what();
    if (message.rfind("[json.exception.", 0) == 0) {
        std::size_t tagEnd = message.find("] ");
        if (tagEnd != std::string::npos) message.erase(0, tagEnd + 2);
    }
    // "number overflow parsing '1e400'": the number is valid JSON, just beyond a double.
    const std::string overflow = "number overflow parsing '";
    if (message.rfind(overflow, 0) == 0 && message.size() > overflow.size() && message.back() == '\'')
        return "the number " + message.substr(overflow.size(), message.size() - overflow.size() - 1) + " is too large to read";
    return message;
}

} // namespace engine
