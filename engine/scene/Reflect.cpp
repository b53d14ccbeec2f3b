/*
 * Moves values between JSON and C++ objects. ReadStruct walks the keys of a JSON object, looks
 * each up in a StructInfo and calls that field's read function, which for the types here ends in a
 * Serializer; WriteStruct goes the other way, field by field. Problems are reported through the
 * ReadContext rather than returned to the caller, and a value of the wrong kind leaves the target
 * as it was. The float vectors and Color share ReadFloats.
 */
#include "engine/scene/Reflect.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Engine {

const FieldInfo* StructInfo::Find(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Driven by the keys present in the JSON, so a field that is left out keeps the value the object
// already has. A bad field does not end the loop; the keys after it are still read.
void ReadStruct(const StructInfo& info, const Json& j, void* object, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error(fmt::format("expected an object, found {}", JsonKindName(j)));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = info.Find(it.key());
        if (!field) {
            // Unknown keys are skipped either way; the context only decides whether they are
            // reported.
            if (ctx.reportUnknownKeys) {
                ReadScope scope(ctx, it.key());
                ctx.Error("unknown field");
            }
            continue;
        }
        ReadScope scope(ctx, it.key());
        field->read(object, it.value(), ctx);
    }
}

// Writes every described field, even one still at its default, under the same name Find matches
// when reading.
Json WriteStruct(const StructInfo& info, const void* object, WriteContext& ctx) {
    Json o = Json::object();
    for (const FieldInfo& f : info.fields) o[f.name] = f.write(object, ctx);
    return o;
}

void Serializer<bool>::Read(const Json& j, bool& out, ReadContext& ctx) {
    if (j.is_boolean()) out = j.get<bool>();
    else ctx.Error(fmt::format("expected true or false, found {}", JsonKindName(j)));
}

namespace Detail {

// Accepts a float without a fractional part, so 3.0 reads as 3 while 3.5 is an error. Both bounds
// are inclusive, and out is written only when the result is true.
bool ReadInteger(const Json& j, long double minimum, long double maximum, long double& out, ReadContext& ctx) {
    long double v;
    if (j.is_number_integer()) v = static_cast<long double>(j.get<int64_t>());
    else if (j.is_number_unsigned()) v = static_cast<long double>(j.get<uint64_t>());
    else if (j.is_number_float()) {
        double d = j.get<double>();
        // floor leaves infinity unchanged, so the isfinite test is what rejects it.
        if (!std::isfinite(d) || std::floor(d) != d) {
            ctx.Error(fmt::format("expected a whole number, found {}", d));
            return false;
        }
        v = static_cast<long double>(d);
    } else {
        ctx.Error(fmt::format("expected a whole number, found {}", JsonKindName(j)));
        return false;
    }
    if (v < minimum || v > maximum) {
        ctx.Error(fmt::format("{} is out of range [{}, {}]", static_cast<double>(v), static_cast<double>(minimum),
                              static_cast<double>(maximum)));
        return false;
    }
    out = v;
    return true;
}

double FloatForWriting(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return static_cast<double>(value);
    double d = 0;
    std::from_chars(buffer, end, d);
    return d;
}

// Reads count floats, at most 4 because of tmp, from an array of exactly that length or from an
// object keyed by names. An object may give only some of them: {"y": 5} read over (1, 2, 3) gives
// (1, 5, 3). Values are gathered in tmp and copied at the end, so a failure halfway leaves out
// untouched.
bool ReadFloats(const Json& j, float* out, int count, const char* const* names, ReadContext& ctx) {
    float tmp[4];
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != count) {
            ctx.Error(fmt::format("expected {} numbers, found {}", count, j.size()));
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!j[i].is_number()) {
                ReadScope scope(ctx, static_cast<size_t>(i));
                ctx.Error(fmt::format("expected a number, found {}", JsonKindName(j[i])));
                return false;
            }
            tmp[i] = j[i].get<float>();
        }
    } else if (j.is_object()) {
        for (int i = 0; i < count; ++i) {
            // Starts from the current value, which is what a missing name keeps.
            tmp[i] = out[i];
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) {
                ReadScope scope(ctx, std::string(names[i]));
                ctx.Error(fmt::format("expected a number, found {}", JsonKindName(*it)));
                return false;
            }
            tmp[i] = it->get<float>();
        }
    } else {
        ctx.Error(fmt::format("expected an array of {} numbers, found {}", count, JsonKindName(j)));
        return false;
    }
    for (int i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}

} // namespace Detail

void Serializer<float>::Read(const Json& j, float& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error(fmt::format("expected a number, found {}", JsonKindName(j)));
        return;
    }
    double d = j.get<double>();
    // Checked while still a double, since converting a value beyond the float range, such as 1e39,
    // is undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        ctx.Error("number out of range");
        return;
    }
    out = static_cast<float>(d);
}

void Serializer<double>::Read(const Json& j, double& out, ReadContext& ctx) {
    if (j.is_number()) out = j.get<double>();
    else ctx.Error(fmt::format("expected a number, found {}", JsonKindName(j)));
}

// null counts as an empty string here, not as an error.
void Serializer<std::string>::Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else if (j.is_null()) out.clear();
    else ctx.Error(fmt::format("expected a string, found {}", JsonKindName(j)));
}

namespace {
// ReadFloats uses only the first count names, so one table serves vectors of two, three and four
// components.
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};
} // namespace

// Passing the address of x works because glm stores the components one after another.
void Serializer<glm::vec2>::Read(const Json& j, glm::vec2& out, ReadContext& ctx) {
    Detail::ReadFloats(j, &out.x, 2, kXyzw, ctx);
}
// Writes the array form, which Read takes back with its exact length check.
Json Serializer<glm::vec2>::Write(const glm::vec2& v, WriteContext&) {
    return Json::array({Detail::FloatForWriting(v.x), Detail::FloatForWriting(v.y)});
}
void Serializer<glm::vec3>::Read(const Json& j, glm::vec3& out, ReadContext& ctx) {
    Detail::ReadFloats(j, &out.x, 3, kXyzw, ctx);
}
Json Serializer<glm::vec3>::Write(const glm::vec3& v, WriteContext&) {
    return Json::array(
        {Detail::FloatForWriting(v.x), Detail::FloatForWriting(v.y), Detail::FloatForWriting(v.z)});
}
void Serializer<glm::vec4>::Read(const Json& j, glm::vec4& out, ReadContext& ctx) {
    Detail::ReadFloats(j, &out.x, 4, kXyzw, ctx);
}
Json Serializer<glm::vec4>::Write(const glm::vec4& v, WriteContext&) {
    return Json::array({Detail::FloatForWriting(v.x), Detail::FloatForWriting(v.y), Detail::FloatForWriting(v.z),
                        Detail::FloatForWriting(v.w)});
}
// Takes only the array form, with no x and y keys as the float vectors have. The elements go into
// a copy that starts from the current value, and it is stored after both have been tried.
void Serializer<glm::ivec2>::Read(const Json& j, glm::ivec2& out, ReadContext& ctx) {
    if (!j.is_array() || j.size() != 2) {
        ctx.Error("expected an array of 2 whole numbers");
        return;
    }
    glm::ivec2 v = out;
    for (int i = 0; i < 2; ++i) {
        ReadScope scope(ctx, static_cast<size_t>(i));
        ReadValue(j[i], v[i], ctx);
    }
    out = v;
}
Json Serializer<glm::ivec2>::Write(const glm::ivec2& v, WriteContext&) { return Json::array({v.x, v.y}); }

// Accepts a hex string, an array of three or four numbers, or an object with r, g, b and a. An
// object keeps the channels it omits, so {"a": 0.5} changes only the alpha.
void Serializer<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        if (auto c = Color::FromHex(j.get_ref<const std::string&>())) out = *c;
        else ctx.Error("expected a colour like \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    // Three numbers make the colour opaque instead of keeping the old alpha: [1, 0, 0] gives (1,
    // 0, 0, 1). Other lengths fall through to the four-channel read, which reports anything but
    // four.
    if (j.is_array() && j.size() == 3) {
        float rgb[3] = {out.r, out.g, out.b};
        if (Detail::ReadFloats(j, rgb, 3, kRgba, ctx)) out = Color(rgb[0], rgb[1], rgb[2], 1.0f);
        return;
    }
    float rgba[4] = {out.r, out.g, out.b, out.a};
    if (Detail::ReadFloats(j, rgba, 4, kRgba, ctx)) out = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
}

} // namespace Engine
