#pragma once
// Templates: JSON descriptions of object trees, and their instantiation.
//
// A node:
//   { "name": "Cube", "active": true, "layer": 0, "tag": "",
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Cube", "health": 3, "label": "Label" } ],
//     "children": [ ...nodes... ],
//     "template": "Templates/Other",                       (optional: instance of another template)
//     "overrides": { "Child/Path": { "Type": { "field": 1 } } } }  (fields of that instance)
// A scene file is { "objects": [ ...nodes... ] }.
// Rotation is Euler degrees; scale may be one number. A field that refers to an
// object or component of the same template gives its path from the template's
// root by names ("." is the root itself, "" is none). Asset fields give a
// resource path. Templates are checked when loaded: unknown keys, unknown
// component types, fields of the wrong type and unresolvable references are
// reported with the file and JSON path, and the rest still loads.
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Template {
public:
    /// Checks and keeps a parsed template; problems are logged with `file`.
    static std::shared_ptr<Template> FromJson(Json json, std::string file);
    const std::string& File() const { return file; }
    const Json& Root() const { return json; }
    bool IsScene() const { return json.is_object() && json.contains("objects"); }
    /// Problems found when it was checked.
    int ErrorCount() const { return errors; }
    const std::vector<std::string>& Messages() const { return messages; }

private:
    std::string file;
    Json json;
    int errors = 0;
    std::vector<std::string> messages;
};

template <> struct ResourceLoader<Template> {
    static std::shared_ptr<Template> Load(const std::filesystem::path& file, const std::string& path);
};

/// Makes a copy of the template's object tree under `parent` (or as a root of the active scene).
GameObject* Instantiate(const Asset<Template>& t, Transform* parent = nullptr);
/// Instantiates the template at a resource path; nullptr (and a log line) if it is missing.
GameObject* Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
/// Copies a live object by making its template again, so run-time fields are not copied.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
/// Copies the object of a component and returns the same component in the copy.
template <class T> T* InstantiateComponent(const T& original, Transform* parent = nullptr) {
    const GameObject& o = original.GetGameObject();
    int index = 0;
    for (auto& c : o.Components()) {
        if (c.get() == &original) break;
        ++index;
    }
    GameObject* copy = Instantiate(o, parent);
    if (!copy || index >= static_cast<int>(copy->Components().size())) return nullptr;
    return dynamic_cast<T*>(copy->Components()[index].get());
}

/// Writes a live object tree as a template node (designer fields only).
Json WriteTemplateNode(const GameObject& object);

/// Resolves object and component paths while a template is instantiated.
class TemplateBinder {
public:
    explicit TemplateBinder(std::string file) : file(std::move(file)) {}
    void SetRoot(GameObject* r) { root = r; }
    /// Runs `apply` with the object at `path` once the whole tree exists.
    void Defer(std::string path, std::string pointer, std::function<bool(GameObject*)> apply);
    /// Resolves everything deferred; returns the number of failures (logged).
    int Resolve();

private:
    struct Fixup {
        std::string path, pointer;
        std::function<bool(GameObject*)> apply;
    };
    std::string file;
    GameObject* root = nullptr;
    std::vector<Fixup> fixups;
};

/// Names objects relative to a root while a tree is written.
class TemplateNamer {
public:
    explicit TemplateNamer(const GameObject* root) : root(root) {}
    /// "." for the root, "A/B" for a descendant, "" when outside the tree or none.
    std::string PathOf(const GameObject* object) const;

private:
    const GameObject* root;
};

template <class T> struct Serializer<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Error(std::string("expected an object path, found ") + std::string(JsonKindName(j)));
            return;
        }
        const std::string& path = j.get_ref<const std::string&>();
        if (path.empty()) {
            out.Reset();
            return;
        }
        if (!ctx.binder) return; // checked later, when instantiated
        Ref<T>* target = &out;
        ctx.binder->Defer(path, ctx.Pointer(), [target](GameObject* object) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = object;
                return true;
            } else {
                T* c = object->GetComponent<T>();
                *target = c;
                return c != nullptr;
            }
        });
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* object = v.Get();
        if (!object || !ctx.namer) return "";
        if constexpr (std::is_same_v<T, GameObject>) return ctx.namer->PathOf(object);
        else return ctx.namer->PathOf(&object->GetGameObject());
    }
};

} // namespace Engine
