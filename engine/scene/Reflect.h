#pragma once
// Designer-set fields, declared once per type.
//
// A type lists its fields in a static `Describe(Engine::Fields<T>&)`; that one
// declaration gives JSON reading (through the ReadContext of engine/core/Json.h,
// with errors that name the file and the JSON pointer of the field), JSON writing
// in declaration order, and copying of templates. Reading never throws and never
// fails as a whole: a field of the wrong type keeps its default and produces one
// log line, keys that name no field are skipped (and reported when the reader
// asks for it).
//
//     struct Bounce {
//         float speed = 10;
//         std::vector<int> levels;
//         static void Describe(Engine::Fields<Bounce>& f) {
//             f.Field("speed", &Bounce::speed).Field("levels", &Bounce::levels);
//         }
//     };
#include "engine/core/Color.h"
#include "engine/core/Json.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

class TemplateNamer;

/// What a writer needs besides the value: how to name references.
struct WriteContext {
    TemplateNamer* namer = nullptr;
};

template <class T, class Enable = void> struct Serializer;

template <class T> void ReadValue(const Json& j, T& out, ReadContext& ctx) { Serializer<T>::Read(j, out, ctx); }
template <class T> Json WriteValue(const T& value, WriteContext& ctx) { return Serializer<T>::Write(value, ctx); }
template <class T> Json WriteValue(const T& value) {
    WriteContext ctx;
    return Serializer<T>::Write(value, ctx);
}

// ---------------------------------------------------------------------------
// Structs with Describe

struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& j, ReadContext& ctx)> read;
    std::function<Json(const void* object, WriteContext& ctx)> write;
};

struct StructInfo {
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(std::string_view name) const;
};

template <class T> class Fields {
public:
    explicit Fields(StructInfo& info) : info(info) {}

    /// Declares a field stored under `name`; `C` is T or one of its bases.
    template <class M, class C> Fields& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "member of an unrelated type");
        info.fields.push_back(FieldInfo{
            name,
            [member](void* object, const Json& j, ReadContext& ctx) {
                ReadValue(j, static_cast<T*>(object)->*member, ctx);
            },
            [member](const void* object, WriteContext& ctx) {
                return WriteValue(static_cast<const T*>(object)->*member, ctx);
            },
        });
        return *this;
    }

    /// Declares the fields of a base type first, as they are stored before the derived ones.
    template <class B> Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        StructInfo baseInfo;
        Fields<B> baseFields(baseInfo);
        B::Describe(baseFields);
        for (FieldInfo& f : baseInfo.fields) {
            info.fields.push_back(FieldInfo{
                f.name,
                [r = f.read](void* object, const Json& j, ReadContext& ctx) {
                    r(static_cast<B*>(static_cast<T*>(object)), j, ctx);
                },
                [w = f.write](const void* object, WriteContext& ctx) {
                    return w(static_cast<const B*>(static_cast<const T*>(object)), ctx);
                },
            });
        }
        return *this;
    }

private:
    StructInfo& info;
};

template <class T>
concept Describable = requires(Fields<T>& f) { T::Describe(f); };

/// The field list of a describable type, built on first use.
template <Describable T> const StructInfo& StructInfoOf() {
    static const StructInfo info = [] {
        StructInfo i;
        Fields<T> f(i);
        T::Describe(f);
        return i;
    }();
    return info;
}

void ReadStruct(const StructInfo& info, const Json& j, void* object, ReadContext& ctx);
Json WriteStruct(const StructInfo& info, const void* object, WriteContext& ctx);

template <Describable T> struct Serializer<T> {
    static void Read(const Json& j, T& out, ReadContext& ctx) { ReadStruct(StructInfoOf<T>(), j, &out, ctx); }
    static Json Write(const T& value, WriteContext& ctx) { return WriteStruct(StructInfoOf<T>(), &value, ctx); }
};

// ---------------------------------------------------------------------------
// Plain values

template <> struct Serializer<bool> {
    static void Read(const Json& j, bool& out, ReadContext& ctx);
    static Json Write(bool v, WriteContext&) { return v; }
};

namespace Detail {
bool ReadInteger(const Json& j, long double minimum, long double maximum, long double& out, ReadContext& ctx);
double FloatForWriting(float value);
} // namespace Detail

template <class T>
struct Serializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, ReadContext& ctx) {
        long double v;
        if (Detail::ReadInteger(j, static_cast<long double>(std::numeric_limits<T>::min()),
                                static_cast<long double>(std::numeric_limits<T>::max()), v, ctx)) {
            if (j.is_number_integer()) out = static_cast<T>(j.get<int64_t>());
            else if (j.is_number_unsigned()) out = static_cast<T>(j.get<uint64_t>());
            else out = static_cast<T>(v);
        }
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <> struct Serializer<float> {
    static void Read(const Json& j, float& out, ReadContext& ctx);
    /// Written with the shortest text that reads back as the same float (0.1f is "0.1").
    static Json Write(float v, WriteContext&) { return Detail::FloatForWriting(v); }
};

template <> struct Serializer<double> {
    static void Read(const Json& j, double& out, ReadContext& ctx);
    static Json Write(double v, WriteContext&) { return std::isfinite(v) ? Json(v) : Json(0.0); }
};

template <> struct Serializer<std::string> {
    static void Read(const Json& j, std::string& out, ReadContext& ctx);
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

// ---------------------------------------------------------------------------
// Enumerations: stored as integers; designers may also write the name when the
// enumeration lists its names with ENGINE_ENUM_NAMES.

template <class E> struct EnumNames {
    static constexpr bool defined = false;
};

#define ENGINE_ENUM_NAMES(E, ...)                                                                          \
    template <> struct Engine::EnumNames<E> {                                                              \
        static constexpr bool defined = true;                                                              \
        static const std::vector<std::pair<E, std::string_view>>& List() {                                 \
            static const std::vector<std::pair<E, std::string_view>> list = {__VA_ARGS__};                 \
            return list;                                                                                   \
        }                                                                                                  \
    }

template <class E> std::string_view EnumName(E value) {
    if constexpr (EnumNames<E>::defined) {
        for (auto& [v, n] : EnumNames<E>::List())
            if (v == value) return n;
    }
    return {};
}

template <class E> std::optional<E> EnumFromName(std::string_view name) {
    if constexpr (EnumNames<E>::defined) {
        for (auto& [v, n] : EnumNames<E>::List())
            if (n == name) return v;
    }
    return std::nullopt;
}

template <class E> struct Serializer<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static void Read(const Json& j, E& out, ReadContext& ctx) {
        if (j.is_string()) {
            if (auto v = EnumFromName<E>(j.get_ref<const std::string&>())) out = *v;
            else ctx.Error("unknown name \"" + j.get<std::string>() + "\"");
            return;
        }
        U raw = static_cast<U>(out);
        Serializer<U>::Read(j, raw, ctx);
        out = static_cast<E>(raw);
    }
    static Json Write(E v, WriteContext&) { return static_cast<U>(v); }
};

// ---------------------------------------------------------------------------
// Containers

template <class T> struct Serializer<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error(std::string("expected an array, found ") + std::string(JsonKindName(j)));
            return;
        }
        // Read in place: references inside the items may be bound to their addresses later,
        // and moving the vector keeps its buffer.
        std::vector<T> result(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope scope(ctx, i);
            ReadValue(j[i], result[i], ctx);
        }
        out = std::move(result);
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const T& item : v) a.push_back(WriteValue(item, ctx));
        return a;
    }
};

template <class T, size_t N> struct Serializer<std::array<T, N>> {
    static void Read(const Json& j, std::array<T, N>& out, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.Error("expected an array of " + std::to_string(N) + " values");
            return;
        }
        for (size_t i = 0; i < N; ++i) {
            ReadScope scope(ctx, i);
            ReadValue(j[i], out[i], ctx);
        }
    }
    static Json Write(const std::array<T, N>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const T& item : v) a.push_back(WriteValue(item, ctx));
        return a;
    }
};

template <class Map> struct MapSerializer {
    using T = typename Map::mapped_type;
    static void Read(const Json& j, Map& out, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error(std::string("expected an object, found ") + std::string(JsonKindName(j)));
            return;
        }
        Map result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadScope scope(ctx, it.key());
            T item{};
            ReadValue(it.value(), item, ctx);
            result.emplace(it.key(), std::move(item));
        }
        out = std::move(result);
    }
    static Json Write(const Map& v, WriteContext& ctx) {
        Json o = Json::object();
        for (auto& [k, item] : v) o[k] = WriteValue(item, ctx);
        return o;
    }
};
template <class T> struct Serializer<std::map<std::string, T>> : MapSerializer<std::map<std::string, T>> {};
template <class T>
struct Serializer<std::unordered_map<std::string, T>> : MapSerializer<std::unordered_map<std::string, T>> {};

template <class T> struct Serializer<std::optional<T>> {
    static void Read(const Json& j, std::optional<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        out.emplace();
        ReadValue(j, *out, ctx);
    }
    static Json Write(const std::optional<T>& v, WriteContext& ctx) {
        return v ? WriteValue(*v, ctx) : Json(nullptr);
    }
};

// ---------------------------------------------------------------------------
// Maths types: [x, y, z] or {"x": .., "y": .., "z": ..}; colours also "#rrggbb".

namespace Detail {
bool ReadFloats(const Json& j, float* out, int count, const char* const* names, ReadContext& ctx);
}

template <> struct Serializer<glm::vec2> {
    static void Read(const Json& j, glm::vec2& out, ReadContext& ctx);
    static Json Write(const glm::vec2& v, WriteContext&);
};
template <> struct Serializer<glm::vec3> {
    static void Read(const Json& j, glm::vec3& out, ReadContext& ctx);
    static Json Write(const glm::vec3& v, WriteContext&);
};
template <> struct Serializer<glm::vec4> {
    static void Read(const Json& j, glm::vec4& out, ReadContext& ctx);
    static Json Write(const glm::vec4& v, WriteContext&);
};
template <> struct Serializer<glm::ivec2> {
    static void Read(const Json& j, glm::ivec2& out, ReadContext& ctx);
    static Json Write(const glm::ivec2& v, WriteContext&);
};
template <> struct Serializer<Color> {
    static void Read(const Json& j, Color& out, ReadContext& ctx);
    static Json Write(const Color& v, WriteContext&) { return v.ToHex(); }
};

// ---------------------------------------------------------------------------
// Whole documents

/// Reads a whole describable value from JSON text; returns false only when the text is not JSON.
template <class T> bool FromJsonText(std::string_view text, T& out, ReadContext& ctx) {
    auto j = ParseJson(text, ctx);
    if (!j) return false;
    ReadValue(*j, out, ctx);
    return true;
}

/// Compact JSON text of a value (no whitespace between tokens).
template <class T> std::string ToJsonText(const T& value) { return WriteValue(value).dump(); }

} // namespace Engine
