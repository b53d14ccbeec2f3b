#pragma once
// Saved list of completed tutorials (PlayerProgress.tutorialsData), in order of completion.
#include "engine/scene/Reflect.h"

#include <cstdint>
#include <vector>

namespace Orvane::Tutorials {

enum class ETutorialType : int32_t {
    Balls = 0,
    Talents = 1,
    Content = 2,
};

class TutorialsData {
public:
    const std::vector<ETutorialType>& CompletedTutorials() const { return completedTutorials; }
    bool IsTutorialCompleted(ETutorialType type) const;
    /// Records a tutorial as completed (once); saves.
    void CompleteTutorial(ETutorialType type);

    template <class F> static void Describe(F& f) {
        f.Field("completedTutorials", &TutorialsData::completedTutorials);
    }

private:
    std::vector<ETutorialType> completedTutorials;
};

} // namespace Orvane::Tutorials

ENGINE_ENUM_NAMES(Orvane::Tutorials::ETutorialType, {Orvane::Tutorials::ETutorialType::Balls, "Balls"},
                  {Orvane::Tutorials::ETutorialType::Talents, "Talents"},
                  {Orvane::Tutorials::ETutorialType::Content, "Content"});
