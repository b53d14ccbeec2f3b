#include "engine/core/Log.h"

int main() {
    Engine::Log::Info("orvane starting");
    return 0;
}
