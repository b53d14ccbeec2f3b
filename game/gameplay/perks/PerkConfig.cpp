/*
 * Keeps a table of perk effect classes by name, checks the loaded perk bank and converts effects
 * to and from JSON. Factories are added through Register; the JSON reader takes the "type" field,
 * has Create build the matching object and lets that object read the remaining fields. Validate
 * runs over the loaded items, logs what is wrong and remembers the unusable ones, which IsUsable
 * then looks up. Title combines a perk's localized text with the values its effect supplies.
 */
#include "game/gameplay/perks/PerkConfig.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

namespace Orvane::Perks {

namespace {
struct Registry {
    std::vector<std::pair<std::string, PerkParameters::Factory>> classes;
};
Registry& Classes() {
    // Built on first use, so classes can be registered during static initialisation of other
    // source files, whatever order those run in.
    static Registry registry;
    return registry;
}
} // namespace

void PerkParameters::Register(std::string typeName, Factory factory) {
    auto& classes = Classes().classes;
    for (auto& [name, existing] : classes)
        if (name == typeName) {
            // Registering a name again replaces its factory in place, so names stay unique and
            // TypeNames keeps its order.
            existing = std::move(factory);
            return;
        }
    classes.emplace_back(std::move(typeName), std::move(factory));
}

std::shared_ptr<PerkParameters> PerkParameters::Create(std::string_view typeName) {
    for (const auto& [name, factory] : Classes().classes)
        if (name == typeName) return factory();
    return nullptr;
}

std::vector<std::string> PerkParameters::TypeNames() {
    std::vector<std::string> names;
    for (const auto& entry : Classes().classes)
        names.push_back(entry.first);
    return names;
}

std::vector<std::string> PerkConfig::FormattedParameters() const {
    return perkParameters ? perkParameters->FormattedParameters() : std::vector<std::string>{};
}

std::string PerkConfig::Title() const {
    // Held in a named local because the span passed to Format points into it.
    const std::vector<std::string> args = FormattedParameters();
    return Engine::Localization::Format(Engine::Localization::Get(perkName),
                                        std::span<const std::string>(args));
}

int PerkBank::Validate(std::string_view file) {
    // Starts afresh, so Validate can be run again. The list holds addresses of elements in items:
    // after items is changed or reallocated they no longer match, and Validate must run again.
    broken.clear();
    int reported = 0;
    // Logs the place as a path into the bank's JSON, such as /items/3/id, and counts each report,
    // including those that leave the perk usable.
    auto report = [&](size_t index, std::string_view field, std::string_view what) {
        Engine::Log::Error("{}: /items/{}/{}: {}", file, index, field, what);
        ++reported;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const PerkConfig& perk = items[i];
        bool bad = false;
        if (perk.ID() <= 0) {
            report(i, "id", "a perk needs a positive id");
            bad = true;
        }
        // Looks at earlier items alone, so the first holder of an id stays usable: with ids 4, 7,
        // 4, item 2 is reported as repeating item 0. Ids of 0 or below are skipped because they
        // were reported above, and the break keeps it to one report per item.
        for (size_t j = 0; j < i; ++j)
            if (items[j].ID() == perk.ID() && perk.ID() > 0) {
                report(
                    i, "id",
                    fmt::format("id {} is already used by item {}; this one is never offered", perk.ID(), j));
                bad = true;
                break;
            }
        if (!perk.perkParameters) {
            report(i, "perkParameters", "no effect; the perk is never offered");
            bad = true;
        }
        // The reports from here on do not set bad: the perk stays usable despite them.
        if (perk.weight < 0) report(i, "weight", "a weight below 0 counts as 0");
        if (perk.numberOfDropsPerGame < 0) report(i, "numberOfDropsPerGame", "a limit below 0 means never");
        if (perk.perkName.empty()) report(i, "perkName", "no title key");
        for (size_t c = 0; c < perk.perkConditions.size(); ++c) {
            const PerkCondition& condition = perk.perkConditions[c];
            if (condition.type == EPerkConditionType::Health &&
                (condition.health < 0.0f || condition.health > 1.0f))
                report(i, fmt::format("perkConditions/{}/health", c), "a health fraction belongs in [0, 1]");
        }
        if (bad) broken.push_back(&perk);
    }
    return reported;
}

bool PerkBank::IsUsable(const PerkConfig& perk) const {
    // Compares addresses, not ids, so pass the element of items itself; a copy of a broken perk
    // would count as usable. Before Validate has run, every perk does.
    return std::find(broken.begin(), broken.end(), &perk) == broken.end();
}

} // namespace Orvane::Perks

using Orvane::Perks::PerkParameters;

void Engine::Serializer<std::shared_ptr<const PerkParameters>>::Read(
    const Json& j, std::shared_ptr<const PerkParameters>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object()) {
        // This error and the next leave out as it was, whereas an unknown class name clears it.
        ctx.Error("expected an effect object with a \"type\"");
        return;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        ctx.Error("the effect needs a \"type\" naming its class");
        return;
    }
    const std::string name = type->get<std::string>();
    std::shared_ptr<PerkParameters> effect = PerkParameters::Create(name);
    if (!effect) {
        // The scope places the error at the "type" field, and the message lists the registered
        // names to help find a misspelling.
        ReadScope scope(ctx, "type");
        std::string known;
        for (const std::string& n : PerkParameters::TypeNames())
            known += (known.empty() ? "" : ", ") + n;
        ctx.Error(fmt::format("unknown perk effect \"{}\" (known: {})", name, known));
        out.reset();
        return;
    }
    // Works on a copy, since j is const, and removes "type" so that the effect sees its own fields
    // alone.
    Json fields = j;
    fields.erase("type");
    effect->Read(fields, ctx);
    // Handed over last, because out points to a const effect that can no longer be read into. The
    // effect is stored even if its Read reported errors.
    out = std::move(effect);
}

Engine::Json Engine::Serializer<std::shared_ptr<const PerkParameters>>::Write(
    const std::shared_ptr<const PerkParameters>& value, WriteContext& ctx) {
    // A missing effect is written as JSON null, which Read turns back into an empty pointer.
    if (!value) return nullptr;
    Json j = Json::object();
    j["type"] = std::string(value->TypeName());
    Json fields = value->Write(ctx);
    // The effect's fields are laid beside "type" in one flat object, the shape Read expects; an
    // effect field named "type" would overwrite the class name.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        j[it.key()] = it.value();
    return j;
}
