#include "game/core/Statics.h"

#include <vector>

namespace Orvane {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void Statics::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void Statics::ResetAll() {
    // A reset may create (and so register) nothing new, but take the list first to be safe.
    std::vector<std::function<void()>> resets;
    resets.swap(Resets());
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
        (*it)();
}

} // namespace Orvane
