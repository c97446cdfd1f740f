// What a screen reader sees of the window, through Qt's accessibility bridge
// (AT-SPI on Linux). Qt's own interfaces fall short here:
// - its line edit's text interface spins for ever when asked for the word or
//   sentence at the end of the text, and reports the attribute run at offset
//   0 as empty, so that a reader never reads the cell's content;
// - it reports every rectangle in logical pixels, while a reader wants the
//   screen's own, which differ at any scale but 1;
// - static texts, captions and the picture have no name, and the window is
//   a mere filler;
// - its AT-SPI bridge (Qt 6.4) answers a window-relative GetExtents with the
//   left and top edges moved but the right and bottom edges left where they
//   were, so that every width and height grows by the window's place on the
//   screen (the 808 x 711 window read as 1361 x 898).
// So the layer's widgets answer with interfaces of their own: every text
// query is a lookup in the text's boundaries, one attribute run covers the
// whole text (language nl), rectangles are in screen pixels, static texts and
// captions are named static texts, the window is a frame, and the picture is
// a named graphic whose action clears, as its double-click does.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

#include "Native.h"

namespace qtk {

namespace {

// A rectangle in logical global coordinates, in the screen's own pixels.
QRect onScreen(const QWidget* w, const QRect& logical)
{
    const QScreen* screen = w->screen();
    const qreal ratio = w->devicePixelRatioF();
    if (!screen || ratio == 1.0)
        return logical;
    const QPoint origin = screen->geometry().topLeft();
    const QPointF topLeft = QPointF(origin) + QPointF(logical.topLeft() - origin) * ratio;
    return QRectF(topLeft, QSizeF(logical.size()) * ratio).toAlignedRect();
}

QPoint fromScreen(const QWidget* w, const QPoint& native)
{
    const QScreen* screen = w->screen();
    const qreal ratio = w->devicePixelRatioF();
    if (!screen || ratio == 1.0)
        return native;
    const QPoint origin = screen->geometry().topLeft();
    return origin + (QPointF(native - origin) / ratio).toPoint();
}

// A widget of the layer: its rectangle in screen pixels.
class LayerWidgetAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QRect rect() const override { return onScreen(widget(), QAccessibleWidget::rect()); }
};

// Where the text may be divided for one kind of boundary, ascending, from 0
// to the text's length; a line edit holds one line and one paragraph.
std::vector<int> boundariesOf(const QString& text, QAccessible::TextBoundaryType type)
{
    std::vector<int> at{0};
    const auto add = [&](QTextBoundaryFinder::BoundaryType kind, bool startsOnly) {
        QTextBoundaryFinder finder(kind, text);
        for (int p = static_cast<int>(finder.toNextBoundary()); p > 0; p = static_cast<int>(finder.toNextBoundary()))
            if (!startsOnly || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
                at.push_back(p);
    };
    switch (type) {
    case QAccessible::CharBoundary:
        add(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        add(QTextBoundaryFinder::Word, true);  // from a word's start to the next word's
        break;
    case QAccessible::SentenceBoundary:
        add(QTextBoundaryFinder::Sentence, false);
        break;
    default:  // line, paragraph, no boundary: the whole text
        break;
    }
    const int n = static_cast<int>(text.size());
    if (at.back() != n)
        at.push_back(n);
    return at;
}

// The piece of text [start, end) around, before or after an offset.
QString pieceAt(const QString& text, int offset, QAccessible::TextBoundaryType type, int shift, int* start, int* end)
{
    const int n = static_cast<int>(text.size());
    const std::vector<int> at = boundariesOf(text, type);
    const int pieces = static_cast<int>(at.size()) - 1;
    offset = std::clamp(offset, 0, n);
    // The piece that holds the offset; at the very end, the last one (empty
    // for characters: there is no character at the end).
    int i = static_cast<int>(std::upper_bound(at.begin(), at.end(), offset) - at.begin()) - 1;
    if (offset == n)
        i = type == QAccessible::CharBoundary ? pieces : pieces - 1;
    i += shift;
    if (i < 0 || i >= pieces) {  // nothing before the first piece or after the last
        *start = *end = i < 0 ? 0 : n;
        return {};
    }
    *start = at[static_cast<std::size_t>(i)];
    *end = at[static_cast<std::size_t>(i) + 1];
    return text.mid(*start, *end - *start);
}

class EditAccessible : public LayerWidgetAccessible,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditWidget* edit) : LayerWidgetAccessible(edit, QAccessible::EditableText) {}

    EditWidget* edit() const { return static_cast<EditWidget*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return LayerWidgetAccessible::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return LayerWidgetAccessible::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            edit()->setText(text);
        else
            LayerWidgetAccessible::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = LayerWidgetAccessible::state();
        s.editable = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // Text.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + static_cast<int>(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override
    {
        const int n = characterCount();
        start = std::clamp(start, 0, n);
        end = std::clamp(end, 0, n);
        edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(std::clamp(position, 0, characterCount())); }
    QString text(int start, int end) const override
    {
        const QString t = edit()->text();
        const int n = static_cast<int>(t.size());
        if (end < 0 || end > n)
            end = n;
        start = std::clamp(start, 0, end);
        return t.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return pieceAt(edit()->text(), offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return pieceAt(edit()->text(), offset, type, +1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return pieceAt(edit()->text(), offset, type, 0, start, end);
    }
    QRect characterRect(int offset) const override
    {
        const QString t = edit()->text();
        offset = std::clamp(offset, 0, static_cast<int>(t.size()));
        const QFontMetrics m(edit()->font());
        // Measured from the caret, which knows how far the text is scrolled.
        const QRect caret = edit()->caretRect();
        const int caretAt = edit()->cursorPosition();
        const int x = caret.center().x() + m.horizontalAdvance(t.left(offset)) - m.horizontalAdvance(t.left(caretAt));
        const int w = offset < t.size() ? m.horizontalAdvance(t.mid(offset, 1)) : 0;
        const QRect local(x, caret.center().y() - m.height() / 2, w, m.height());
        return onScreen(edit(), QRect(edit()->mapToGlobal(local.topLeft()), local.size()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = edit()->mapFromGlobal(fromScreen(edit(), point));
        if (!edit()->rect().contains(local))
            return -1;
        return edit()->cursorPositionAt(local);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        // One run over the whole text: the cell's content is one allele.
        *start = 0;
        *end = characterCount();
        return QStringLiteral("language:nl;");
    }

    // Editable text: through the box, so that its row follows as it does
    // for typing.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        const QString t = edit()->text();
        const int n = static_cast<int>(t.size());
        start = std::clamp(start, 0, n);
        end = std::clamp(end, start, n);
        edit()->setText(t.left(start) + text + t.mid(end));
        edit()->setCursorPosition(start + static_cast<int>(text.size()));
    }
};

class LabelAccessible : public LayerWidgetAccessible {
public:
    explicit LabelAccessible(LabelWidget* label) : LayerWidgetAccessible(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<LabelWidget*>(widget())->text();
        return LayerWidgetAccessible::text(t);
    }
};

class ImageAccessible : public LayerWidgetAccessible {
public:
    ImageAccessible(ImageWidget* image, TImage& control)
        : LayerWidgetAccessible(image, QAccessible::Graphic), control_(control)
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString&) const override
    {
        return widget()->property(kActionProperty).toString();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            platform::DoubleClicked(control_);
    }

private:
    TImage& control_;
};

class FormAccessible : public LayerWidgetAccessible {
public:
    explicit FormAccessible(FormWidget* form) : LayerWidgetAccessible(form, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return LayerWidgetAccessible::text(t);
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* e = qobject_cast<EditWidget*>(object))
        return new EditAccessible(e);
    if (auto* l = qobject_cast<LabelWidget*>(object))
        return new LabelAccessible(l);
    if (auto* i = qobject_cast<ImageWidget*>(object))
        return new ImageAccessible(i, i->control());
    if (auto* f = qobject_cast<FormWidget*>(object))
        return new FormAccessible(f);
    return nullptr;
}

}  // namespace

namespace {

// Stands in front of Qt's AT-SPI object tree on the accessibility bus: it
// answers a window-relative GetExtents itself and hands every other call to
// Qt's own handler.
class ExtentsFix final : public QDBusVirtualObject {
public:
    static constexpr char kTree[] = "/org/a11y/atspi/accessible";

    explicit ExtentsFix(QDBusVirtualObject* qt) : QDBusVirtualObject(qt), qt_(qt) {}

    QString introspect(const QString& path) const override { return qt_->introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        constexpr uint kWindowCoordinates = 1;  // ATSPI_COORD_TYPE_WINDOW
        if (message.interface() != QLatin1String("org.a11y.atspi.Component") ||
            message.member() != QLatin1String("GetExtents") || message.arguments().size() != 1 ||
            message.arguments().at(0).toUInt() != kWindowCoordinates)
            return qt_->handleMessage(message, connection);
        QAccessibleInterface* object = objectAt(message.path());
        if (!object)
            return qt_->handleMessage(message, connection);
        QRect r = object->rect();
        if (const QAccessibleInterface* window = windowOf(object))
            r.translate(-window->rect().topLeft());
        connection.send(message.createReply(QVariant::fromValue(r)));
        return true;
    }

    // Puts itself in front of Qt's tree once Qt has registered it (when a
    // screen reader, or the accessibility bus, has turned the bridge on).
    static void install()
    {
        QDBusConnection bus(QStringLiteral("a11y"));
        if (!bus.isConnected())
            return;
        auto* registered = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(QLatin1String(kTree)));
        if (!registered || dynamic_cast<ExtentsFix*>(registered))
            return;
        bus.unregisterObject(QLatin1String(kTree), QDBusConnection::UnregisterTree);
        if (!bus.registerVirtualObject(QLatin1String(kTree), new ExtentsFix(registered), QDBusConnection::SubPath))
            bus.registerVirtualObject(QLatin1String(kTree), registered, QDBusConnection::SubPath);
    }

private:
    // The path names the object by its accessible id, as Qt's bridge does.
    static QAccessibleInterface* objectAt(const QString& path)
    {
        const QString id = path.section(QLatin1Char('/'), 5, 5);
        bool ok = false;
        const uint value = id.toUInt(&ok);
        return ok ? QAccessible::accessibleInterface(value) : nullptr;
    }
    // The window a rectangle is relative to: as Qt's bridge finds it.
    static const QAccessibleInterface* windowOf(QAccessibleInterface* object)
    {
        for (QAccessibleInterface* o = object; o; o = o->parent())
            if (o->role() == QAccessible::Window || o->role() == QAccessible::Dialog)
                return o;
        return nullptr;
    }

    QPointer<QDBusVirtualObject> qt_;
};

// Qt's bridge registers its tree just after it tells the observers that
// accessibility is active: the fix goes in front of it once that is done.
class ActivationObserver final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, qApp, [] { ExtentsFix::install(); });
    }
};

}  // namespace

void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(factory);
        // Installed before Qt's bridge exists, which it does only once
        // something asks for it: asking whether accessibility is active
        // would make the bridge (and wait for the session bus) here.
        static ActivationObserver observer;
        QAccessible::installActivationObserver(&observer);
    }
}

}  // namespace qtk
