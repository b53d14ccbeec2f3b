#include "game/ui/lobby/pages/LobbyContentPage.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyContentPage);
