/*
 * Checks how the coin grid files coins into square cells of 30 units and in which order its walks
 * reach them. A test sizes the grid, files fake coins by position, then compares what a walk hands
 * out with a written list. The walks pass on coin pointers, so the fixture keeps a map from
 * pointer to cell, which the recording functor reads. Resize has to come before the fill, because
 * the fill loops over the grid's current columns and rows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "../game_fixture.h"
#include "app/coin_grid.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

using Cell = std::pair<int, int>;

// The grid never looks inside a coin, so slots of plain bytes stand in for coins.
class CoinGridTest : public GameFixture {
protected:
    // The pointer serves as an identity and must not be dereferenced, since no Coin lives there.
    // The index has to stay below the size of m_slots.
    Coin* FakeCoin(int index) { return reinterpret_cast<Coin*>(&m_slots[index]); }

    // One coin in every cell; coin ids grow with the column, then the row.
    void FillEveryCell() {
        for (int column = 0; column < m_grid.GetColumns(); ++column) {
            for (int row = 0; row < m_grid.GetRows(); ++row) {
                // With 10 rows, cell (2, 3) gets index 23, coin id 24 and the position (75, 105),
                // which is the middle of the cell.
                int index = column * m_grid.GetRows() + row;
                m_grid.Move(FakeCoin(index), index + 1, Vec2(column * 30 + 15, row * 30 + 15));
                m_cellOf[FakeCoin(index)] = Cell(column, row);
            }
        }
    }

    // Records the cells visited, in order.
    CoinGrid::Functor Record(std::vector<Cell>& visited) {
        // The functor holds the vector by reference, so the vector must outlive the walk. A coin
        // that FillEveryCell did not file makes at() throw instead of adding a made-up cell.
        return [this, &visited](Coin* coin) {
            visited.push_back(m_cellOf.at(coin));
            return true;
        };
    }

    CoinGrid m_grid;
    // One byte per coin gives distinct addresses; the largest fill here takes 30 x 30 = 900 of
    // them.
    char m_slots[2000] = {};
    std::map<Coin*, Cell> m_cellOf;
};

TEST_F(CoinGridTest, ColumnsAndRowsCoverTheWholeWorld) {
    // Counts round up: 1000 / 30 = 33.3 gives 34 columns and 31 / 30 gives 2 rows, while 990 / 30
    // is exactly 33 and adds none. An empty world has no cells.
    const struct {
        Size world;
        int columns;
        int rows;
    } cases[] = {
        {Size(1000, 900), 34, 30},
        {Size(990, 899.5f), 33, 30},
        {Size(30, 31), 1, 2},
        {Size(0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        m_grid.Resize(c.world);
        EXPECT_EQ(m_grid.GetColumns(), c.columns) << c.world.width;
        EXPECT_EQ(m_grid.GetRows(), c.rows) << c.world.height;
    }
}

TEST_F(CoinGridTest, PositionsFileIntoTheirCellOrOutside) {
    m_grid.Resize(Size(1000, 900));
    // Dividing by 30 cuts toward zero, so -29.9 still lands in cell 0 while -30 gives -1 and is
    // outside. At the far side 1020 / 30 = 34 is one past the last column, 33, and 900 / 30 = 30
    // is one past the last row, 29.
    const struct {
        Vec2 pos;
        int column;  // -1: outside
        int row;
    } cases[] = {
        {Vec2(-10, 10), 0, 0},
        {Vec2(-29.9f, 10), 0, 0},
        {Vec2(-30, 10), -1, -1},
        {Vec2(-31, 10), -1, -1},
        {Vec2(29.9f, 0), 0, 0},
        {Vec2(30, 0), 1, 0},
        {Vec2(999, 899), 33, 29},
        {Vec2(1020, 10), -1, -1},
        {Vec2(10, -20), 0, 0},
        {Vec2(10, 900), -1, -1},
        // A point that is not finite, or past the int range, lies outside.
        {Vec2(std::nanf(""), 10), -1, -1},
        {Vec2(10, INFINITY), -1, -1},
        {Vec2(-1e30f, 10), -1, -1},
        {Vec2(1e30f, 10), -1, -1},
    };
    for (const auto& c : cases) {
        Coin* coin = FakeCoin(0);
        // The same coin is filed again for each row, so a case also shows that the coin's previous
        // cell or outside state was replaced.
        m_grid.Move(coin, 1, c.pos);
        int column = -1;
        int row = -1;
        bool inGrid = m_grid.GetCell(coin, column, row);
        EXPECT_EQ(inGrid, c.column >= 0) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(m_grid.IsOutside(coin), c.column < 0) << c.pos.x << "," << c.pos.y;
        if (inGrid) {
            EXPECT_EQ(Cell(column, row), Cell(c.column, c.row)) << c.pos.x << "," << c.pos.y;
        }
    }
}

TEST_F(CoinGridTest, CoinsOutsideOrRemovedAreFoundByNoWalk) {
    m_grid.Resize(Size(300, 300));
    m_grid.Move(FakeCoin(0), 1, Vec2(-31, 10));
    m_grid.Move(FakeCoin(1), 2, Vec2(15, 15));
    m_grid.Move(FakeCoin(2), 3, Vec2(16, 16));
    m_grid.Remove(FakeCoin(2));
    std::vector<Coin*> found;
    // The rectangle reaches past the grid on all sides and covers the coin at x = -31, so that
    // coin is missing because it was filed outside, not because the area was too small.
    m_grid.VisitRect(Rect(-100, -100, 500, 500), [&](Coin* coin) {
        found.push_back(coin);
        return true;
    });
    EXPECT_EQ(found, std::vector<Coin*>{FakeCoin(1)});
}

TEST_F(CoinGridTest, BlockWalksVisitTheirCellsColumnsOuterRowsInner) {
    m_grid.Resize(Size(300, 300));  // 10 x 10
    FillEveryCell();
    // The radius case spans (100 - 40) / 30 = 2 to (100 + 40) / 30 = 4 on both axes. It selects
    // whole cells, not distances: the coin at (135, 135) is 49.5 away and is still visited. The
    // rectangle's top edge at y = 30 takes in row 1, and its parts beyond the grid are clamped, as
    // is the height of 1000, which becomes row 9.
    const struct {
        const char* name;
        std::function<void(const CoinGrid::Functor&)> walk;
        std::vector<Cell> cells;
    } cases[] = {
        {"9 grid in the middle",
         [&](const CoinGrid::Functor& fn) { m_grid.Visit9(Vec2(45, 45), fn); },
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
        {"9 grid at the corner",
         [&](const CoinGrid::Functor& fn) { m_grid.Visit9(Vec2(5, 5), fn); },
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"radius",
         [&](const CoinGrid::Functor& fn) { m_grid.VisitRadius(Vec2(100, 100), 40, fn); },
         {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}},
        {"rectangle",
         [&](const CoinGrid::Functor& fn) { m_grid.VisitRect(Rect(250, -40, 100, 70), fn); },
         {{8, 0}, {8, 1}, {9, 0}, {9, 1}}},
        {"at a height",
         [&](const CoinGrid::Functor& fn) { m_grid.VisitAtHeight(1000, fn); },
         {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}}},
    };
    for (const auto& c : cases) {
        std::vector<Cell> visited;
        c.walk(Record(visited));
        EXPECT_EQ(visited, c.cells) << c.name;
    }
}

TEST_F(CoinGridTest, BelowHeightWalksRowsDownToTheGround) {
    m_grid.Resize(Size(60, 300));  // 2 x 10
    FillEveryCell();
    std::vector<Cell> visited;
    // 75 / 30 gives row 2 as the start. Rows are the outer loop here, unlike in the block walks.
    m_grid.VisitBelowHeight(75, Record(visited));
    EXPECT_EQ(visited, (std::vector<Cell>{{0, 2}, {1, 2}, {0, 1}, {1, 1}, {0, 0}, {1, 0}}));
}

TEST_F(CoinGridTest, AFalseFromTheFunctorStopsTheWholeWalk) {
    m_grid.Resize(Size(300, 300));
    FillEveryCell();
    int calls = 0;
    // The second call returns false while the first column still has a cell left. Leaving just the
    // inner loop would go on to the next column and raise the count above 2.
    bool finished = m_grid.Visit9(Vec2(45, 45), [&](Coin*) { return ++calls < 2; });
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(m_grid.Visit9(Vec2(45, 45), [](Coin*) { return true; }));
}

TEST_F(CoinGridTest, ACellKeepsItsCoinsByIdAndSurvivesChangesDuringTheWalk) {
    m_grid.Resize(Size(300, 300));
    for (int id : {7, 3, 5, 9}) m_grid.Move(FakeCoin(id), id, Vec2(10, 10));
    std::vector<Coin*> order;
    m_grid.Visit9(Vec2(10, 10), [&](Coin* coin) {
        order.push_back(coin);
        // The coin after the first moves away, and a new one arrives behind the walk.
        if (coin == FakeCoin(3)) {
            // Coin 5 would have been next and coin 1 sorts before coin 3, so the walk must skip to
            // 7 without following the moved coin or turning back.
            m_grid.Move(FakeCoin(5), 5, Vec2(200, 200));
            m_grid.Move(FakeCoin(1), 1, Vec2(10, 10));
        }
        return true;
    });
    EXPECT_EQ(order, (std::vector<Coin*>{FakeCoin(3), FakeCoin(7), FakeCoin(9)}));
}

TEST_F(CoinGridTest, NearSearchGoesRingByRingAndOnlyUpward) {
    m_grid.Resize(Size(900, 900));  // 30 x 30
    FillEveryCell();
    // The fixed seed makes draws from this generator repeatable. The checks leave the order within
    // a ring open.
    srand48(7);
    std::vector<Cell> visited;
    m_grid.VisitNear(Vec2(15 * 30 + 5, 15 * 30 + 5), 90, 150, Record(visited));

    std::set<Cell> expected;
    // A ring is the larger of the column and row offsets, so (18, 16) belongs to ring 3. The
    // distances 90 to 150 admit rings 2 to 5, and rows start at the centre's own, which makes 9 +
    // 13 + 17 + 21 = 60 cells, none of them cut off by the grid's border.
    for (int d = 2; d <= 5; ++d) {
        for (int c = 15 - d; c <= 15 + d; ++c) {
            for (int r = 15; r <= 15 + d; ++r) {
                if (std::max(std::abs(c - 15), std::abs(r - 15)) == d) expected.insert(Cell(c, r));
            }
        }
    }
    EXPECT_EQ(std::set<Cell>(visited.begin(), visited.end()), expected);
    // The set above hides duplicates; comparing sizes catches a cell visited twice.
    EXPECT_EQ(visited.size(), expected.size());
    int lastRing = 0;
    for (const Cell& cell : visited) {
        int ring = std::max(std::abs(cell.first - 15), std::abs(cell.second - 15));
        EXPECT_GE(ring, lastRing);
        lastRing = ring;
    }

    std::vector<Cell> near;
    m_grid.VisitNear(Vec2(5, 5), 0, 30, Record(near));
    EXPECT_EQ(near.front(), Cell(0, 0)) << "the centre cell comes first";
    EXPECT_EQ(std::set<Cell>(near.begin(), near.end()), (std::set<Cell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

}  // namespace
