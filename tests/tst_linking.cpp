// What the Qt text boxes add to the linking of the allele cells, driven with
// key events: deleting, pasting, the caret and undo inside a linked row, and
// texts no keyboard types. The program's behaviour on every platform (start
// state, linking from every cell, clearing, the cross sign, the tab order) is
// the program suite's (tests/program).
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "FormFixture.h"

namespace {

const QString kStartParent;              // positions 1 and 2
const QString kStartChild = QStringLiteral("?");  // positions 3 and 4

QString cell(char row, int position)
{
    return QString(QLatin1Char(row)) + QString::number(position);
}

// Every cell of the row reads `text`.
void expectRow(const FormFixture& f, char row, const QString& text)
{
    for (int p = 1; p <= 4; ++p)
        QCOMPARE(f.edit(cell(row, p))->text(), text);
}

void expectStartState(const FormFixture& f, char row)
{
    for (int p = 1; p <= 4; ++p)
        QCOMPARE(f.edit(cell(row, p))->text(), p <= 2 ? kStartParent : kStartChild);
}

// Enters the box as Tab would, so that its whole text is selected.
void enterByKeyboard(QLineEdit* box)
{
    if (box->hasFocus())
        box->clearFocus();
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
}

}  // namespace

class tst_Linking : public QObject {
    Q_OBJECT
private slots:
    void deletingTheWholeTextEmptiesTheRow();
    void pastingTwoLettersIsOneChange();
    void editingInsideATextKeepsCaretAndUndo();
    void extremeTextsAreCopiedExactly_data();
    void extremeTextsAreCopiedExactly();
};

void tst_Linking::deletingTheWholeTextEmptiesTheRow()
{
    FormFixture f;
    QLineEdit* a2 = f.edit(QStringLiteral("a2"));
    enterByKeyboard(a2);
    QTest::keyClicks(a2, QStringLiteral("Aa"));
    expectRow(f, 'a', QStringLiteral("Aa"));

    enterByKeyboard(a2);
    QCOMPARE(a2->selectedText(), QStringLiteral("Aa"));
    QTest::keyClick(a2, Qt::Key_Delete);
    expectRow(f, 'a', QString());
}

void tst_Linking::pastingTwoLettersIsOneChange()
{
    FormFixture f;
    QLineEdit* a1 = f.edit(QStringLiteral("a1"));
    QApplication::clipboard()->setText(QStringLiteral("Bb"));
    enterByKeyboard(a1);
    QSignalSpy changes(a1, &QLineEdit::textChanged);
    f.resetCounts();
    QTest::keyClick(a1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(f.runs, 4);
    expectRow(f, 'a', QStringLiteral("Bb"));
}

// Typing inside a text must leave the caret after the new letter, and undo
// must restore the text and spread to the row like any change.
void tst_Linking::editingInsideATextKeepsCaretAndUndo()
{
    FormFixture f;
    QLineEdit* c1 = f.edit(QStringLiteral("c1"));
    enterByKeyboard(c1);
    QTest::keyClicks(c1, QStringLiteral("1234"));
    c1->setCursorPosition(2);
    QTest::keyClicks(c1, QStringLiteral("X"));
    QCOMPARE(c1->text(), QStringLiteral("12X34"));
    QCOMPARE(c1->cursorPosition(), 3);
    expectRow(f, 'c', QStringLiteral("12X34"));

    QTest::keyClick(c1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(c1->text(), QStringLiteral("1234"));
    expectRow(f, 'c', QStringLiteral("1234"));
}

void tst_Linking::extremeTextsAreCopiedExactly_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("keptAsIs");  // false: the box stores its own form of it
    QString huge;
    huge.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        huge += QChar(u'A' + i % 26);
    QTest::newRow("a 100,000-character paste") << huge << true;
    QTest::newRow("emoji, with a joiner sequence") << QStringLiteral("\U0001F9EC Aa \U0001F469\u200D\U0001F52C") << true;
    QTest::newRow("combining characters") << QStringLiteral("e\u0301 A\u030A a\u0308\u0323") << true;
    QTest::newRow("right-to-left text") << QStringLiteral("\u05D0\u05D1 \u0639\u0631\u0628\u064A A") << true;
    QTest::newRow("tabs and other control characters") << QStringLiteral("A\tb\u0001\u0007\u001B\u007F") << true;
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << true;
    QTest::newRow("line breaks") << QStringLiteral("A\nb\r\nC") << false;
}

void tst_Linking::extremeTextsAreCopiedExactly()
{
    QFETCH(QString, pasted);
    QFETCH(bool, keptAsIs);
    FormFixture f;
    QLineEdit* d3 = f.edit(QStringLiteral("d3"));
    QApplication::clipboard()->setText(pasted);
    enterByKeyboard(d3);
    QTest::keyClick(d3, Qt::Key_V, Qt::ControlModifier);
    const QString stored = d3->text();
    QVERIFY(!stored.isEmpty());
    if (keptAsIs)
        QCOMPARE(stored, pasted);
    expectRow(f, 'd', stored);
    expectStartState(f, 'c');
    d3->repaint();  // laying the text out must not hang or crash either
}

QTEST_MAIN(tst_Linking)
#include "tst_linking.moc"
