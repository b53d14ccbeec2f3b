#include "game/ui/lobby/pages/LobbyBallsPage.h"

ENGINE_REGISTER_COMPONENT(Orvane::UI::Lobby::Pages::LobbyBallsPage);
