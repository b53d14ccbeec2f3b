#pragma once
// Checks of instantiated UI (and any component that wants them): required
// references that are not set, styles the theme lacks, animator targets that
// are missing. A component implements IValidatable and reports each problem
// with the field it concerns; ValidateTree walks an object tree (inactive
// objects too) and collects "Object/Path: Type.field: problem" lines. The
// test that walks every screen template relies on this.
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

class ValidationReport {
public:
    /// Records a problem of `field` on the component being checked.
    void Problem(std::string_view field, std::string_view what);
    const std::vector<std::string>& Problems() const { return problems; }
    bool Empty() const { return problems.empty(); }

    // Set by ValidateTree for each component.
    std::string objectPath;
    std::string typeName;

private:
    std::vector<std::string> problems;
};

class IValidatable {
public:
    virtual ~IValidatable() = default;
    virtual void Validate(ValidationReport& report) const = 0;
};

/// Validates every component of the tree; returns the report.
ValidationReport ValidateTree(const GameObject& root);

} // namespace Engine::UI
