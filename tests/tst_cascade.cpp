// The linking rule of the diagram on cells of its own, without the widget
// layer: one change of one cell, from the start state and in a linked row,
// stays within the bounds the rule promises, and clearing empties every row
// in row order. A cell here does what a text box does for the rule: an equal
// text sets nothing, any other text runs the cell's handler before the set
// returns.
#include <QTest>
#include <array>
#include <functional>

#include "diagram/Linking.h"

namespace {

// Positions 1 and 2 start empty, 3 and 4 with "?".
String startText(std::size_t p) { return String(p < 2 ? 0 : 1, u'?'); }

struct Cell {
    String text;
    std::function<void()> onChange;
    int sets = 0;
    int changes = 0;

    String Text() const { return text; }
    void SetText(const String& t)
    {
        ++sets;
        if (t == text)
            return;
        text = t;
        ++changes;
        if (onChange)
            onChange();
    }
};

// Four rows of four cells in their start state, each cell linked to its row.
struct Diagram {
    std::array<std::array<Cell, 4>, 4> cells;
    int handlers = 0;
    int depth = 0;
    int maxDepth = 0;

    Diagram()
    {
        for (std::size_t r = 0; r < 4; ++r) {
            for (std::size_t p = 0; p < 4; ++p) {
                cells[r][p].text = startText(p);
                cells[r][p].onChange = [this, r, p] {
                    ++handlers;
                    maxDepth = std::max(maxDepth, ++depth);
                    CopyToRow<Cell>(row(r), static_cast<int>(p) + 1);
                    --depth;
                };
            }
        }
    }
    Row<Cell> row(std::size_t r) { return {&cells[r][0], &cells[r][1], &cells[r][2], &cells[r][3]}; }
    void resetCounts()
    {
        handlers = maxDepth = 0;
        for (auto& r : cells)
            for (Cell& c : r)
                c.sets = c.changes = 0;
    }
    // The user's own edit: the text changes, then the box notifies.
    void type(std::size_t r, std::size_t p, const String& t)
    {
        Cell& c = cells[r][p];
        c.text = t;
        c.onChange();
    }
};

}  // namespace

class tst_Cascade : public QObject {
    Q_OBJECT
private slots:
    void oneChangeStaysWithinBounds_data();
    void oneChangeStaysWithinBounds();
    void typingIntoA1AtStartAsTheExample();
    void clearingEmptiesEveryRowInRowOrder();
};

void tst_Cascade::oneChangeStaysWithinBounds_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("linkedBefore");
    for (int p = 1; p <= 4; ++p) {
        QTest::addRow("position %d from the start state", p) << p << false;
        QTest::addRow("position %d in a linked row", p) << p << true;
    }
}

void tst_Cascade::oneChangeStaysWithinBounds()
{
    QFETCH(int, position);
    QFETCH(bool, linkedBefore);
    Diagram d;
    const std::size_t r = 2;  // row c
    if (linkedBefore)
        d.type(r, 0, u"q");
    d.resetCounts();
    d.type(r, static_cast<std::size_t>(position - 1), u"Z");

    QVERIFY(d.handlers <= 4);
    QVERIFY(d.maxDepth <= 4);
    int sets = 0;
    for (std::size_t p = 0; p < 4; ++p) {
        QCOMPARE(d.cells[r][p].text, String(u"Z"));
        QVERIFY(d.cells[r][p].changes <= 1);
        sets += d.cells[r][p].sets;
    }
    QVERIFY(sets <= 12);
    for (std::size_t other : {0u, 1u, 3u})
        for (std::size_t p = 0; p < 4; ++p) {
            QCOMPARE(d.cells[other][p].text, startText(p));
            QCOMPARE(d.cells[other][p].sets, 0);
        }
}

// Typing A into a1 at start: four handlers nested four deep, twelve sets of
// which three change a cell.
void tst_Cascade::typingIntoA1AtStartAsTheExample()
{
    Diagram d;
    d.type(0, 0, u"A");
    QCOMPARE(d.handlers, 4);
    QCOMPARE(d.maxDepth, 4);
    int sets = 0, changes = 0;
    for (const Cell& c : d.cells[0]) {
        QCOMPARE(c.text, String(u"A"));
        sets += c.sets;
        changes += c.changes;
    }
    QCOMPARE(sets, 12);
    QCOMPARE(changes, 3);
}

void tst_Cascade::clearingEmptiesEveryRowInRowOrder()
{
    Diagram d;
    d.type(1, 0, u"Bb");  // row b linked, the others at start
    d.resetCounts();
    std::array<Cell*, 16> all{};
    for (std::size_t i = 0; i < 16; ++i)
        all[i] = &d.cells[i / 4][i % 4];
    EmptyCells(all);
    for (const Cell* c : all)
        QCOMPARE(c->text, String());
    // Each row: the first set that changes a cell empties the rest of it
    // through the linking. Row b (linked) runs four handlers; a row at start
    // two, for its first two cells are empty already and only a3 and a4
    // change.
    QCOMPARE(d.handlers, 4 + 3 * 2);
    QVERIFY(d.maxDepth <= 4);
    for (std::size_t r = 0; r < 4; ++r)
        QCOMPARE(d.cells[r][0].changes + d.cells[r][1].changes + d.cells[r][2].changes + d.cells[r][3].changes,
                 r == 1 ? 4 : 2);
}

QTEST_GUILESS_MAIN(tst_Cascade)
#include "tst_cascade.moc"
