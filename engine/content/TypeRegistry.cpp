/*
 * Keeps one record per registered type, reachable by name or type index, and answers lookups of
 * fields, operations and enum values. Creating the registry also installs two hooks, for remapping
 * references in cloned components and for calling operations by name, so Instance() must run once
 * before they can reach it. Components are looked up by what TypeName() returns, which therefore
 * has to equal the registered name.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RegistryHooks.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The first match wins and operation names are not deduplicated, so a type that replaces a base
// operation must register its own before calling Base.
const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    // Clones and delayed calls by name go through the registry from here on.
    gRemapClonedReferences = [](engine::Component& clone, const CloneMap& map) {
        const TypeInfo* info = Instance().Find(clone.TypeName());
        if (!info) return;
        // remap is empty for fields without references. The object goes in as a Component*, the
        // pointer type that TypeBuilder casts back from.
        for (const FieldInfo& f : info->fields)
            if (f.remap) f.remap(static_cast<engine::Component*>(&clone), map);
    };
    gInvokeOperation = [](Behaviour& b, std::string_view name) {
        Instance().CallOperation(b, name, OperationArg{});
    };
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    // A repeated registration extends the existing record and keeps its first name.
    if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    // Records are held by pointer, so growing the vector does not move them from under the maps
    // and builders.
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

void TypeRegistry::AddEnum(std::string name, std::type_index type,
                           std::vector<std::pair<std::string, int>> v) {
    // Unlike Add, a repeated call replaces the whole list of values.
    enums_[type] = EnumInfo{std::move(name), std::move(v)};
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool TypeRegistry::EnumValue(std::type_index type, std::string_view name, int& out) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return false;
    for (const auto& [n, v] : it->second.values)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

bool TypeRegistry::EnumHasValue(std::type_index type, int value) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return false;
    for (const auto& [n, v] : it->second.values)
        if (v == value) return true;
    return false;
}

std::string TypeRegistry::EnumNames(std::type_index type) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return "(unregistered enum)";
    std::string out;
    for (const auto& [n, v] : it->second.values) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

const OperationInfo* TypeRegistry::FindOperation(const engine::Component& c,
                                                 std::string_view name) const {
    const TypeInfo* info = Find(c.TypeName());
    return info ? info->FindOperation(name) : nullptr;
}

bool TypeRegistry::CallOperation(engine::Component& c, std::string_view name,
                                 const OperationArg& arg) const {
    const OperationInfo* op = FindOperation(c, name);
    if (!op) {
        Log::Warning("{} has no operation \"{}\"", c.TypeName(), name);
        return false;
    }
    // arg.kind is not compared with op->arg; the wrapper simply reads its own member, so the
    // caller has to fill the right one.
    op->call(c, arg);
    return true;
}

}  // namespace engine
