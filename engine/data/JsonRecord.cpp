#include "engine/data/JsonRecord.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/data/JsonErrors.h"

namespace engine::json_record_detail {

Document::Document() : root(new Node()) {}
Document::~Document() { delete root; }

bool Document::Parse(const std::string& text, std::string& why) {
    try {
        *root = Node::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        why = "not JSON: " + JsonErrorSentence(e);
        return false;
    } catch (const nlohmann::json::exception& e) { // a number beyond the range of a double
        why = JsonErrorSentence(e);
        return false;
    }
}

std::string Document::Dump() const {
    // Replacing invalid UTF-8 instead of throwing: Write must not fail on odd strings.
    return root->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void MakeObject(Node& slot) { slot = Node::object(); }
void MakeArray(Node& slot) { slot = Node::array(); }

Node& AddMember(Node& object, const char* name) { return object[name]; }

Node& AddElement(Node& array) {
    array.push_back(nullptr);
    return array.back();
}

void Assign(Node& slot, int value) { slot = value; }
void Assign(Node& slot, double value) { slot = value; }
void Assign(Node& slot, bool value) { slot = value; }
void Assign(Node& slot, const std::string& value) { slot = value; }

void Assign(Node& slot, float value) {
    if (!std::isfinite(value)) {
        slot = nullptr;
        return;
    }
    // Stored as the double nearest to the shortest decimal that reads back as the
    // same float, so 0.1f is written "0.1" rather than "0.10000000149011612".
    // The decimal text is only an intermediate of printf and strtod under the same
    // locale, so the locale's decimal mark does not matter.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        double shortest = std::strtod(text, nullptr);
        if (static_cast<float>(shortest) == value) {
            slot = shortest;
            return;
        }
    }
    slot = static_cast<double>(value);
}

bool IsObject(const Node& node) { return node.is_object(); }
bool IsArray(const Node& node) { return node.is_array(); }
std::size_t ArraySize(const Node& array) { return array.size(); }
const Node& ArrayElement(const Node& array, std::size_t index) { return array[index]; }

const Node* FindMember(const Node& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

const char* TypeName(const Node& node) {
    switch (node.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    default: return "binary data";
    }
}

bool Extract(const Node& node, int& out, std::string& why) {
    if (node.is_number_unsigned()) {
        auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT_MAX)) return why = "is out of the range of a 32-bit integer", false;
        out = static_cast<int>(value);
        return true;
    }
    if (node.is_number_integer()) {
        auto value = node.get<std::int64_t>();
        if (value < INT_MIN || value > INT_MAX) return why = "is out of the range of a 32-bit integer", false;
        out = static_cast<int>(value);
        return true;
    }
    if (node.is_number_float()) {
        // Whole numbers written as 3.0 or 1e3 are accepted.
        double value = node.get<double>();
        if (value != std::floor(value)) return why = "should be an integer but is " + node.dump(), false;
        if (value < INT_MIN || value > INT_MAX) return why = "is out of the range of a 32-bit integer", false;
        out = static_cast<int>(value);
        return true;
    }
    return why = std::string("should be an integer but is ") + TypeName(node), false;
}

bool Extract(const Node& node, float& out, std::string& why) {
    if (!node.is_number()) return why = std::string("should be a number but is ") + TypeName(node), false;
    double value = node.get<double>();
    // The parser yields finite numbers only; beyond the float range the conversion is undefined.
    if (std::fabs(value) > FLT_MAX) return why = "is out of the range of a float", false;
    out = static_cast<float>(value);
    return true;
}

bool Extract(const Node& node, double& out, std::string& why) {
    if (!node.is_number()) return why = std::string("should be a number but is ") + TypeName(node), false;
    out = node.get<double>();
    return true;
}

bool Extract(const Node& node, bool& out, std::string& why) {
    if (!node.is_boolean()) return why = std::string("should be a boolean but is ") + TypeName(node), false;
    out = node.get<bool>();
    return true;
}

bool Extract(const Node& node, std::string& out, std::string& why) {
    if (!node.is_string()) return why = std::string("should be a string but is ") + TypeName(node), false;
    out = node.get_ref<const std::string&>();
    return true;
}

} // namespace engine::json_record_detail
