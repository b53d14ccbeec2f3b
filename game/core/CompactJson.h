#pragma once
// A fast writer of compact JSON text for describable records, straight into a string.
//
// It produces exactly the text of Engine::ToJsonText (keys in declaration order, no whitespace,
// integers as numbers, enums as their integer values) without building a JSON tree first, which makes
// saving the progress document several times cheaper. Records opt in by writing their Describe as a
// template over the field visitor (`template <class F> static void Describe(F& f)`), which serves the
// engine's reader and this writer from one declaration. Types it does not know are written through the
// engine's serializer. Strings that are not valid UTF-8 are written with U+FFFD in place of the bad
// bytes instead of failing the whole save. CompactJsonWriter writes into a buffer it keeps, for a
// document that is written again and again (the progress, at every save).
#include "engine/scene/Reflect.h"
#include "game/core/Matrix.h"
#include "game/core/StableList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane {

namespace CompactJsonDetail {

/// The text being written: a string used as a raw buffer, grown as needed, cut to length at the end.
class Out {
public:
    explicit Out(std::string& buffer) : buffer(buffer) {}
    /// Room for `n` more bytes.
    void Reserve(size_t n) {
        if (buffer.size() - used < n) Grow(n);
    }
    void Put(char c) {
        Reserve(1);
        buffer[used++] = c;
    }
    void Put(const char* text, size_t n) {
        Reserve(n);
        std::memcpy(buffer.data() + used, text, n);
        used += n;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    template <class I> void PutInteger(I value) {
        Reserve(24);
        char* at = buffer.data() + used;
        used += static_cast<size_t>(std::to_chars(at, at + 24, value).ptr - at);
    }
    size_t Used() const { return used; }

private:
    // Out of line, so the checks above stay small enough to inline everywhere.
    [[gnu::noinline]] void Grow(size_t n) { buffer.resize(std::max(buffer.size() * 2, used + n + 4096)); }

    std::string& buffer;
    size_t used = 0;
};

template <class T> void Write(const T& value, Out& out);

template <class T> class WriterFields {
public:
    WriterFields(const T& object, Out& out, bool& first) : object(object), out(out), first(first) {}

    template <size_t N, class M, class C> WriterFields& Field(const char (&name)[N], M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "member of an unrelated type");
        // ,"name": in one go; field names are plain identifiers.
        out.Reserve(N + 3);
        if (!first) out.Put(',');
        first = false;
        out.Put('"');
        out.Put(name, N - 1);
        out.Put("\":", 2);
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
    Out& out;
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

void WriteString(const std::string& value, Out& out);

template <class Range> void WriteArray(const Range& range, Out& out) {
    out.Put('[');
    bool first = true;
    for (const auto& item : range) {
        if (!first) out.Put(',');
        first = false;
        Write(item, out);
    }
    out.Put(']');
}

template <class T> void Write(const T& value, Out& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value)
            out.Put("true", 4);
        else
            out.Put("false", 5);
    } else if constexpr (std::is_integral_v<T>) {
        out.PutInteger(value);
    } else if constexpr (std::is_enum_v<T>) {
        out.PutInteger(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(value, out);
    } else if constexpr (IsVector<T>::value || IsStableList<T>::value) {
        WriteArray(value, out);
    } else if constexpr (IsMatrix<T>::value) {
        out.Put("{\"columns\":[");
        bool first = true;
        for (const auto& column : value.Columns()) {
            out.Put(first ? std::string_view("{\"cells\":") : std::string_view(",{\"cells\":"));
            first = false;
            WriteArray(column.Cells(), out);
            out.Put('}');
        }
        out.Put("]}", 2);
    } else if constexpr (WriterDescribable<T>) {
        out.Put('{');
        bool first = true;
        WriterFields<T> fields(value, out, first);
        T::Describe(fields);
        out.Put('}');
    } else {
        out.Put(Engine::WriteValue(value).dump(-1, ' ', false, Engine::Json::error_handler_t::replace));
    }
}

} // namespace CompactJsonDetail

/// The compact JSON text of a value, as Engine::ToJsonText writes it.
template <class T> std::string ToCompactJson(const T& value) {
    std::string text;
    CompactJsonDetail::Out out(text);
    CompactJsonDetail::Write(value, out);
    text.resize(out.Used());
    return text;
}

/// Writes compact JSON into a buffer it keeps, so a document written again and again costs no
/// allocation once the buffer has grown to its size.
class CompactJsonWriter {
public:
    /// The text of `value` (as ToCompactJson), valid until the next Write.
    template <class T> std::string_view Write(const T& value) {
        CompactJsonDetail::Out out(buffer);
        CompactJsonDetail::Write(value, out);
        return std::string_view(buffer.data(), out.Used());
    }

private:
    std::string buffer;
};

} // namespace Orvane
