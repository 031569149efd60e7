/*
 * Turns JSON values into typed C++ fields through FieldCodec specializations picked at compile
 * time, while the primary template hands enums and remaining types to type-erased functions keyed
 * by type_index. Read either fills the field or throws ContentError through LoadContext::Fail, and
 * the string p passed along says where in the file the value sits. A reference may name an object
 * that does not exist yet, so its assignment waits on the LoadContext until RunDeferred, and the
 * field must keep its address until then. Codecs without references may omit Remap, so kHasRefs
 * has to be consulted before calling it.
 */
#pragma once
// How field values of each C++ type are read from content JSON and how the ones holding
// references are remapped when a hierarchy is cloned.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

using Json = nlohmann::json;

// State of loading one file: its name for errors, its objects, and reference fix-ups that run
// once all of its objects exist.
class LoadContext {
  public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    // Never returns: callers go on to use the value they have just tested without an else branch,
    // so this must keep throwing.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
        throw ContentError(file_, pointer, message);
    }
    // Fix-ups capture raw pointers and references, this context among them, so whatever they touch
    // has to outlive RunDeferred. ObjectBuilder also queues component checks here and counts on
    // them running after the fix-ups queued earlier.
    void Defer(std::function<void()> fixup) { deferred_.push_back(std::move(fixup)); }
    void RunDeferred();
    // An object of this file by path: "Root/Child", or a path below the (first) root.
    GameObject* FindInFile(std::string_view path) const;

    std::vector<GameObject*> roots;

  private:
    std::string file_;
    std::vector<std::function<void()>> deferred_;
};

// The values a numeric content field accepts. Every number of content is held to the default
// bounds: far beyond anything a stage needs, and small enough that sums and products of a few such
// values cannot overflow an int or lose a float's precision entirely. Fields that size memory or
// pace the game register tighter bounds of their own.
struct FieldRange {
    double min = -1e6;
    double max = 1e6;
};

namespace codec {
// Fails unless `value` lies within `range`.
void CheckRange(double value, const FieldRange& range, LoadContext& ctx, const std::string& p);
// Extends a location by a member key or, in the overload below, by a list index, so that an error
// names the exact nested value.
std::string Child(const std::string& ptr, std::string_view key);
std::string Child(const std::string& ptr, size_t index);
std::string TypeNameOf(const Json& j);
float ReadFloat(const Json& j, LoadContext& ctx, const std::string& p);
void ReadFloats(const Json& j, LoadContext& ctx, const std::string& p, float* out, size_t n,
                size_t minimum);
// The void pointer carries no type that could be checked, so obj has to point to a live object of
// exactly the given type.
void ReadStruct(std::type_index type, void* obj, const Json& j, LoadContext& ctx,
                const std::string& p);
void RemapStruct(std::type_index type, void* obj, const CloneMap& m);
int ReadEnum(std::type_index type, const Json& j, LoadContext& ctx, const std::string& p);
// {"ref": "Path"} (deferred, objects of the same file) or {"asset": "Objects/..."} (a template).
void ReadObjectRef(const Json& j, LoadContext& ctx, const std::string& p,
                   std::function<void(GameObject*, const std::string& component)> assign);
std::shared_ptr<void> ReadAsset(std::type_index type, bool hasLoader, const Json& j,
                                LoadContext& ctx, const std::string& p);
Component* FindComponentNamed(GameObject* go, const std::string& typeName);
}  // namespace codec

// Registered structs and enums.
template <class T, class Enable = void>
struct FieldCodec {
    // Every class counts as possibly holding references, because the members of a registered
    // struct are not visible to the compiler here; an enum never holds one.
    static constexpr bool kHasRefs = std::is_class_v<T>;
    static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if constexpr (std::is_enum_v<T>)
            v = static_cast<T>(codec::ReadEnum(typeid(T), j, ctx, p));
        else
            codec::ReadStruct(typeid(T), &v, j, ctx, p);
    }
    static void Remap(T& v, const CloneMap& m) {
        if constexpr (std::is_class_v<T>) codec::RemapStruct(typeid(T), &v, m);
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr bool kHasRefs = false;
    static void Read(bool& v, const Json& j, LoadContext& ctx, const std::string& p) {
        // The integers 0 and 1 pass as well, while 1.0 is refused because the parser stores it as
        // a float.
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<int>() == 0 || j.get<int>() == 1))
            v = j.get<int>() == 1;
        else
            ctx.Fail(p, "expected true or false, found " + codec::TypeNameOf(j));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kHasRefs = false;
    static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_number()) ctx.Fail(p, "expected an integer, found " + codec::TypeNameOf(j));
        // Checked as a double first: a value outside T would wrap around on conversion.
        const double d = j.get<double>();
        // Intersects the default bounds with those of T: a uint8_t takes 0 to 255, an int only
        // -1000000 to 1000000. So 300 for a uint8_t fails here instead of becoming 44.
        const FieldRange defaults;
        codec::CheckRange(d,
                          {std::max(defaults.min, double(std::numeric_limits<T>::min())),
                           std::min(defaults.max, double(std::numeric_limits<T>::max()))},
                          ctx, p);
        // A float without a fraction is accepted: 3.0 reads as 3, and 2.5 fails. The cast to long
        // long is defined because the range check has already bounded d.
        if (!j.is_number_integer() && d != static_cast<double>(static_cast<long long>(d)))
            ctx.Fail(p, "expected an integer, found " + codec::TypeNameOf(j));
        v = static_cast<T>(j.is_number_integer() ? j.get<long long>() : static_cast<long long>(d));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kHasRefs = false;
    static void Read(T& v, const Json& j, LoadContext& ctx, const std::string& p) {
        // The value passes through a float whatever T is, so a double field gets no more than
        // float precision.
        v = static_cast<T>(codec::ReadFloat(j, ctx, p));
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kHasRefs = false;
    static void Read(std::string& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_string()) ctx.Fail(p, "expected a text, found " + codec::TypeNameOf(j));
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vector2> {
    static constexpr bool kHasRefs = false;
    static void Read(Vector2& v, const Json& j, LoadContext& ctx, const std::string& p) {
        // Writes through the address of the first component, so x and y must be adjacent and in
        // this order. The Vector3 and Vector4 codecs rely on the same kind of layout.
        codec::ReadFloats(j, ctx, p, &v.x, 2, 2);
    }
};
template <>
struct FieldCodec<Vector3> {
    static constexpr bool kHasRefs = false;
    static void Read(Vector3& v, const Json& j, LoadContext& ctx, const std::string& p) {
        codec::ReadFloats(j, ctx, p, &v.x, 3, 3);
    }
};
template <>
struct FieldCodec<Vector4> {
    static constexpr bool kHasRefs = false;
    static void Read(Vector4& v, const Json& j, LoadContext& ctx, const std::string& p) {
        codec::ReadFloats(j, ctx, p, &v.x, 4, 4);
    }
};
template <>
struct FieldCodec<Quaternion> {
    static constexpr bool kHasRefs = false;
    static void Read(Quaternion& v, const Json& j, LoadContext& ctx, const std::string& p);
};
template <>
struct FieldCodec<Color> {
    static constexpr bool kHasRefs = false;
    static void Read(Color& v, const Json& j, LoadContext& ctx, const std::string& p);
};
template <>
struct FieldCodec<Keyframe> {
    static constexpr bool kHasRefs = false;
    static void Read(Keyframe& v, const Json& j, LoadContext& ctx, const std::string& p);
};
template <>
struct FieldCodec<AnimationCurve> {
    static constexpr bool kHasRefs = false;
    static void Read(AnimationCurve& v, const Json& j, LoadContext& ctx, const std::string& p);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // A list needs remapping exactly when its elements do, and nested lists pass the answer up.
    static constexpr bool kHasRefs = FieldCodec<T>::kHasRefs;
    static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_array()) ctx.Fail(p, "expected a list, found " + codec::TypeNameOf(j));
        // The list is replaced as a whole: earlier items are dropped, not merged with the new
        // ones, and an empty JSON list leaves it empty.
        v.clear();
        v.resize(j.size());  // sized once: deferred reference fix-ups keep element addresses
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Read(v[i], j[i], ctx, codec::Child(p, i));
    }
    static void Remap(std::vector<T>& v, const CloneMap& m) {
        // Decided at compile time because element codecs such as FieldCodec<bool> have no Remap to
        // call.
        if constexpr (FieldCodec<T>::kHasRefs)
            for (T& item : v) FieldCodec<T>::Remap(item, m);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static void Read(Ref<T>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        // Cleared first, so a JSON null empties a reference that was already set, and a deferred
        // one reads as empty until its fix-up runs.
        v = nullptr;
        if (j.is_null()) return;
        Ref<T>* target = &v;
        // The lambda can run after Read has returned. It keeps the address of v and a reference to
        // ctx, which must both still be valid then, but copies p because the caller's string may
        // be a temporary.
        codec::ReadObjectRef(j, ctx, p, [target, &ctx, p](GameObject* go, const std::string& c) {
            *target = Pick(go, c, ctx, p);
        });
    }
    static void Remap(Ref<T>& v, const CloneMap& m) {
        // An empty reference stays empty and is not looked up in the map.
        if (T* t = v.get()) v = m.Map(t);
    }

  private:
    // Picks the T that go stands for. GameObject and Transform ignore the component name. For
    // other types a given name selects the component, and dynamic_cast yields null if that one is
    // not a T, so it fails just like a missing one.
    static T* Pick(GameObject* go, const std::string& component, LoadContext& ctx,
                   const std::string& p) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return go->transform();
        } else {
            T* found = nullptr;
            if (!component.empty())
                found = dynamic_cast<T*>(codec::FindComponentNamed(go, component));
            else
                found = go->GetComponent<T>();
            if (!found)
                ctx.Fail(p, "object \"" + go->name() + "\" has no component of the expected type" +
                                (component.empty() ? "" : " \"" + component + "\""));
            return found;
        }
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static constexpr bool kHasRefs = false;
    static void Read(std::shared_ptr<T>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        // The cast from shared_ptr<void> is unchecked, so ReadAsset must return an object of the
        // very T whose typeid it receives. HasLoader is evaluated here because it needs T as a
        // template argument.
        v = std::static_pointer_cast<T>(
            codec::ReadAsset(typeid(T), Resources::HasLoader<T>(), j, ctx, p));
    }
};

}  // namespace engine
