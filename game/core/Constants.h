#pragma once
// Fixed numbers of the game: the reference screen its layouts are made for, the asset menu roots of
// the designers' tools, and the scale from the current screen to the reference one.
#include <string_view>

namespace Orvane {

class Constants {
public:
    static constexpr int ScreenReferenceWidth = 1080;
    static constexpr int ScreenReferenceHeight = 1920;
    static constexpr std::string_view AssetMenuRoot = "Orvane/";
    static constexpr std::string_view ConfigsRoot = "Orvane/Configs/";
    static constexpr std::string_view EventConfigsRoot = "Orvane/Configs/Events/";
    static constexpr std::string_view DataBanksRoot = "Orvane/Data Banks/";
    static constexpr std::string_view ParametersRoot = "Orvane/Parameters/";
    static constexpr std::string_view LevelsRoot = "Orvane/Levels/";

    /// Current screen width in pixels / 1080.
    static float ScreenWidthAspect();
    /// Current screen height in pixels / 1920.
    static float ScreenHeightAspect();
};

} // namespace Orvane
