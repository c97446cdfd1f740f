// The main window as a whole: caption, title, held size, centring, icon, the
// focus at start and closing.
#include <QIcon>
#include <QTest>
#include <QWindow>

#include "FormFixture.h"
#include "toolkit/Application.h"

// Each slot makes its own form and checks one behaviour of the main window: caption, held size,
// icon, start focus, Tab order, reactivation and closing.
class tst_Window : public QObject {
    Q_OBJECT
private slots:
    void captionAndTitle();
    void sizeIsHeld();
    void iconHasEverySize();
    void firstActivationFocusesEdit2WithTextSelected();
    void tabFromEdit2ReachesEdit1ThenA1();
    void reactivationKeepsCaretWithoutSelecting();
    void closingAsksNothing();
};

void tst_Window::captionAndTitle()
{
    // The title is set before the form is made, and the check that follows shows it becomes Qt's
    // application name as well.
    Application->SetTitle(u"Pelomar");
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Pelomar"));
    FormFixture f;
    const QString caption = f.window()->windowTitle();
    QCOMPARE(caption, QStringLiteral("Brasmo - Pelomar - " PELOMAR_CONTACT));
    // Splitting on " - " must give exactly three pieces, so the contact part may not hold " - "
    // itself.
    const QStringList pieces = caption.split(QStringLiteral(" - "));
    QCOMPARE(pieces.size(), 3);
    QVERIFY(pieces.at(2).contains(QLatin1Char('@')));
    // Qt would append a display name to the caption on the desktop.
    QCOMPARE(f.window()->windowHandle()->title(), caption);
}

void tst_Window::sizeIsHeld()
{
    FormFixture f;
    // The outer size is 816 x 745 and the client 808 x 711, so the frame adds 8 px in width and 34
    // px in height.
    QCOMPARE(f.form->OuterSize(), (TSize{816, 745}));
    QCOMPARE(f.window()->size(), QSize(808, 711));
    // Neither a larger nor a smaller resize takes, and the minimum and maximum sizes are checked
    // equal.
    f.window()->resize(1000, 900);
    QCOMPARE(f.window()->size(), QSize(808, 711));
    f.window()->resize(300, 200);
    QCOMPARE(f.window()->size(), QSize(808, 711));
    QCOMPARE(f.window()->minimumSize(), f.window()->maximumSize());
    // The picture control still fills the client area.
    QCOMPARE(f.widget(QStringLiteral("Image1"))->geometry(), QRect(0, 0, 808, 711));
}

void tst_Window::iconHasEverySize()
{
    FormFixture f;
    const QList<QSize> sizes = f.window()->windowIcon().availableSizes();
    for (int s : {16, 24, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
    // The icon keeps its own pixels once the images it was made from are
    // gone: green, red, blue and yellow squares on grey.
    const QImage icon = f.window()->windowIcon().pixmap(QSize(32, 32)).toImage();
    // At 32 x 32 the corner pixel is grey, and pixels 8 and 23 along each axis fall in one
    // coloured square per quadrant.
    QCOMPARE(icon.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(icon.pixelColor(8, 8), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(icon.pixelColor(23, 8), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(icon.pixelColor(8, 23), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(icon.pixelColor(23, 23), QColor(0xFF, 0xFF, 0x00));
}

void tst_Window::firstActivationFocusesEdit2WithTextSelected()
{
    // The form is built directly rather than through the fixture, so its first activation is the
    // one observed; Edit2's text is set before Show and must arrive selected.
    auto form = std::make_unique<TForm1>();
    form->Edit2->SetText(u"Jan");
    form->Show();
    QWidget* w = form->native().widget;
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* edit2 = w->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    QCOMPARE(QApplication::focusWidget(), edit2);
    QCOMPARE(edit2->selectedText(), QStringLiteral("Jan"));
}

void tst_Window::tabFromEdit2ReachesEdit1ThenA1()
{
    FormFixture f;
    // The form starts with focus in Edit2, and Tab then runs Edit2, Edit1, a1.
    QCOMPARE(QApplication::focusWidget(), f.edit(QStringLiteral("Edit2")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.edit(QStringLiteral("Edit1")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.edit(QStringLiteral("a1")));
}

void tst_Window::reactivationKeepsCaretWithoutSelecting()
{
    FormFixture f;
    QLineEdit* edit1 = f.edit(QStringLiteral("Edit1"));
    edit1->setText(QStringLiteral("Marie"));
    // A click near the left edge places the caret without selecting any of the text.
    QTest::mouseClick(edit1, Qt::LeftButton, {}, QPoint(3, edit1->height() / 2));
    QCOMPARE(QApplication::focusWidget(), edit1);
    QVERIFY(!edit1->hasSelectedText());

    // Another top-level window takes the activation and hands it back; focus must return to Edit1,
    // still with no selection.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(f.window());
    QVERIFY(QTest::qWaitForWindowActive(f.window()));
    QCOMPARE(QApplication::focusWidget(), edit1);
    QVERIFY(!edit1->hasSelectedText());
}

void tst_Window::closingAsksNothing()
{
    FormFixture f;
    // a1 holds typed text when Close is called, yet the form must hide with no prompt; every
    // top-level widget is then checked hidden, so no dialog stays open.
    f.edit(QStringLiteral("a1"))->setText(QStringLiteral("A"));
    f.form->Close();
    QVERIFY(!f.form->Visible());
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible(), qPrintable(top->metaObject()->className()));
}

QTEST_MAIN(tst_Window)
#include "tst_window.moc"
