// The conformance suite's driver on Qt: real key and mouse events through
// QTest, on the widget under the point, as a user's input arrives.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "Driver.h"
#include "toolkit/qt/Native.h"

namespace {

class QtDriver final : public Driver {
public:
    void show(TForm& form) override
    {
        form.Show();
        QWidget* w = form.native().widget;
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowExposed(w))
            qFatal("the form was never exposed");
        settle();
    }
    void type(const String& text) override { QTest::keyClicks(focus(), qtk::toQ(text)); }
    void tab(bool shift) override { QTest::keyClick(focus(), shift ? Qt::Key_Backtab : Qt::Key_Tab); }
    void ctrlShift(char16_t letter) override
    {
        QTest::keyClick(focus(), Qt::Key(letter), Qt::ControlModifier | Qt::ShiftModifier);
    }
    void click(TForm& form, TPoint at) override
    {
        const auto [target, local] = under(form, at);
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }
    void doubleClick(TForm& form, TPoint at, bool left) override
    {
        const auto [target, local] = under(form, at);
        QTest::mouseDClick(target, left ? Qt::LeftButton : Qt::RightButton, {}, local);
    }
    void settle() override { QCoreApplication::processEvents(); }

private:
    static QWidget* focus()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            qFatal("no widget has the focus");
        return w;
    }
    static std::pair<QWidget*, QPoint> under(TForm& form, TPoint at)
    {
        QWidget* window = form.native().widget;
        QWidget* child = window->childAt(at.X, at.Y);
        QWidget* target = child ? child : window;
        return {target, target->mapFrom(window, QPoint(at.X, at.Y))};
    }
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<QtDriver>(); }
