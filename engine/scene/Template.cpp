/*
 * Turns JSON trees into game objects and writes game objects back as JSON. Loading parses the file
 * and walks the whole tree once, so that mistakes are recorded in the Template before anything is
 * built from it; nested templates load during that walk, and two shared lists of paths catch loops
 * among them. Instantiating then goes in a fixed order: build the nodes, resolve the references
 * between objects, activate the root. Copying an object either builds its source template again or
 * writes the object as a node and instantiates that.
 */
#include "engine/scene/Template.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace Engine {
namespace {

// CheckNode reports a key that is neither listed here nor a comment key as unknown, so a key newly
// read by BuildNode has to be added here too.
const std::set<std::string, std::less<>> kNodeKeys = {"name",     "active",   "layer",    "tag",
                                                      "position", "rotation", "scale",    "components",
                                                      "children", "template", "overrides"};

// Such keys are skipped both on object nodes and inside components, so a field whose declared name
// starts this way could not be set from a template.
bool IsCommentKey(std::string_view key) {
    return key.starts_with("_") || key.starts_with("//");
}

/// Reads the designer fields of a component from its JSON object ("type" and "enabled" are not fields).
void ReadComponentFields(Component& c, const Json& j, ReadContext& ctx) {
    // May be null for a type without a field list; each remaining key is then reported as naming
    // no field.
    const StructInfo* info = c.GetComponentType().fields;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "enabled" || IsCommentKey(key)) continue;
        ReadScope scope(ctx, key);
        const FieldInfo* f = info ? info->Find(key) : nullptr;
        if (!f) {
            ctx.Error(fmt::format("{} has no field \"{}\"", c.GetComponentType().name, key));
            continue;
        }
        f->read(&c, it.value(), ctx);
    }
}

// Starts from the transform's current pose, so a key missing from the node leaves that part as it
// was. With onlyPresent, used for the root of a nested template, the angles also start from the
// current ones instead of zero, and that starting value is what a rotation of the wrong type falls
// back to.
void ReadPose(const Json& node, Transform& t, ReadContext& ctx, bool onlyPresent) {
    glm::vec3 position = t.LocalPosition();
    glm::vec3 euler = onlyPresent ? t.LocalEulerAngles() : glm::vec3(0.0f);
    glm::quat rotation = t.LocalRotation();
    glm::vec3 scale = t.LocalScale();
    if (auto it = node.find("position"); it != node.end()) {
        ReadScope s(ctx, "position");
        ReadValue(*it, position, ctx);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        ReadScope s(ctx, "rotation");
        ReadValue(*it, euler, ctx);
        rotation = Transform::EulerToQuat(euler);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        ReadScope s(ctx, "scale");
        // A single number scales all three axes alike: 2 gives (2, 2, 2).
        if (it->is_number())
            scale = glm::vec3(it->get<float>());
        else
            ReadValue(*it, scale, ctx);
    }
    t.SetLocalPose(position, rotation, scale);
}

// Each value starts as the object's own and is read over it, so a value of the wrong type changes
// nothing. On the root of a nested template, these keys go on top of what the inner file has set.
void ReadObjectSettings(const Json& node, GameObject& o, ReadContext& ctx) {
    if (auto it = node.find("name"); it != node.end()) {
        ReadScope s(ctx, "name");
        std::string name = o.Name();
        ReadValue(*it, name, ctx);
        o.SetName(name);
    }
    if (auto it = node.find("layer"); it != node.end()) {
        ReadScope s(ctx, "layer");
        int layer = o.Layer();
        ReadValue(*it, layer, ctx);
        o.SetLayer(layer);
    }
    if (auto it = node.find("tag"); it != node.end()) {
        ReadScope s(ctx, "tag");
        std::string tag = o.Tag();
        ReadValue(*it, tag, ctx);
        o.SetTag(tag);
    }
    if (auto it = node.find("active"); it != node.end()) {
        ReadScope s(ctx, "active");
        bool active = o.ActiveSelf();
        ReadValue(*it, active, ctx);
        if (!active) o.SetActive(false);
    }
}

// Records an error and returns null, leaving the object unchanged, when the entry is no object,
// has no type name, or names a type that is unknown or cannot be created. A bad field does not
// stop it: the component stays attached and the other fields are still read.
Component* AddComponentFromJson(GameObject& o, const Json& cj, ReadContext& ctx) {
    if (!cj.is_object()) {
        ctx.Error("a component must be an object");
        return nullptr;
    }
    auto typeIt = cj.find("type");
    if (typeIt == cj.end() || !typeIt->is_string()) {
        ctx.Error("a component needs a \"type\" name");
        return nullptr;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type || !type->create) {
        ReadScope s(ctx, "type");
        ctx.Error(fmt::format("unknown component type \"{}\"", typeName));
        return nullptr;
    }
    Component* c = o.AttachComponent(type->create(), false);
    // Only a literal false disables the component; a missing or non-boolean value leaves it as it
    // was created.
    if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean() && !en->get<bool>())
        c->SetEnabled(false);
    ReadComponentFields(*c, cj, ctx);
    return c;
}

// Overrides have three levels: object path, component type, field. With {"Arm/Hand": {"Light":
// {"range": 5}}}, the object at Arm/Hand below o is looked up, then its Light component, and range
// is read into it. Components are changed here but not added, and an entry that matches nothing is
// reported and skipped while the rest still apply.
void ApplyOverrides(GameObject& o, const Json& overrides, ReadContext& ctx) {
    if (!overrides.is_object()) {
        ctx.Error("overrides must be an object of object paths");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        ReadScope s(ctx, it.key());
        GameObject* target = it.key() == "." || it.key().empty() ? &o : o.Find(it.key());
        if (!target) {
            ctx.Error(fmt::format("no object at \"{}\"", it.key()));
            continue;
        }
        if (!it.value().is_object()) {
            ctx.Error("expected an object of component types");
            continue;
        }
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
            ReadScope s2(ctx, ct.key());
            // The first component with the type name is taken, so when an object has two of one
            // type the override reaches the earlier one.
            Component* found = nullptr;
            for (auto& c : target->Components())
                if (c->GetComponentType().name == ct.key()) {
                    found = c.get();
                    break;
                }
            if (!found) {
                ctx.Error(fmt::format("{} has no component {}", target->Name(), ct.key()));
                continue;
            }
            if (!ct.value().is_object()) {
                ctx.Error("expected an object of fields");
                continue;
            }
            ReadComponentFields(*found, ct.value(), ctx);
        }
    }
}

// Templates being loaded, to refuse a template that contains itself.
std::vector<std::string>& LoadingStack() {
    static std::vector<std::string> stack;
    return stack;
}

// Templates found on a loop of nested templates while they load: each is refused as a whole when
// its own load ends, so no instance can ever build part of an endless tree.
std::vector<std::string>& LoopMembers() {
    static std::vector<std::string> members;
    return members;
}

void CheckNode(const Json& node, ReadContext& ctx, int depth);

// Makes the same checks as AddComponentFromJson, but when the template loads, so mistakes show up
// even if it is never instantiated. A bad entry is skipped and the following ones are still
// checked.
void CheckComponents(const Json& list, ReadContext& ctx) {
    if (!list.is_array()) {
        ctx.Error("components must be an array");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ReadScope s(ctx, i);
        const Json& cj = list[i];
        if (!cj.is_object()) {
            ctx.Error("a component must be an object");
            continue;
        }
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) {
            ctx.Error("a component needs a \"type\" name");
            continue;
        }
        const ComponentType* type = ComponentRegistry::Find(typeIt->get<std::string>());
        if (!type || !type->create) {
            ReadScope st(ctx, "type");
            ctx.Error(fmt::format("unknown component type \"{}\"", typeIt->get<std::string>()));
            continue;
        }
        // A throwaway instance shows every field of the wrong type; it is never attached.
        std::unique_ptr<Component> probe = type->create();
        // Reading an asset field loads that asset through Resources, so loading a template also
        // brings in the assets its components name.
        ReadComponentFields(*probe, cj, ctx);
    }
}

// Records errors without changing the node. The root has depth 0, so depths 0 to 64 are accepted
// and a node at depth 65 is reported and not looked into.
void CheckNode(const Json& node, ReadContext& ctx, int depth) {
    if (depth > 64) {
        ctx.Error("objects nested too deeply");
        return;
    }
    if (!node.is_object()) {
        ctx.Error(fmt::format("an object node must be a JSON object, found {}", JsonKindName(node)));
        return;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (kNodeKeys.count(it.key()) || IsCommentKey(it.key())) continue;
        ReadScope s(ctx, it.key());
        ctx.Error("unknown key");
    }
    // Runs fn only when the key is present, as no key is required, and keeps the key on the
    // context's path meanwhile so that errors point at it.
    auto check = [&](const char* key, auto&& fn) {
        if (auto it = node.find(key); it != node.end()) {
            ReadScope s(ctx, key);
            fn(*it);
        }
    };
    check("name", [&](const Json& j) {
        if (!j.is_string()) ctx.Error("name must be a string");
    });
    check("active", [&](const Json& j) {
        if (!j.is_boolean()) ctx.Error("active must be true or false");
    });
    // The value is thrown away; it is read only for the error that a wrong type records. The
    // vectors below work the same way.
    check("layer", [&](const Json& j) {
        int v = 0;
        ReadValue(j, v, ctx);
    });
    check("position", [&](const Json& j) {
        glm::vec3 v;
        ReadValue(j, v, ctx);
    });
    check("rotation", [&](const Json& j) {
        glm::vec3 v;
        ReadValue(j, v, ctx);
    });
    check("scale", [&](const Json& j) {
        if (!j.is_number()) {
            glm::vec3 v;
            ReadValue(j, v, ctx);
        }
    });
    // This load runs the whole check on the nested file before returning, and that recursion is
    // what lets the loader see a loop through its stack of paths.
    check("template", [&](const Json& j) {
        if (!j.is_string())
            ctx.Error("template must be a resource path");
        else if (!Resources::Load<Template>(j.get<std::string>()))
            ctx.Error(fmt::format("template \"{}\" not found", j.get<std::string>()));
    });
    check("components", [&](const Json& j) { CheckComponents(j, ctx); });
    check("children", [&](const Json& j) {
        if (!j.is_array()) {
            ctx.Error("children must be an array");
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope s(ctx, i);
            CheckNode(j[i], ctx, depth + 1);
        }
    });
}

} // namespace

namespace Detail {

// Returns null only for a node that is not an object or lies too deep; other mistakes go to ctx
// and building carries on. The new tree is not activated here, which is left to the caller.
GameObject* BuildNode(const std::shared_ptr<const Template>& t, const Json& node, Transform* parent,
                      Scene* scene, ReadContext& ctx, int depth) {
    World& world = World::Get();
    // Unlike the check at load, this depth keeps counting through nested templates, so it limits
    // the combined tree.
    if (!node.is_object() || depth > 64) return nullptr;
    GameObject* o = nullptr;

    if (auto nested = node.find("template"); nested != node.end() && nested->is_string()) {
        auto inner = Resources::Load<Template>(nested->get<std::string>());
        if (inner && !inner->IsScene()) {
            // The inner template has its own context and binder, so its errors name its own file
            // and its references are looked up from its own root, wherever it is nested.
            ReadContext innerCtx(inner->File());
            TemplateBinder innerBinder(inner->File());
            innerCtx.binder = &innerBinder;
            o = BuildNode(inner, inner->Root(), parent, scene, innerCtx, depth + 1);
            if (o) {
                innerBinder.SetRoot(o);
                // Resolved before this node's name, children and overrides are applied, so inner
                // paths are looked up in the tree as the inner file describes it.
                innerBinder.Resolve();
            }
        } else {
            ReadScope s(ctx, "template");
            ctx.Error(fmt::format("template \"{}\" not found", nested->get<std::string>()));
        }
        if (o) ReadPose(node, o->GetTransform(), ctx, true);
    }
    // Also reached when the nested template could not be built: a plain object takes its place, so
    // this node's children and components still have an owner.
    if (!o) {
        o = world.NewObject("GameObject", parent, scene);
        ReadPose(node, o->GetTransform(), ctx, false);
    }
    // The node is a pointer into the JSON held by t, so that JSON must not change while objects
    // refer to it. For a nested template this replaces the source set by the inner call, so the
    // object then counts as part of the outer template.
    o->SetSource(t, &node);
    ReadObjectSettings(node, *o, ctx);

    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        ReadScope s(ctx, "components");
        for (size_t i = 0; i < comps->size(); ++i) {
            ReadScope si(ctx, i);
            AddComponentFromJson(*o, (*comps)[i], ctx);
        }
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
        ReadScope s(ctx, "children");
        for (size_t i = 0; i < kids->size(); ++i) {
            ReadScope si(ctx, i);
            BuildNode(t, (*kids)[i], &o->GetTransform(), nullptr, ctx, depth + 1);
        }
    }
    // Applied last, because an override path may lead to a child or component that this same node
    // has just added.
    if (auto ov = node.find("overrides"); ov != node.end()) {
        ReadScope s(ctx, "overrides");
        ApplyOverrides(*o, *ov, ctx);
    }
    return o;
}

// Sets up the context for a top-level build and makes the result the binder's root. The caller
// must still call Resolve on the binder, and then activate the object.
GameObject* BuildNode(const std::shared_ptr<const Template>& t, const Json& node, Transform* parent,
                      Scene* scene, TemplateBinder& binder, const std::string& pointer) {
    ReadContext ctx(t->File());
    ctx.binder = &binder;
    // The pointer of a scene's object is "/objects/<i>".
    std::string_view p = pointer;
    // Splits the pointer into context steps. "/objects/3" loses its slash and pushes "objects",
    // leaving "/3", which pushes "3" and ends the loop. An empty pointer pushes nothing; any other
    // must start with a slash, since the first character is dropped unread.
    while (!p.empty()) {
        p.remove_prefix(1);
        size_t slash = p.find('/');
        ctx.Push(std::string(p.substr(0, slash)));
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash);
    }
    GameObject* o = BuildNode(t, node, parent, scene, ctx, 0);
    binder.SetRoot(o);
    return o;
}

} // namespace Detail

// Always returns a template, even one full of mistakes; their count and messages are stored in it
// for callers to inspect.
std::shared_ptr<Template> Template::FromJson(Json json, std::string file) {
    auto t = std::make_shared<Template>();
    t->file = std::move(file);
    t->json = std::move(json);
    ReadContext ctx(t->file);
    if (t->IsScene()) {
        const Json& objects = t->json["objects"];
        ReadScope s(ctx, "objects");
        if (!objects.is_array())
            ctx.Error("objects must be an array");
        else
            for (size_t i = 0; i < objects.size(); ++i) {
                ReadScope si(ctx, i);
                CheckNode(objects[i], ctx, 0);
            }
    } else {
        CheckNode(t->json, ctx, 0);
    }
    t->errors = ctx.ErrorCount();
    t->messages = ctx.Messages();
    return t;
}

std::shared_ptr<Template> ResourceLoader<Template>::Load(const std::filesystem::path& file,
                                                         const std::string& path) {
    auto& stack = LoadingStack();
    auto& loop = LoopMembers();
    // If C nests A, A nests B and B nests A, the stack is C, A, B when A is asked for again. A and
    // B are put on the loop list and each is refused when its own load ends. C is not on the loop,
    // so it still loads, with an error for its entry that names A.
    if (auto at = std::find(stack.begin(), stack.end(), path); at != stack.end()) {
        // Every template from the first load of this one to here is on the loop.
        for (auto it = at; it != stack.end(); ++it)
            if (std::find(loop.begin(), loop.end(), *it) == loop.end()) loop.push_back(*it);
        return nullptr;
    }
    auto json = Detail::LoadAssetJson(file, path);
    if (!json) return nullptr;
    // The path must be on the stack exactly while FromJson runs, as that is when nested templates
    // load.
    stack.push_back(path);
    auto t = Template::FromJson(std::move(*json), file.string() + ".json");
    stack.pop_back();
    if (auto member = std::find(loop.begin(), loop.end(), path); member != loop.end()) {
        // Taken off the list so that a later load of this path, perhaps after the file was
        // changed, is judged afresh.
        loop.erase(member);
        Log::Error("{}.json: the template contains itself (through its nested \"template\" entries); "
                   "it is refused",
                   file.string());
        return nullptr;
    }
    return t;
}

GameObject* Instantiate(const Asset<Template>& t, Transform* parent) {
    if (!t) return nullptr;
    if (t->IsScene()) {
        Log::Error("{}: a scene cannot be instantiated as an object", t->File());
        return nullptr;
    }
    TemplateBinder binder(t->File());
    GameObject* root = Detail::BuildNode(t, t->Root(), parent, nullptr, binder, "");
    if (!root) return nullptr;
    // References are bound once the whole tree exists and before activation, so whatever
    // activation runs finds them set.
    binder.Resolve();
    // Under an inactive parent the new tree is left unactivated.
    if (!parent || parent->GetGameObject().ActiveInHierarchy()) World::Get().Activate(*root);
    return root;
}

GameObject* Instantiate(std::string_view resourcePath, Transform* parent) {
    auto t = Resources::Load<Template>(resourcePath);
    if (!t) return nullptr;
    return Instantiate(t, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    const auto& source = original.SourceTemplate();
    // Compares node addresses, so it holds only for an object built from the root of its template.
    // The copy is then built from the template again and does not carry changes made to the
    // original since.
    if (source && original.SourceNode() == &source->Root()) return Instantiate(source, parent);
    // Made in code, or a part of a bigger template: write what designers could have set.
    auto t = Template::FromJson(WriteTemplateNode(original), "<copy of " + original.Name() + ">");
    return Instantiate(t, parent);
}

// The namer is rooted at the object, so references inside the copied tree become paths relative to
// it and those leading outside become empty. Active, layer and tag are written only when they
// differ from true, 0 and empty.
Json WriteTemplateNode(const GameObject& object) {
    TemplateNamer namer(&object);
    WriteContext wctx{&namer};
    struct Writer {
        WriteContext& ctx;
        Json Node(const GameObject& o) {
            Json n = Json::object();
            n["name"] = o.Name();
            if (!o.ActiveSelf()) n["active"] = false;
            if (o.Layer() != 0) n["layer"] = o.Layer();
            if (!o.Tag().empty()) n["tag"] = o.Tag();
            const Transform& t = o.GetTransform();
            n["position"] = WriteValue(t.LocalPosition(), ctx);
            n["rotation"] = WriteValue(t.LocalEulerAngles(), ctx);
            n["scale"] = WriteValue(t.LocalScale(), ctx);
            Json comps = Json::array();
            for (auto& c : o.Components()) {
                // The transform is already covered by the position, rotation and scale keys above.
                if (dynamic_cast<const Transform*>(c.get()) || c->IsDestroying()) continue;
                const ComponentType& type = c->GetComponentType();
                // A type that cannot be created by name would be refused as unknown when the node
                // is read back.
                if (!type.create) continue;
                Json cj = WriteStruct(*type.fields, c.get(), ctx);
                Json full = Json::object();
                full["type"] = type.name;
                if (!c->IsEnabled()) full["enabled"] = false;
                for (auto it = cj.begin(); it != cj.end(); ++it)
                    full[it.key()] = it.value();
                comps.push_back(std::move(full));
            }
            if (!comps.empty()) n["components"] = std::move(comps);
            Json kids = Json::array();
            // Children already being destroyed are left out, so a copy does not bring them back.
            for (Transform* k : t.Children())
                if (!k->GetGameObject().IsDestroying()) kids.push_back(Node(k->GetGameObject()));
            if (!kids.empty()) n["children"] = std::move(kids);
            return n;
        }
    } writer{wctx};
    return writer.Node(object);
}

// Only stores the request, because the object at the path may not have been built yet.
void TemplateBinder::Defer(std::string path, std::string pointer, std::function<bool(GameObject*)> apply) {
    fixups.push_back(Fixup{std::move(path), std::move(pointer), std::move(apply)});
}

// Returns how many references could not be bound. Each failure is logged and the others are still
// tried; without a root they all fail. The list is emptied at the end, so a second call does
// nothing and returns 0.
int TemplateBinder::Resolve() {
    int failures = 0;
    for (Fixup& f : fixups) {
        GameObject* target = nullptr;
        if (root) target = (f.path == ".") ? root : root->Find(f.path);
        if (!target) {
            Log::Warn("{}: {}: no object at \"{}\"", file, f.pointer, f.path);
            ++failures;
            continue;
        }
        if (!f.apply(target)) {
            Log::Warn("{}: {}: object \"{}\" has no component of the needed type", file, f.pointer, f.path);
            ++failures;
        }
    }
    fixups.clear();
    return failures;
}

// Climbs from the object to the root collecting names, then joins them in reverse. For Hand inside
// Arm inside the root it collects Hand, Arm and returns "Arm/Hand"; the root's own name is left
// out, as Resolve looks paths up from the root and takes "." for the root itself.
std::string TemplateNamer::PathOf(const GameObject* object) const {
    if (!object || !root) return "";
    if (object == root) return ".";
    std::vector<const std::string*> names;
    for (const GameObject* o = object; o; o = o->ParentObject()) {
        if (o == root) {
            std::string path;
            for (auto it = names.rbegin(); it != names.rend(); ++it) {
                if (!path.empty()) path += '/';
                path += **it;
            }
            return path;
        }
        names.push_back(&o->Name());
    }
    return ""; // outside the tree: references do not leave their template
}

} // namespace Engine
