#pragma once
// The JSON side of serialised fields (see engine/object/FieldVisitor.h): reading
// a template's members into a Reflect()-ing value, and writing a live value back
// out. Only the template loader and its tests include this header.
//
//   JsonReadVisitor reader(json, context);
//   component.Reflect(reader);
//   if (!reader.IsOk()) Fail(reader.Why());          // field "x": ...
//   for (auto& name : reader.UnknownMembers({"type"})) ...
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/FieldVisitor.h"

namespace engine {

using Json = nlohmann::json;

/// What reading needs from the template being built.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// A '/'-path of child names from the template's root ("" is the root), or "#i/j" child indices.
    virtual GameObject* ResolvePath(const std::string& path) = 0;
    /// An object outside the template, by instance id (clones of live objects).
    virtual GameObject* ResolveInstance(int instanceId) = 0;
    /// Loads an asset of `type` at `path`; null when missing.
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path) = 0;
    /// An asset without a path, passed by the writer of a clone.
    virtual std::shared_ptr<void> SharedAsset(int index) = 0;
};

class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual Json ObjectReference(const GameObject& target) = 0;
    virtual Json AssetReference(std::shared_ptr<void> asset, const Asset& view) = 0;
};

/// Reads one field of `type` at `value` from `json`; false with `why` on a bad value.
bool ReadField(const FieldType& type, void* value, const Json& json, FieldReadContext& context, std::string& why);
/// The JSON of one field of `type` at `value`.
Json WriteField(const FieldType& type, const void* value, FieldWriteContext& context);

/// Reads the members of one JSON object into a Reflect()-ing value; reports unknown members.
class JsonReadVisitor final : public FieldVisitor {
public:
    /// `isTrackingVisits` false: UnknownMembers is not going to be asked (a template
    /// that was checked whole when it loaded), so the visited names are not kept.
    JsonReadVisitor(const Json& object, FieldReadContext& context, bool isTrackingVisits = true)
        : object(object), context(context), isTrackingVisits(isTrackingVisits) {}
    bool IsReading() const override { return true; }
    /// False once a member could not be read; Why() then names the first: `field "x": ...`.
    bool IsOk() const { return why.empty(); }
    const std::string& Why() const { return why; }
    /// Members of the object that no Visit asked for (only while tracking visits).
    std::vector<std::string> UnknownMembers(const std::vector<std::string>& ignored) const;

protected:
    bool Visit(const char* name, const FieldType& type, void* value) override;

private:
    const Json& object;
    FieldReadContext& context;
    bool isTrackingVisits;
    std::vector<std::string> visited;
    std::string why;
};

class JsonWriteVisitor final : public FieldVisitor {
public:
    explicit JsonWriteVisitor(FieldWriteContext& context) : context(context), object(Json::object()) {}
    bool IsReading() const override { return false; }
    Json& Result() { return object; }

protected:
    bool Visit(const char* name, const FieldType& type, void* value) override;

private:
    FieldWriteContext& context;
    Json object;
};

} // namespace engine
