#pragma once
// The one registry of component types: how each reads its fields from content, which fields
// hold references (remapped when a hierarchy is cloned), and the operations interface controls
// may call by name. Include only in a module's registration file: it pulls in nlohmann/json.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"

namespace engine {

struct OperationArg {
    enum class Kind { None, Int, Bool, Float, String } kind = Kind::None;
    int i = 0;
    bool b = false;
    float f = 0;
    std::string s;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const Json& j, LoadContext& ctx, const std::string& ptr)> read;
    std::function<void(void* obj, const CloneMap& map)> remap;  // empty: holds no references
};

struct OperationInfo {
    std::string name;
    OperationArg::Kind arg;
    std::function<void(Component& c, const OperationArg& a)> call;
};

// Checks a loaded component once every reference of its file is resolved; fails the load through
// `ctx` (naming `pointer`, the component's place in the file) when its values cannot work together.
using ComponentCheck =
    std::function<void(const Component& c, LoadContext& ctx, const std::string& pointer)>;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // components only
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<ComponentCheck> checks;
    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class Owner>
    TypeBuilder& Field(std::string name, F Owner::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* o, const Json& j, LoadContext& ctx, const std::string& p) {
            FieldCodec<F>::Read(Cast(o)->*member, j, ctx, p);
        };
        if constexpr (FieldCodec<F>::kHasRefs) {
            f.remap = [member](void* o, const CloneMap& m) {
                FieldCodec<F>::Remap(Cast(o)->*member, m);
            };
        }
        AddField(std::move(f));
        return *this;
    }
    // A numeric field (or a list of numbers) held to `range` instead of the default bounds.
    template <class F, class Owner>
    TypeBuilder& Field(std::string name, F Owner::*member, FieldRange range) {
        static_assert(IsNumeric<F>(), "a range applies to numbers and lists of numbers");
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member, range](void* o, const Json& j, LoadContext& ctx, const std::string& p) {
            F value{};
            FieldCodec<F>::Read(value, j, ctx, p);
            if constexpr (std::is_arithmetic_v<F>) {
                codec::CheckRange(static_cast<double>(value), range, ctx, p);
            } else {
                for (size_t i = 0; i < value.size(); ++i)
                    codec::CheckRange(static_cast<double>(value[i]), range, ctx,
                                      codec::Child(p, i));
            }
            Cast(o)->*member = std::move(value);
        };
        AddField(std::move(f));
        return *this;
    }

    // Inherits the fields and operations registered for base type B.
    template <class B>
    TypeBuilder& Base();

    // A check of the loaded component (see ComponentCheck).
    TypeBuilder& Check(std::function<void(const T&, LoadContext&, const std::string&)> check) {
        info_.checks.push_back([check = std::move(check)](const engine::Component& c,
                                                          LoadContext& ctx, const std::string& p) {
            check(static_cast<const T&>(c), ctx, p);
        });
        return *this;
    }

    template <class R>
    TypeBuilder& Operation(std::string name, R (T::*fn)()) {
        return AddOp(std::move(name), OperationArg::Kind::None,
                     [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class R>
    TypeBuilder& Operation(std::string name, R (T::*fn)(int)) {
        return AddOp(std::move(name), OperationArg::Kind::Int,
                     [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.i); });
    }
    template <class R>
    TypeBuilder& Operation(std::string name, R (T::*fn)(bool)) {
        return AddOp(std::move(name), OperationArg::Kind::Bool,
                     [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.b); });
    }
    template <class R>
    TypeBuilder& Operation(std::string name, R (T::*fn)(float)) {
        return AddOp(std::move(name), OperationArg::Kind::Float,
                     [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.f); });
    }
    template <class R, class S>
    TypeBuilder& Operation(std::string name,
                           R (T::*fn)(S)) requires std::is_convertible_v<std::string, S> &&
        (!std::is_arithmetic_v<S>) {
        return AddOp(std::move(name), OperationArg::Kind::String,
                     [fn](Component& c, const OperationArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    }

  private:
    template <class F>
    static constexpr bool IsNumeric() {
        if constexpr (std::is_arithmetic_v<F>)
            return !std::is_same_v<F, bool>;
        else if constexpr (requires { typename F::value_type; })
            return std::is_same_v<F, std::vector<typename F::value_type>> &&
                   std::is_arithmetic_v<typename F::value_type> &&
                   !std::is_same_v<typename F::value_type, bool>;
        else
            return false;
    }
    // Component fields get the object as a Component*; struct fields as the struct itself.
    static T* Cast(void* o) {
        if constexpr (std::is_base_of_v<engine::Component, T>)
            return static_cast<T*>(static_cast<engine::Component*>(o));
        else
            return static_cast<T*>(o);
    }
    void AddField(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    TypeBuilder& AddOp(std::string name, OperationArg::Kind kind,
                       std::function<void(Component&, const OperationArg&)> fn) {
        info_.operations.push_back({std::move(name), kind, std::move(fn)});
        return *this;
    }
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    // The registry of this process (component types are fixed once the program starts).
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Component() {
        TypeInfo& info = Add(T::kTypeName, typeid(T));
        if constexpr (!std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<engine::Component>(new T()); };
        return TypeBuilder<T>(info);
    }
    // Abstract component bases (their fields are inherited with Base<B>()).
    template <class T>
    TypeBuilder<T> Abstract(std::string name) {
        return TypeBuilder<T>(Add(std::move(name), typeid(T)));
    }
    template <class S>
    TypeBuilder<S> Struct(std::string name) {
        return TypeBuilder<S>(Add(std::move(name), typeid(S)));
    }
    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
        std::vector<std::pair<std::string, int>> v;
        for (auto& [n, e] : values) v.emplace_back(n, static_cast<int>(e));
        AddEnum(std::move(name), typeid(E), std::move(v));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // Enum value by name; false when the enum or the name is unknown.
    bool EnumValue(std::type_index type, std::string_view name, int& out) const;
    // Whether `value` is one of the named values of a registered enum.
    bool EnumHasValue(std::type_index type, int value) const;
    std::string EnumNames(std::type_index type) const;

    // Calls operation `name` of component `c`; false (and a warning) when it has none.
    bool CallOperation(engine::Component& c, std::string_view name, const OperationArg& arg) const;
    const OperationInfo* FindOperation(const engine::Component& c, std::string_view name) const;

  private:
    TypeRegistry();
    TypeInfo& Add(std::string name, std::type_index type);
    void AddEnum(std::string name, std::type_index type,
                 std::vector<std::pair<std::string, int>> v);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, int>> values;
    };
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<engine::Component, B>);
    // Component readers take the object as a Component*, so base fields apply unchanged.
    if (const TypeInfo* base = TypeRegistry::Instance().Find(typeid(B))) {
        for (const FieldInfo& f : base->fields) AddField(f);
        for (const OperationInfo& op : base->operations) info_.operations.push_back(op);
        for (const ComponentCheck& check : base->checks) info_.checks.push_back(check);
    }
    return *this;
}

}  // namespace engine
