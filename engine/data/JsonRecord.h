#pragma once
// Compact JSON for plain records: members in declaration order, no whitespace.
//
//   struct PlayerRecord {
//       int currentStage = 1;
//       int numberOfCoins = 0;
//       template <class V> void Reflect(V& v) {
//           v("currentStage", currentStage);
//           v("numberOfCoins", numberOfCoins);
//       }
//   };
//   std::string text = engine::JsonRecord::Write(record);   // {"currentStage":1,"numberOfCoins":0}
//   std::string why;
//   if (!engine::JsonRecord::Read(text, record, why)) engine::Log::Warning("bad record: ", why);
//
// Member types: int (32-bit), float, double, bool, std::string, std::vector of
// any member type, and nested records (any type with a Reflect like the above).
//
// Read never throws. It fails, with a reason that names the member, on text that
// is empty or not JSON, on JSON that is not an object, and on a member of the
// wrong type (an int member accepts only whole numbers within 32 bits). On failure
// the record is left exactly as it was. A missing member keeps its current value
// (vector elements that are records start from their defaults) and is listed for
// callers that need it present; unknown members are ignored. A number beyond the
// range of a double is reported as too large, not as the parser's exception. Non-finite floats are written as null, which does not read back.
#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

namespace json_record_detail {

using Node = nlohmann::ordered_json;

// Owns one JSON value, so that the full JSON header stays out of this one.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Node& Root() { return *root; }
    /// Parses `text` into the root; false with `why` when it is not JSON.
    bool Parse(const std::string& text, std::string& why);
    std::string Dump() const;

private:
    Node* root;
};

// Writing (JsonRecord.cpp).
void MakeObject(Node& slot);
void MakeArray(Node& slot);
Node& AddMember(Node& object, const char* name); // a null slot for the caller to fill
Node& AddElement(Node& array);
void Assign(Node& slot, int value);
void Assign(Node& slot, float value);
void Assign(Node& slot, double value);
void Assign(Node& slot, bool value);
void Assign(Node& slot, const std::string& value);

// Reading (JsonRecord.cpp). Extract fails with what is wrong with the value in
// `why` ("should be an integer but is a string").
bool IsObject(const Node& node);
bool IsArray(const Node& node);
std::size_t ArraySize(const Node& array);
const Node& ArrayElement(const Node& array, std::size_t index);
const Node* FindMember(const Node& object, const char* name);
const char* TypeName(const Node& node);
bool Extract(const Node& node, int& out, std::string& why);
bool Extract(const Node& node, float& out, std::string& why);
bool Extract(const Node& node, double& out, std::string& why);
bool Extract(const Node& node, bool& out, std::string& why);
bool Extract(const Node& node, std::string& out, std::string& why);

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T> constexpr bool IS_LEAF = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                                            std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

class Writer;
class Reader;

template <class T> void WriteValue(Node& slot, const T& value);
template <class T>
bool ReadValue(const Node& node, T& out, const std::string& path, std::vector<std::string>* missing, std::string& why);

class Writer {
public:
    explicit Writer(Node& object) : object(object) {}
    template <class M> void operator()(const char* name, const M& member) { WriteValue(AddMember(object, name), member); }

private:
    Node& object;
};

class Reader {
public:
    Reader(const Node& object, std::string path, std::string& why, std::vector<std::string>* missing = nullptr)
        : object(object), path(std::move(path)), why(why), missing(missing) {}
    template <class M> void operator()(const char* name, M& member) {
        if (!isOk) return;
        const Node* node = FindMember(object, name);
        if (!node) {
            if (missing) missing->push_back(path.empty() ? std::string(name) : path + "." + name);
            return;
        }
        isOk = ReadValue(*node, member, path.empty() ? std::string(name) : path + "." + name, missing, why);
    }
    bool IsOk() const { return isOk; }

private:
    const Node& object;
    std::string path;
    std::string& why;
    std::vector<std::string>* missing;
    bool isOk = true;
};

template <class T>
concept Record = requires(T& record, Writer& writer, Reader& reader) {
    record.Reflect(writer);
    record.Reflect(reader);
};

template <class T> void WriteValue(Node& slot, const T& value) {
    if constexpr (IS_LEAF<T>) {
        Assign(slot, value);
    } else if constexpr (IsVector<T>::value) {
        MakeArray(slot);
        for (const auto& element : value) WriteValue(AddElement(slot), element);
    } else {
        static_assert(Record<T>, "JsonRecord: members must be int, float, double, bool, std::string, "
                                 "std::vector of those, or records with a Reflect member");
        MakeObject(slot);
        Writer writer(slot);
        // Reflect is one non-const member for reading and writing; the writer only reads.
        const_cast<T&>(value).Reflect(writer);
    }
}

template <class T>
bool ReadValue(const Node& node, T& out, const std::string& path, std::vector<std::string>* missing, std::string& why) {
    if constexpr (IS_LEAF<T>) {
        std::string problem;
        if (Extract(node, out, problem)) return true;
        why = "member \"" + path + "\" " + problem;
        return false;
    } else if constexpr (IsVector<T>::value) {
        if (!IsArray(node)) {
            why = "member \"" + path + "\" should be an array but is " + TypeName(node);
            return false;
        }
        T elements;
        std::size_t count = ArraySize(node);
        elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            typename T::value_type element{};
            if (!ReadValue(ArrayElement(node, i), element, path + "[" + std::to_string(i) + "]", missing, why)) return false;
            elements.push_back(std::move(element));
        }
        out = std::move(elements);
        return true;
    } else {
        static_assert(Record<T>, "JsonRecord: members must be int, float, double, bool, std::string, "
                                 "std::vector of those, or records with a Reflect member");
        if (!IsObject(node)) {
            why = "member \"" + path + "\" should be an object but is " + TypeName(node);
            return false;
        }
        Reader reader(node, path, why, missing);
        out.Reflect(reader);
        return reader.IsOk();
    }
}

} // namespace json_record_detail

class JsonRecord {
public:
    template <class T> static std::string Write(const T& record) {
        static_assert(json_record_detail::Record<T>, "JsonRecord::Write needs a record with a Reflect member");
        json_record_detail::Document document;
        json_record_detail::WriteValue(document.Root(), record);
        return document.Dump();
    }

    /// Reads `text` into `record`; on failure returns false, leaves `record`
    /// unchanged and says why in `why`.
    template <class T> static bool Read(const std::string& text, T& record, std::string& why) noexcept {
        std::vector<std::string> missing;
        return Read(text, record, missing, why);
    }

    /// As above; on success `missing` lists the members the text lacks, as paths ("a.b").
    template <class T>
    static bool Read(const std::string& text, T& record, std::vector<std::string>& missing, std::string& why) noexcept {
        static_assert(json_record_detail::Record<T>, "JsonRecord::Read needs a record with a Reflect member");
        std::string reason;
        try {
            if (text.empty()) {
                reason = "empty text";
            } else {
                json_record_detail::Document document;
                if (document.Parse(text, reason)) {
                    if (!json_record_detail::IsObject(document.Root())) {
                        reason = std::string("JSON is not an object but ") + json_record_detail::TypeName(document.Root());
                    } else {
                        T copy = record;
                        std::vector<std::string> absent;
                        json_record_detail::Reader reader(document.Root(), "", reason, &absent);
                        copy.Reflect(reader);
                        if (reader.IsOk()) {
                            record = std::move(copy);
                            missing = std::move(absent);
                            return true;
                        }
                    }
                }
            }
        } catch (const std::exception& e) {
            reason = std::string("cannot read record: ") + e.what();
        } catch (...) {
            reason = "cannot read record";
        }
        try {
            why = std::move(reason);
        } catch (...) {
        }
        return false;
    }
};

} // namespace engine
