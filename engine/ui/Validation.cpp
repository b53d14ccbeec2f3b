/*
 * Walks an object tree depth first, parents before children, and gathers problem lines in one
 * report. Components that implement IValidatable add their own; the walk itself checks the theme
 * styles of images and labels.
 */
#include "engine/ui/Validation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"

#include <fmt/format.h>

namespace Engine::UI {

// Needs objectPath and typeName set beforehand, as Walk does. A result reads "Popup/Volume:
// Slider.maxValue: is below minValue".
void ValidationReport::Problem(std::string_view field, std::string_view what) {
    problems.push_back(fmt::format("{}: {}.{}: {}", objectPath, typeName, field, what));
}

namespace {

void Walk(const GameObject& o, ValidationReport& r) {
    r.objectPath = ObjectPath(o);
    for (const auto& c : o.Components()) {
        // A component being destroyed can still be in the list; its problems no longer matter.
        if (c->IsDestroying()) continue;
        r.typeName = c->GetComponentType().name;
        if (auto* v = dynamic_cast<const IValidatable*>(c.get())) v->Validate(r);
        // Theme names on the stock graphics.
        if (auto* img = dynamic_cast<const Image*>(c.get());
            img && !img->Style().empty() && !Theme::Current().FindPanel(img->Style()))
            r.Problem("style", fmt::format("the theme has no panel or button style \"{}\"", img->Style()));
        // An empty style means none was chosen, which is not a problem.
        if (auto* lab = dynamic_cast<const Label*>(c.get());
            lab && !lab->Style().empty() && !Theme::Current().FindText(lab->Style()))
            r.Problem("style", fmt::format("the theme has no text style \"{}\"", lab->Style()));
    }
    for (Transform* t : o.GetTransform().Children())
        Walk(t->GetGameObject(), r);
}

} // namespace

ValidationReport ValidateTree(const GameObject& root) {
    ValidationReport r;
    Walk(root, r);
    return r;
}

} // namespace Engine::UI
