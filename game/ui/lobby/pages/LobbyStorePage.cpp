#include "game/ui/lobby/pages/LobbyStorePage.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyStorePage);
