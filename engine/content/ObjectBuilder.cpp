/*
 * Builds a tree of game objects from JSON by recursion: Build makes an object or clones a
 * template, then ApplyCommon applies the remaining keys, reads the components and calls Build
 * again for the children. The factory and cloner passed to the constructor do the actual creating.
 * The depth and object counts live in the builder and are meant per file, so a builder should
 * serve a single file. Reference fix-ups and component checks are left queued on the LoadContext,
 * whose owner has to run them once the tree stands.
 */
#include "engine/content/ObjectBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

namespace {
// Being local to the function, the static is constructed on first use, so the lookup can be
// installed even during static initialisation. It is empty until then, which ApplyCommon tests
// for.
std::function<int(std::string_view)>& LayerLookup() {
    static std::function<int(std::string_view)> lookup;  // installed once at start-up
    return lookup;
}

// A key that Build or ApplyCommon reads must be listed here too, or Build refuses it before it is
// looked at.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                   "rotation", "scale", "components", "children", "template"};

bool IsObjectKey(const std::string& k) {
    for (const char* key : kObjectKeys)
        if (k == key) return true;
    return false;
}

// How deep a template's hierarchy goes (levels below and including its root) and how many
// objects it holds, walked without recursion.
struct HierarchyShape {
    int depth = 0;
    std::size_t objects = 0;
};

// The root counts as level 1. A root with two children, one of which has a child of its own, gives
// depth 3 and 4 objects.
HierarchyShape ShapeOf(const Transform* root) {
    HierarchyShape shape;
    std::vector<std::pair<const Transform*, int>> open{{root, 1}};
    while (!open.empty()) {
        auto [t, depth] = open.back();
        open.pop_back();
        shape.depth = std::max(shape.depth, depth);
        ++shape.objects;
        for (int i = 0; i < t->childCount(); ++i) open.emplace_back(t->GetChild(i), depth + 1);
    }
    return shape;
}

// Lowers the count again however the scope is left, including by an exception from a nested
// object.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

void ObjectBuilder::SetLayerLookup(std::function<int(std::string_view)> lookup) {
    LayerLookup() = std::move(lookup);
}

// One of these three keys is required; an object that has just a name or a position does not count
// as a template.
bool LooksLikeTemplate(const Json& j) {
    return j.is_object() &&
           (j.contains("components") || j.contains("children") || j.contains("template"));
}

// The keys are checked before anything is created, so a misspelt one fails without leaving a
// half-made object. A null parent makes a root.
GameObject* ObjectBuilder::Build(const Json& j, Transform* parent, const std::string& p) {
    if (!j.is_object()) ctx_.Fail(p, "expected an object, found " + codec::TypeNameOf(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!IsObjectKey(it.key()))
            ctx_.Fail(codec::Child(p, it.key()), "unknown key \"" + it.key() + "\" of an object");

    DepthGuard guard(depth_);
    // The count already includes this object, so level 64 is still allowed and level 65 is
    // refused.
    if (depth_ > kMaxDepth)
        ctx_.Fail(p, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    GameObject* go = nullptr;
    if (j.contains("template")) {
        go = Instantiate(j["template"], parent, codec::Child(p, "template"));
    } else {
        std::string name = "GameObject";
        if (j.contains("name"))
            FieldCodec<std::string>::Read(name, j["name"], ctx_, codec::Child(p, "name"));
        // Counted before the factory runs, so the object that would break the limit is not made.
        CountObjects(1, p);
        go = make_(std::move(name));
        if (parent) go->transform()->SetParent(parent, false);
    }
    // Runs for template instances too, which is how the keys beside "template" override what was
    // cloned.
    ApplyCommon(go, j, p);
    return go;
}

GameObject* ObjectBuilder::Instantiate(const Json& t, Transform* parent, const std::string& p) {
    if (!t.is_string()) ctx_.Fail(p, "expected a resource path");
    const std::string path = t.get<std::string>();
    // Catches a template that includes itself directly or through others, since its outer load has
    // not finished yet.
    if (Resources::IsLoading<Template>(path))
        ctx_.Fail(p, "the template \"" + path + "\" includes itself");
    auto tmpl = Resources::TryLoad<Template>(path);
    if (!tmpl) ctx_.Fail(p, "no object template \"" + path + "\"");
    const HierarchyShape shape = ShapeOf(tmpl->root()->transform());
    // The template's root takes the place of the object now being built, which depth_ already
    // counts, hence the minus one. At depth 3, a template two levels deep reaches level 3 - 1 + 2
    // = 4.
    if (depth_ - 1 + shape.depth > kMaxDepth)
        ctx_.Fail(p, "objects nested deeper than " + std::to_string(kMaxDepth) +
                         " levels through the template \"" + path + "\"");
    // The whole template is charged before it is cloned, again for every instance. With 150
    // objects in a template, 66 instances make 9900 and pass, while the 67th brings the count to
    // 10050 and fails.
    CountObjects(shape.objects, p);
    return clone_(*tmpl->root(), parent);
}

void ObjectBuilder::CountObjects(std::size_t more, const std::string& p) {
    made_ += more;
    if (made_ > kMaxObjects)
        ctx_.Fail(p, fmt::format("the file makes {} objects or more, over the {} one file may make",
                                 made_, kMaxObjects));
}

// A key that is absent leaves the object as it is, so an instance keeps its template's values.
void ObjectBuilder::ApplyCommon(GameObject* go, const Json& j, const std::string& p) {
    if (j.contains("name")) {
        std::string name;
        FieldCodec<std::string>::Read(name, j["name"], ctx_, codec::Child(p, "name"));
        go->SetName(std::move(name));
    }
    if (j.contains("tag")) {
        std::string tag;
        FieldCodec<std::string>::Read(tag, j["tag"], ctx_, codec::Child(p, "tag"));
        go->SetTag(std::move(tag));
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        std::string lp = codec::Child(p, "layer");
        // Stays -1 if the value is neither an integer nor a text, or if no lookup is installed, so
        // those cases end in the same range check as a bad number.
        int layer = -1;
        if (l.is_number_integer())
            layer = l.get<int>();
        else if (l.is_string() && LayerLookup())
            layer = LayerLookup()(l.get<std::string>());
        if (layer < 0 || layer > 31)
            ctx_.Fail(lp, l.is_string() ? "unknown layer \"" + l.get<std::string>() + "\""
                                        : "expected a layer name or a number 0-31");
        go->SetLayer(layer);
    }
    Transform* t = go->transform();
    if (j.contains("position")) {
        Vector3 v;
        FieldCodec<Vector3>::Read(v, j["position"], ctx_, codec::Child(p, "position"));
        t->SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
        Quaternion q;
        FieldCodec<Quaternion>::Read(q, j["rotation"], ctx_, codec::Child(p, "rotation"));
        t->SetLocalRotation(q);
    }
    if (j.contains("scale")) {
        Vector3 v;
        FieldCodec<Vector3>::Read(v, j["scale"], ctx_, codec::Child(p, "scale"));
        t->SetLocalScale(v);
    }
    if (j.contains("components")) {
        const Json& cs = j["components"];
        std::string cp = codec::Child(p, "components");
        if (!cs.is_array()) ctx_.Fail(cp, "expected a list of components");
        for (size_t i = 0; i < cs.size(); ++i) ReadComponent(go, cs[i], codec::Child(cp, i));
    }
    if (j.contains("children")) {
        const Json& ch = j["children"];
        std::string cp = codec::Child(p, "children");
        if (!ch.is_array()) ctx_.Fail(cp, "expected a list of objects");
        // Children are added below the object; those that came with a template stay, as nothing
        // here matches them by name.
        for (size_t i = 0; i < ch.size(); ++i) Build(ch[i], t, codec::Child(cp, i));
    }
    // Applied last, when the components and children are already in place.
    if (j.contains("active")) {
        bool active = true;
        FieldCodec<bool>::Read(active, j["active"], ctx_, codec::Child(p, "active"));
        go->SetActive(active);
    }
}

void ObjectBuilder::ReadComponent(GameObject* go, const Json& j, const std::string& p) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx_.Fail(p, "expected a component {\"type\": name, ...}");
    std::string type = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // A registered type without a create function, such as a plain value type, cannot be used as a
    // component.
    if (!info || !info->create)
        ctx_.Fail(codec::Child(p, "type"), "unknown component type \"" + type + "\"");
    // A template instance may override the fields of a component it already has.
    Component* c = codec::FindComponentNamed(go, type);
    // An existing component is reused, so two entries of the same type in one list configure the
    // same component. "Transform" is sent into this branch even when one is found, so that it is
    // refused here rather than edited by its fields.
    if (!c || type == "Transform") {
        if (type == "Transform")
            ctx_.Fail(codec::Child(p, "type"), "the transform is given by position/rotation/scale");
        std::unique_ptr<Component> made = info->create();
        // The raw pointer is taken before ownership moves to the object, and stays usable because
        // the component itself does not move.
        c = made.get();
        go->AttachComponent(std::move(made));
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string fp = codec::Child(p, key);
        if (key == "type") continue;
        // Handled ahead of the registered fields, so a field of this name in a component type
        // would not be reached.
        if (key == "enabled") {
            bool on = true;
            FieldCodec<bool>::Read(on, it.value(), ctx_, fp);
            c->SetEnabled(on);
            continue;
        }
        const FieldInfo* f = info->FindField(key);
        if (!f) ctx_.Fail(fp, "unknown field \"" + key + "\" of " + type);
        // A reader may let a JSON library exception escape, for instance on a value of the wrong
        // type. It is reported again through Fail so that the error names the file and the field.
        try {
            f->read(static_cast<void*>(c), it.value(), ctx_, fp);
        } catch (const nlohmann::json::exception& e) {
            ctx_.Fail(fp, e.what());
        }
    }
    // After the field fix-ups queued above, so the checks see resolved references.
    for (const ComponentCheck& check : info->checks) {
        // The queued check captures the context and not the builder, so the builder may be gone by
        // the time it runs; the component and the context may not. Overriding a cloned component
        // queues its checks as well, so they see the changed values.
        LoadContext* ctx = &ctx_;
        ctx_.Defer([check, c, ctx, p] { check(*c, *ctx, p); });
    }
}

}  // namespace engine
