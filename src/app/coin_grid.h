#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/saturating.h"

class Coin;

// The coins of the battle world filed in cells of 30 x 30 pixels, for the neighbourhood walks of bullets,
// towers, collectors and bosses. Coins outside the grid are kept aside and no walk finds them. Each cell
// keeps its coins by thing id, so every walk visits them in the same order from run to run. A walk may
// move, add or remove coins from inside its functor.
class CoinGrid {
public:
    using Functor = std::function<bool(Coin*)>;
    static constexpr int kCellSize = 30;

    // Sizes the grid for a world and forgets every coin.
    void Resize(const engine::Size& world);
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }

    // Files the coin under its position.
    void Move(Coin* coin, int id, const engine::Vec2& pos);
    void Remove(Coin* coin);
    // The cell the coin is filed in; false when it is outside the grid or not filed.
    bool GetCell(const Coin* coin, int& column, int& row) const;
    bool IsOutside(const Coin* coin) const;

    // Every walk calls fn for the coins of the cells it visits and stops at the first false; those returning
    // bool give false when fn stopped them.
    // The cell of pos and its eight neighbours.
    bool Visit9(const engine::Vec2& pos, const Functor& fn) const;
    // The cells of the square reaching radius around pos.
    bool VisitRadius(const engine::Vec2& pos, int radius, const Functor& fn) const;
    void VisitRect(const engine::Rect& rect, const Functor& fn) const;
    // The row of height y, left to right.
    void VisitAtHeight(float y, const Functor& fn) const;
    // The rows from height y down to the ground, each left to right.
    void VisitBelowHeight(float y, const Functor& fn) const;
    // Near to far and only upward: the centre cell, then rings around it in a shuffled order, each ring's
    // cells at the centre's row or above, from minRadius out to maxRadius.
    void VisitNear(const engine::Vec2& pos, float minRadius, float maxRadius, const Functor& fn) const;

private:
    using Cell = std::map<int, Coin*>;
    struct Place {
        int id;
        int column;  // -1: outside the grid
        int row;
    };

    // A point that is not finite lies outside the grid (-1); far points hold at the ends of the int range.
    static int CellOf(float coordinate) {
        return std::isfinite(coordinate) ? engine::SaturatingCast<int>(coordinate / kCellSize) : -1;
    }
    bool InGrid(int column, int row) const;
    const Cell& CellAt(int column, int row) const { return m_vecCells[column * m_nRows + row]; }
    Cell& CellAt(int column, int row) { return m_vecCells[column * m_nRows + row]; }
    // False when fn stopped the walk.
    static bool VisitCell(const Cell& cell, const Functor& fn);
    bool VisitBlock(int minColumn, int maxColumn, int minRow, int maxRow, const Functor& fn) const;
    // Takes the coin out of where it is filed.
    void Unfile(const Coin* coin, const Place& place);

    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<Cell> m_vecCells;
    std::map<const Coin*, Place> m_mapIndex;
    Cell m_mapOutside;
};
