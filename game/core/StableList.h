#pragma once
// A list whose elements never move.
//
// Saved records are handed out by reference (a daily quest's tracker keeps its progress entry), so a
// list that grows later must not relocate the entries it already gave away. StableList keeps each
// element in its own allocation; references stay valid until the element is removed or the list is
// cleared. Stored as a plain JSON array of its elements.
#include "engine/scene/Reflect.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvane {

template <class T> class StableList {
public:
    StableList() = default;
    StableList(const StableList& o) { *this = o; }
    StableList& operator=(const StableList& o) {
        if (this == &o) return *this;
        items.clear();
        for (const auto& p : o.items)
            items.push_back(std::make_unique<T>(*p));
        return *this;
    }
    StableList(StableList&&) noexcept = default;
    StableList& operator=(StableList&&) noexcept = default;

    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    T& operator[](size_t i) { return *items[i]; }
    const T& operator[](size_t i) const { return *items[i]; }
    /// Appends an element and returns it; earlier references stay valid.
    T& push_back(T value) {
        items.push_back(std::make_unique<T>(std::move(value)));
        return *items.back();
    }
    void clear() { items.clear(); }

    template <class P> T* FindIf(P&& predicate) {
        for (auto& p : items)
            if (predicate(*p)) return p.get();
        return nullptr;
    }

    template <class It> class Iter {
    public:
        explicit Iter(It it) : it(it) {}
        auto& operator*() const { return **it; }
        auto* operator->() const { return it->get(); }
        Iter& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const Iter& o) const { return it != o.it; }
        bool operator==(const Iter& o) const { return it == o.it; }

    private:
        It it;
    };
    using iterator = Iter<typename std::vector<std::unique_ptr<T>>::iterator>;
    using const_iterator = Iter<typename std::vector<std::unique_ptr<T>>::const_iterator>;
    iterator begin() { return iterator(items.begin()); }
    iterator end() { return iterator(items.end()); }
    const_iterator begin() const { return const_iterator(items.begin()); }
    const_iterator end() const { return const_iterator(items.end()); }

private:
    std::vector<std::unique_ptr<T>> items;
};

} // namespace Orvane

template <class T> struct Engine::Serializer<Orvane::StableList<T>> {
    static void Read(const Json& j, Orvane::StableList<T>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error(std::string("expected an array, found ") + std::string(JsonKindName(j)));
            return;
        }
        Orvane::StableList<T> result;
        for (size_t i = 0; i < j.size(); ++i) {
            ReadScope scope(ctx, i);
            T item{};
            ReadValue(j[i], item, ctx);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
    static Json Write(const Orvane::StableList<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const T& item : v)
            a.push_back(WriteValue(item, ctx));
        return a;
    }
};
