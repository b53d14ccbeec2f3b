#pragma once
// A fast writer of compact JSON text for describable records, straight into a string.
//
// It produces exactly the text of Engine::ToJsonText (keys in declaration order, no whitespace,
// integers as numbers, enums as their integer values) without building a JSON tree first, which makes
// saving the progress document several times cheaper. Records opt in by writing their Describe as a
// template over the field visitor (`template <class F> static void Describe(F& f)`), which serves the
// engine's reader and this writer from one declaration. Types it does not know are written through the
// engine's serializer. Strings that are not valid UTF-8 are written with U+FFFD in place of the bad
// bytes instead of failing the whole save.
#include "engine/scene/Reflect.h"
#include "game/core/Matrix.h"
#include "game/core/StableList.h"

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvane {

namespace CompactJsonDetail {

template <class T> void Write(const T& value, std::string& out);

template <class T> class WriterFields {
public:
    WriterFields(const T& object, std::string& out, bool& first) : object(object), out(out), first(first) {}

    template <class M, class C> WriterFields& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "member of an unrelated type");
        out += first ? "\"" : ",\"";
        first = false;
        out += name; // field names are plain identifiers
        out += "\":";
        Write(static_cast<const C&>(object).*member, out);
        return *this;
    }
    template <class B> WriterFields& Base() {
        WriterFields<B> base(static_cast<const B&>(object), out, first);
        B::Describe(base);
        return *this;
    }

private:
    const T& object;
    std::string& out;
    bool& first;
};

template <class T>
concept WriterDescribable = requires(WriterFields<T>& f) {
    T::Describe(f);
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStableList : std::false_type {};
template <class T> struct IsStableList<StableList<T>> : std::true_type {};
template <class T> struct IsMatrix : std::false_type {};
template <class T> struct IsMatrix<Matrix<T>> : std::true_type {};

void WriteString(const std::string& value, std::string& out);

template <class Range> void WriteArray(const Range& range, std::string& out) {
    out += '[';
    bool first = true;
    for (const auto& item : range) {
        if (!first) out += ',';
        first = false;
        Write(item, out);
    }
    out += ']';
}

template <class T> void Write(const T& value, std::string& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr);
    } else if constexpr (std::is_enum_v<T>) {
        Write(static_cast<std::underlying_type_t<T>>(value), out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(value, out);
    } else if constexpr (IsVector<T>::value || IsStableList<T>::value) {
        WriteArray(value, out);
    } else if constexpr (IsMatrix<T>::value) {
        out += "{\"columns\":[";
        bool first = true;
        for (const auto& column : value.Columns()) {
            out += first ? "{\"cells\":" : ",{\"cells\":";
            first = false;
            WriteArray(column.Cells(), out);
            out += '}';
        }
        out += "]}";
    } else if constexpr (WriterDescribable<T>) {
        out += '{';
        bool first = true;
        WriterFields<T> fields(value, out, first);
        T::Describe(fields);
        out += '}';
    } else {
        out += Engine::WriteValue(value).dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
    }
}

} // namespace CompactJsonDetail

/// The compact JSON text of a value, as Engine::ToJsonText writes it.
template <class T> std::string ToCompactJson(const T& value) {
    std::string out;
    out.reserve(4096);
    CompactJsonDetail::Write(value, out);
    return out;
}

} // namespace Orvane
