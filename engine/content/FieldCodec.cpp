/*
 * Turns JSON values from content files into typed values and reports bad ones through the
 * LoadContext with a JSON pointer to the spot. ReadStruct looks a type up in the TypeRegistry and
 * hands the members to their field readers. Assets and templates are loaded on the spot through
 * Resources, but a reference to an object of the same file may name one that is not built yet, so
 * it is queued on the context and resolved when RunDeferred runs. The readers use a value straight
 * after testing it, so they depend on LoadContext::Fail not returning.
 */
#include "engine/content/FieldCodec.h"

#include <fmt/format.h>

#include <climits>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

// Runs the queue in the order it was filled. ObjectBuilder counts on that: it queues a component's
// checks behind the fix-ups of that component's references.
void LoadContext::RunDeferred() {
    // Fix-ups may not add more, but index anyway in case one does.
    for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
}

// An empty path or "." means the first root. Otherwise the first segment is matched against the
// root names and the rest is looked up below that root; failing that, the whole path is looked up
// below the roots. "Door/Handle" thus finds Handle under a root Door, or Door/Handle somewhere a
// root's Find reaches. Returns null when nothing matches, and the caller reports it.
GameObject* LoadContext::FindInFile(std::string_view path) const {
    if (roots.empty()) return nullptr;
    if (path.empty() || path == ".") return roots.front();
    std::string_view first = path.substr(0, path.find('/'));
    // Without a slash the first segment is the whole path, and the size test keeps substr from
    // starting past its end.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : "";
    for (GameObject* r : roots)
        if (r->name() == first) {
            // A root of the right name that lacks the rest does not end the search, since another
            // root may share the name.
            if (rest.empty()) return r;
            if (Transform* t = r->transform()->Find(rest)) return t->gameObject();
        }
    for (GameObject* r : roots)
        if (Transform* t = r->transform()->Find(path)) return t->gameObject();
    return nullptr;
}

namespace codec {

// Escapes a key as JSON pointers require: "a/b~c" is appended as "/a~1b~0c". Going character by
// character keeps the "~" of an escape from being escaped again.
std::string Child(const std::string& ptr, std::string_view key) {
    std::string out = ptr + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& ptr, size_t index) {
    return ptr + "/" + std::to_string(index);
}

std::string TypeNameOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        // Signed, unsigned and floating numbers are separate kinds in the library and share this
        // wording.
        default:
            return "a number";
    }
}

// Both ends of the range are allowed. A NaN fails both comparisons and is refused too.
void CheckRange(double value, const FieldRange& range, LoadContext& ctx, const std::string& p) {
    if (value >= range.min && value <= range.max) return;
    ctx.Fail(p,
             fmt::format("{} is outside the allowed range {} to {}", value, range.min, range.max));
}

float ReadFloat(const Json& j, LoadContext& ctx, const std::string& p) {
    if (!j.is_number()) ctx.Fail(p, "expected a number, found " + TypeNameOf(j));
    // The check sees the double as parsed, before it is rounded to a float.
    CheckRange(j.get<double>(), FieldRange{}, ctx, p);
    return j.get<float>();
}

// Accepts from `minimum` to `n` numbers. Entries beyond the list's end are left untouched in
// `out`, so callers fill it with defaults first.
void ReadFloats(const Json& j, LoadContext& ctx, const std::string& p, float* out, size_t n,
                size_t minimum) {
    if (!j.is_array() || j.size() < minimum || j.size() > n)
        ctx.Fail(p, "expected a list of " + std::to_string(n) + " numbers, found " +
                        (j.is_array() ? "a list of " + std::to_string(j.size()) : TypeNameOf(j)));
    for (size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i], ctx, Child(p, i));
}

// `obj` must really be of the given type, as nothing here can check the pointer. Fields that the
// JSON leaves out keep the value they had, while an unknown key is an error, so a misspelt field
// does not go unnoticed.
void ReadStruct(std::type_index type, void* obj, const Json& j, LoadContext& ctx,
                const std::string& p) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) ctx.Fail(p, std::string("value type not registered: ") + type.name());
    if (!j.is_object())
        ctx.Fail(p, "expected an object of " + info->name + ", found " + TypeNameOf(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        if (!f) ctx.Fail(Child(p, it.key()), "unknown field \"" + it.key() + "\" of " + info->name);
        f->read(obj, it.value(), ctx, Child(p, it.key()));
    }
}

// Passes the clone map to the fields that have a remap function. Unlike in ReadStruct, an
// unregistered type is no error and is left as it is.
void RemapStruct(std::type_index type, void* obj, const CloneMap& m) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) return;
    for (const FieldInfo& f : info->fields)
        if (f.remap) f.remap(obj, m);
}

// Takes a value's number or its name. The range is tested on a double before narrowing, because
// 4294967297 cut down to 32 bits would become 1 and could pass for a real value.
int ReadEnum(std::type_index type, const Json& j, LoadContext& ctx, const std::string& p) {
    const TypeRegistry& reg = TypeRegistry::Instance();
    // A number must be one of the enum's values: any other would reach switches that know none.
    if (j.is_number_integer() && j.get<double>() >= INT_MIN && j.get<double>() <= INT_MAX &&
        reg.EnumHasValue(type, j.get<int>()))
        return j.get<int>();
    int value = 0;
    if (j.is_string() && reg.EnumValue(type, j.get<std::string>(), value)) return value;
    ctx.Fail(p, "expected one of " + reg.EnumNames(type) + ", found " +
                    (j.is_string() ? "\"" + j.get<std::string>() + "\"" : TypeNameOf(j)));
}

namespace {
// A file is there but its loader would not take it (a material without a shader, say): the fault
// is that file's, so the error names it rather than the first object that uses it.
void NotOfItsKind(std::type_index type, const std::string& path, const char* kind,
                  const LoadContext& ctx, const std::string& p) {
    const std::filesystem::path file = Resources::LocateFor(type, path);
    // With no such file this returns, and the caller goes on to report a missing asset.
    if (file.empty()) return;
    // The pointer is left empty because the whole file is at fault; the place that uses it goes
    // into the message instead.
    throw ContentError(file.string(), "",
                       fmt::format("cannot be read as {} (\"{}\", which {}: {} names)", kind, path,
                                   ctx.file(), p.empty() ? "/" : p));
}
}  // namespace

// Calls `assign` at once for an "asset", but for a "ref" not before the deferred fix-ups run. When
// both keys are present, "asset" wins. The component name is passed on empty if none was given.
void ReadObjectRef(const Json& j, LoadContext& ctx, const std::string& p,
                   std::function<void(GameObject*, const std::string&)> assign) {
    if (!j.is_object() || (!j.contains("ref") && !j.contains("asset")))
        ctx.Fail(p,
                 "expected {\"ref\": path} or {\"asset\": resource path}, found " + TypeNameOf(j));
    std::string component;
    if (j.contains("component")) {
        if (!j["component"].is_string()) ctx.Fail(Child(p, "component"), "expected a type name");
        component = j["component"].get<std::string>();
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != "asset" && it.key() != "component")
            ctx.Fail(Child(p, it.key()), "unknown key \"" + it.key() + "\" in a reference");
    if (j.contains("asset")) {
        if (!j["asset"].is_string()) ctx.Fail(Child(p, "asset"), "expected a resource path");
        std::string path = j["asset"].get<std::string>();
        // Tested before loading, because a template that refers to itself is still in the middle
        // of its own load here.
        if (Resources::IsLoading<Template>(path))
            ctx.Fail(Child(p, "asset"), "the template \"" + path + "\" names itself");
        std::shared_ptr<Template> t = Resources::TryLoad<Template>(path);
        if (!t) {
            NotOfItsKind(typeid(Template), path, "an object template", ctx, Child(p, "asset"));
            ctx.Fail(Child(p, "asset"), "no object template \"" + path + "\"");
        }
        assign(t->root(), component);
        return;
    }
    if (!j["ref"].is_string()) ctx.Fail(Child(p, "ref"), "expected an object path");
    std::string path = j["ref"].get<std::string>();
    // The queued call outlives this one, so it holds copies of the strings and a pointer to the
    // context, which must still exist when RunDeferred runs.
    LoadContext* c = &ctx;
    ctx.Defer([c, path, p, component, assign = std::move(assign)] {
        GameObject* go = c->FindInFile(path);
        if (!go) c->Fail(Child(p, "ref"), "no object \"" + path + "\" in this file");
        assign(go, component);
    });
}

// A JSON null means "no asset" and is accepted even for a type without a loader, as it is tested
// first. The result carries no type, so the caller must cast it to the type it asked for.
std::shared_ptr<void> ReadAsset(std::type_index type, bool hasLoader, const Json& j,
                                LoadContext& ctx, const std::string& p) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail(p, "expected a resource path, found " + TypeNameOf(j));
    if (!hasLoader) ctx.Fail(p, std::string("no loader for assets of type ") + type.name());
    std::string path = j.get<std::string>();
    std::shared_ptr<void> asset = Resources::LoadUnchecked(type, path);
    if (!asset) {
        NotOfItsKind(type, path, "the kind of asset asked for", ctx, p);
        ctx.Fail(p, "no asset \"" + path + "\"");
    }
    return asset;
}

// Returns the first match if several components share the name. The pointer is borrowed; the
// object keeps ownership.
Component* FindComponentNamed(GameObject* go, const std::string& typeName) {
    for (const auto& c : go->components())
        if (typeName == c->TypeName()) return c.get();
    return nullptr;
}

}  // namespace codec

void FieldCodec<Quaternion>::Read(Quaternion& v, const Json& j, LoadContext& ctx,
                                  const std::string& p) {
    float f[4] = {0, 0, 0, 1};
    codec::ReadFloats(j, ctx, p, f, 4, 3);
    // The length of the list picks the meaning: three numbers are Euler angles, four are the
    // quaternion's own components, taken as given without normalising.
    v = j.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion{f[0], f[1], f[2], f[3]};
}

void FieldCodec<Color>::Read(Color& v, const Json& j, LoadContext& ctx, const std::string& p) {
    if (j.is_string()) {
        auto c = Color::FromHex(j.get<std::string>());
        if (!c) ctx.Fail(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = *c;
        return;
    }
    // Alpha starts at 1, so a list of three such as [1, 0, 0] gives an opaque colour.
    float f[4] = {0, 0, 0, 1};
    codec::ReadFloats(j, ctx, p, f, 4, 3);
    v = Color{f[0], f[1], f[2], f[3]};
}

void FieldCodec<Keyframe>::Read(Keyframe& v, const Json& j, LoadContext& ctx,
                                const std::string& p) {
    // The last two numbers are optional and default to 0: [0.5, 1] becomes Keyframe{0.5, 1, 0, 0}.
    float f[4] = {0, 0, 0, 0};
    codec::ReadFloats(j, ctx, p, f, 4, 2);
    v = Keyframe{f[0], f[1], f[2], f[3]};
}

void FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const Json& j, LoadContext& ctx,
                                      const std::string& p) {
    // Takes a bare list of keys or an object with the list under "keys". An object without that
    // member is passed on whole, with the pointer already naming the absent "keys".
    const Json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
    std::string kp = j.is_object() ? codec::Child(p, "keys") : p;
    std::vector<Keyframe> frames;
    FieldCodec<std::vector<Keyframe>>::Read(frames, keys, ctx, kp);
    // Cleared after the read, so a read that throws leaves the old curve intact and old keys do
    // not mix with the new ones.
    v = AnimationCurve();
    for (const Keyframe& k : frames) v.AddKey(k);
}

}  // namespace engine
