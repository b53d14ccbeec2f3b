#pragma once
// A resizable two-dimensional grid stored as a list of columns (the ball board).
//
// Column x holds the cells (x, 0), (x, 1)...; `Width` is the number of columns and `Height` the length
// of column 0 (0 without columns). `Resize` keeps every cell that lies inside both the old and the new
// size; new cells hold T's default value. Iteration is row-major, (0,0), (1,0)... then the next row,
// and reads the size again at every step, so it follows a resize made during the walk; cells missing
// from a shorter column are skipped. Indexing outside the grid is the caller's fault (asserted).
//
// Stored form: {"columns":[{"cells":[...]},...]}. Reading distrusts its input: a column whose length
// differs from column 0 is cut or padded to that height, with a log line naming the place.
#include "engine/scene/Reflect.h"

#include <cassert>
#include <cstddef>
#include <iterator>
#include <vector>

namespace Orvane {

template <class T> class MatrixColumn {
public:
    MatrixColumn() = default;
    explicit MatrixColumn(int size) { Resize(size); }

    int Size() const { return static_cast<int>(cells.size()); }
    /// Appends default cells or drops cells from the end until the column has `size` cells.
    void Resize(int size) { cells.resize(size > 0 ? static_cast<size_t>(size) : 0); }
    T& operator[](int index) {
        assert(index >= 0 && index < Size());
        return cells[static_cast<size_t>(index)];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < Size());
        return cells[static_cast<size_t>(index)];
    }
    std::vector<T>& Cells() { return cells; }
    const std::vector<T>& Cells() const { return cells; }
    bool operator==(const MatrixColumn&) const = default;

private:
    std::vector<T> cells;
};

/// One cell produced by iteration: its value and coordinates.
template <class T> class MatrixElement {
public:
    MatrixElement(T value, int x, int y) : value(value), x(x), y(y) {}
    const T& Value() const { return value; }
    int X() const { return x; }
    int Y() const { return y; }

private:
    T value;
    int x;
    int y;
};

template <class T> class Matrix {
public:
    Matrix() = default;
    Matrix(int width, int height) { Resize(width, height); }

    int Width() const { return static_cast<int>(columns.size()); }
    int Height() const { return columns.empty() ? 0 : columns.front().Size(); }

    T& operator()(int x, int y) {
        assert(x >= 0 && x < Width());
        return columns[static_cast<size_t>(x)][y];
    }
    const T& operator()(int x, int y) const {
        assert(x >= 0 && x < Width());
        return columns[static_cast<size_t>(x)][y];
    }
    /// True when (x, y) is a cell of the grid.
    bool Contains(int x, int y) const {
        return x >= 0 && x < Width() && y >= 0 && y < columns[static_cast<size_t>(x)].Size();
    }

    /// Changes the size, keeping the cells inside both sizes; new cells hold the default value.
    void Resize(int width, int height) {
        columns.resize(width > 0 ? static_cast<size_t>(width) : 0);
        for (MatrixColumn<T>& c : columns)
            c.Resize(height);
    }

    std::vector<MatrixColumn<T>>& Columns() { return columns; }
    const std::vector<MatrixColumn<T>>& Columns() const { return columns; }
    bool operator==(const Matrix&) const = default;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = MatrixElement<T>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Matrix* m, int x, int y) : matrix(m), x(x), y(y) { SkipMissing(); }
        MatrixElement<T> operator*() const { return {(*matrix)(x, y), x, y}; }
        Iterator& operator++() {
            Step();
            SkipMissing();
            return *this;
        }
        /// Only comparison with the end is meaningful: true while cells remain.
        bool operator!=(const Iterator&) const { return matrix && y < matrix->Height(); }
        bool operator==(const Iterator& o) const { return !(*this != o); }

    private:
        void Step() {
            ++x;
            if (x >= matrix->Width()) {
                x = 0;
                ++y;
            }
        }
        void SkipMissing() {
            if (!matrix) return;
            while (y < matrix->Height() && !matrix->Contains(x, y))
                Step();
        }
        const Matrix* matrix = nullptr;
        int x = 0;
        int y = 0;
    };

    /// Row-major: y = 0 first, and within a row x = 0, 1, ...
    Iterator begin() const { return Iterator(this, 0, 0); }
    Iterator end() const { return Iterator(); }

private:
    std::vector<MatrixColumn<T>> columns;
};

} // namespace Orvane

template <class T> struct Engine::Serializer<Orvane::Matrix<T>> {
    static void Read(const Json& j, Orvane::Matrix<T>& out, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error(std::string("expected an object with \"columns\", found ") +
                      std::string(JsonKindName(j)));
            return;
        }
        auto columnsIt = j.find("columns");
        if (columnsIt == j.end()) return;
        ReadScope columnsScope(ctx, "columns");
        const Json& columns = *columnsIt;
        if (!columns.is_array()) {
            ctx.Error(std::string("expected an array, found ") + std::string(JsonKindName(columns)));
            return;
        }
        Orvane::Matrix<T> result;
        result.Columns().resize(columns.size());
        for (size_t x = 0; x < columns.size(); ++x) {
            ReadScope columnScope(ctx, x);
            const Json& column = columns[x];
            if (!column.is_object()) {
                ctx.Error(std::string("expected an object with \"cells\", found ") +
                          std::string(JsonKindName(column)));
                continue;
            }
            auto cellsIt = column.find("cells");
            if (cellsIt == column.end()) continue;
            ReadScope cellsScope(ctx, "cells");
            ReadValue(*cellsIt, result.Columns()[x].Cells(), ctx);
        }
        // Every column takes the height of column 0, so the grid is rectangular again.
        const int height = result.Height();
        for (size_t x = 1; x < result.Columns().size(); ++x) {
            if (result.Columns()[x].Size() == height) continue;
            ReadScope columnScope(ctx, x);
            ctx.Error("column has " + std::to_string(result.Columns()[x].Size()) + " cells, column 0 has " +
                      std::to_string(height) + "; resized to match");
            result.Columns()[x].Resize(height);
        }
        out = std::move(result);
    }
    static Json Write(const Orvane::Matrix<T>& m, WriteContext& ctx) {
        Json columns = Json::array();
        for (const auto& c : m.Columns()) {
            Json column = Json::object();
            column["cells"] = WriteValue(c.Cells(), ctx);
            columns.push_back(std::move(column));
        }
        Json o = Json::object();
        o["columns"] = std::move(columns);
        return o;
    }
};
