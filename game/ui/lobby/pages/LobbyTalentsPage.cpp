#include "game/ui/lobby/pages/LobbyTalentsPage.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyTalentsPage);
