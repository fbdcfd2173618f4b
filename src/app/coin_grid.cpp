/*
 * Files each coin in one cell by position and lets walks call a functor on the coins of chosen
 * cells. Resize comes first; Move then files or refiles a coin, and m_mapIndex remembers where, so
 * that it can be taken out without a search. The public walks turn positions into cell ranges,
 * clip them to the grid and pass them down to VisitBlock and VisitCell, where a false from the
 * functor ends the walk.
 */
#include "app/coin_grid.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace engine;

namespace {

// Rounds up so that a partly covered cell still counts: 480 gives 16 cells and 490 gives 17. A
// length that is negative or not finite gives none.
int CellCount(float length) {
    const int whole = std::isfinite(length) ? engine::SaturatingCast<int>(length) : 0;
    if (whole <= 0) return 0;
    return whole / CoinGrid::kCellSize + (whole % CoinGrid::kCellSize != 0 ? 1 : 0);
}

}  // namespace

void CoinGrid::Resize(const Size& world) {
    m_nColumns = CellCount(world.width);
    m_nRows = CellCount(world.height);
    m_vecCells.assign(static_cast<size_t>(m_nColumns) * m_nRows, Cell());
    m_mapIndex.clear();
    m_mapOutside.clear();
}

bool CoinGrid::InGrid(int column, int row) const {
    return column >= 0 && column < m_nColumns && row >= 0 && row < m_nRows;
}

void CoinGrid::Move(Coin* coin, int id, const Vec2& pos) {
    int column = CellOf(pos.x);
    int row = CellOf(pos.y);
    // Being off the grid on one axis is enough to be outside. Both indices become -1, so the
    // column alone tells the two cases apart later.
    if (!InGrid(column, row)) column = row = -1;
    auto found = m_mapIndex.find(coin);
    if (found != m_mapIndex.end()) {
        Place& place = found->second;
        if (place.column == column && place.row == row) return;
        // The old place must be emptied before the index entry below is overwritten, since that
        // entry is the record of where the coin was.
        Unfile(coin, place);
    }
    m_mapIndex[coin] = Place{id, column, row};
    if (column < 0) {
        m_mapOutside[id] = coin;
    } else {
        // The id is the key within a cell, so coins need distinct ids or one would displace the
        // other. A coin at (95, 40) goes to column 3, row 1.
        CellAt(column, row)[id] = coin;
    }
}

void CoinGrid::Remove(Coin* coin) {
    auto found = m_mapIndex.find(coin);
    if (found == m_mapIndex.end()) return;
    Unfile(coin, found->second);
    m_mapIndex.erase(found);
}

void CoinGrid::Unfile(const Coin*, const Place& place) {
    if (place.column < 0) {
        m_mapOutside.erase(place.id);
    } else {
        CellAt(place.column, place.row).erase(place.id);
    }
}

bool CoinGrid::GetCell(const Coin* coin, int& column, int& row) const {
    auto found = m_mapIndex.find(coin);
    if (found == m_mapIndex.end() || found->second.column < 0) return false;
    column = found->second.column;
    row = found->second.row;
    return true;
}

bool CoinGrid::IsOutside(const Coin* coin) const {
    auto found = m_mapIndex.find(coin);
    return found != m_mapIndex.end() && found->second.column < 0;
}

// The next coin is looked up after each call, so fn may change the cell it is walking.
bool CoinGrid::VisitCell(const Cell& cell, const Functor& fn) {
    auto it = cell.begin();
    while (it != cell.end()) {
        // The id is copied before the call because fn may remove this coin and its map node with
        // it; upper_bound then resumes at the next higher id.
        int id = it->first;
        if (!fn(it->second)) return false;
        it = cell.upper_bound(id);
    }
    return true;
}

// Does no bounds check, so callers clip first; a range whose minimum exceeds its maximum visits
// nothing. A coin that fn moves into a cell still ahead is met again.
bool CoinGrid::VisitBlock(int minColumn, int maxColumn, int minRow, int maxRow, const Functor& fn) const {
    for (int column = minColumn; column <= maxColumn; ++column) {
        for (int row = minRow; row <= maxRow; ++row) {
            if (!VisitCell(CellAt(column, row), fn)) return false;
        }
    }
    return true;
}

bool CoinGrid::Visit9(const Vec2& pos, const Functor& fn) const {
    int column = CellOf(pos.x);
    int row = CellOf(pos.y);
    return VisitBlock(std::max(column - 1, 0), std::min(column + 1, m_nColumns - 1), std::max(row - 1, 0),
                      std::min(row + 1, m_nRows - 1), fn);
}

bool CoinGrid::VisitRadius(const Vec2& pos, int radius, const Functor& fn) const {
    // Whole cells are visited, so fn also gets coins beyond the radius and must measure distance
    // itself if that matters. For x 100 and radius 50 the columns are 1 to 5.
    return VisitBlock(std::max(CellOf(pos.x - radius), 0), std::min(CellOf(pos.x + radius), m_nColumns - 1),
                      std::max(CellOf(pos.y - radius), 0), std::min(CellOf(pos.y + radius), m_nRows - 1), fn);
}

void CoinGrid::VisitRect(const Rect& rect, const Functor& fn) const {
    VisitBlock(std::max(CellOf(rect.getMinX()), 0), std::min(CellOf(rect.getMaxX()), m_nColumns - 1),
               std::max(CellOf(rect.getMinY()), 0), std::min(CellOf(rect.getMaxY()), m_nRows - 1), fn);
}

void CoinGrid::VisitAtHeight(float y, const Functor& fn) const {
    // std::clamp needs an upper bound no lower than the lower one, which an empty grid would not
    // give.
    if (m_nRows <= 0) return;
    int row = std::clamp(CellOf(y), 0, m_nRows - 1);
    VisitBlock(0, m_nColumns - 1, row, row, fn);
}

void CoinGrid::VisitBelowHeight(float y, const Functor& fn) const {
    for (int row = std::min(CellOf(y), m_nRows - 1); row >= 0; --row) {
        if (!VisitBlock(0, m_nColumns - 1, row, row, fn)) return;
    }
}

void CoinGrid::VisitNear(const Vec2& pos, float minRadius, float maxRadius, const Functor& fn) const {
    int column = CellOf(pos.x);
    int row = CellOf(pos.y);
    if (minRadius < kCellSize && InGrid(column, row) && !VisitCell(CellAt(column, row), fn)) return;
    static const int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const int rings = CellOf(maxRadius);  // none for a radius that is not a number
    std::vector<std::pair<int, int>> cells;
    for (int d = 1; d <= rings; ++d) {
        // Skips rings whose outer edge, measured along an axis, falls short of minRadius. For a
        // minRadius of 100, rings 1 and 2 reach 60 and 90 and are passed over, and ring 3 is the
        // first walked.
        if ((d + 1) * kCellSize < minRadius) continue;
        cells.clear();
        int c = column - d;
        int r = row - d;
        // Starts at the lower left corner and goes up, right, down and left by 2d cells each,
        // touching every ring cell once. In ring 1 five of the eight cells pass the row test.
        for (const auto& step : kSteps) {
            for (int i = 0; i < 2 * d; ++i) {
                c += step[0];
                r += step[1];
                if (r >= row && InGrid(c, r)) cells.emplace_back(c, r);
            }
        }
        for (size_t i = 1; i < cells.size(); ++i) std::swap(cells[i], cells[lrand48() % (i + 1)]);
        for (const auto& cell : cells) {
            if (!VisitCell(CellAt(cell.first, cell.second), fn)) return;
        }
    }
}
