#include "game/core/CompactJson.h"

namespace Orvane::CompactJsonDetail {

void WriteString(const std::string& value, Out& out) {
    // Plain printable ASCII needs no escaping; anything else goes through the engine's JSON library,
    // which escapes exactly as the reader expects and replaces broken UTF-8.
    bool plain = true;
    for (unsigned char c : value)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    if (plain) {
        out.Reserve(value.size() + 2);
        out.Put('"');
        out.Put(value);
        out.Put('"');
        return;
    }
    out.Put(Engine::Json(value).dump(-1, ' ', false, Engine::Json::error_handler_t::replace));
}

} // namespace Orvane::CompactJsonDetail
