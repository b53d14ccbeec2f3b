/*
 * Keeps one process-wide hook log and registers both test components by type.
 */
#include "Recorder.h"

namespace Testing {
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}
} // namespace Testing

ENGINE_REGISTER_COMPONENT(Testing::Recorder);
ENGINE_REGISTER_COMPONENT(Testing::Idle);
