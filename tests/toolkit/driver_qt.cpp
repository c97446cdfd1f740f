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
        // Keystrokes go to QApplication::focusWidget(), which is only set within the active
        // window, so the form is activated before the wait.
        QApplication::setActiveWindow(w);
        // The wait fails if the window is not exposed in time; the run stops rather than check a
        // form never drawn.
        if (!QTest::qWaitForWindowExposed(w))
            qFatal("the form was never exposed");
        settle();
    }
    void type(const String& text) override { QTest::keyClicks(focus(), qtk::toQ(text)); }
    void tab(bool shift) override { QTest::keyClick(focus(), shift ? Qt::Key_Backtab : Qt::Key_Tab); }
    void ctrlShift(char16_t letter) override
    {
        // Qt's key codes for capital letters equal their ASCII codes, so 'L' is Qt::Key_L.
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
    TColor colourAt(TForm& form, TPoint at) override
    {
        // Waiting events are handled first, so that pending paints are in the grabbed image.
        settle();
        QWidget* window = form.native().widget;
        const QImage shot = window->grab().toImage();
        // The image is in device pixels: for example, scale 1.5 and ratio 2 give k = 3, so the
        // design point (10, 10) reads pixel (31, 31).
        const double k = form.Scale() * window->devicePixelRatioF();
        // The mask drops QRgb's alpha byte, leaving 0x00RRGGBB.
        return shot.pixel(QPoint(int((at.X + 0.5) * k), int((at.Y + 0.5) * k))) & 0xFFFFFFu;
    }

private:
    static QWidget* focus()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            qFatal("no widget has the focus");
        return w;
    }
    // Qt's widgets are placed in design pixels times the form's scale.
    static std::pair<QWidget*, QPoint> under(TForm& form, TPoint at)
    {
        QWidget* window = form.native().widget;
        const QPoint p(int((at.X + 0.5) * form.Scale()), int((at.Y + 0.5) * form.Scale()));
        QWidget* child = window->childAt(p);
        // Where no child widget lies under the point, the window itself receives the event.
        QWidget* target = child ? child : window;
        return {target, target->mapFrom(window, p)};
    }
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<QtDriver>(); }
