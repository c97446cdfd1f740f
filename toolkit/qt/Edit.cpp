// The text box on QLineEdit. What QLineEdit does differently from the box the
// program needs, and how it is corrected here:
// - its length limit of 32767 characters is lifted;
// - it keeps a 2-px inner margin on each side, which the text margins cancel so
//   the text starts right inside the border;
// - it selects its text only when entered by Tab, Backtab or a shortcut, not
//   when it is the first box to get the focus on activation.
#include <QFocusEvent>
#include <QPainter>
#include <limits>

#include "Native.h"

namespace qtk {

namespace {
// QLineEdit's own horizontal margin inside its contents rectangle.
constexpr int kQLineEditInnerMargin = 2;

}  // namespace

EditWidget::EditWidget(QWidget* parent, TEdit& edit) : QLineEdit(parent), edit_(edit)
{
    setFrame(false);
    const int b = TEdit::BorderLook(edit.Border()).Width;
    setTextMargins(b - kQLineEditInnerMargin, b, b - kQLineEditInnerMargin, b);
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
}

void EditWidget::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // The layer's border, ring by ring from the outside, each ring in whole
    // device pixels and equally thick on all four sides at any scale (a
    // 1-px pen at 1.5 would come out 1 or 2).
    const TBorderLook look = TEdit::BorderLook(edit_.Border());
    const qreal ratio = devicePixelRatioF() * edit_.Owner().Scale();
    const int line = std::max(1, qRound(ratio));
    const QRect d(QPoint(0, 0), (QSizeF(size()) * devicePixelRatioF()).toSize());
    QPainter p(this);
    p.scale(1 / devicePixelRatioF(), 1 / devicePixelRatioF());
    for (int ring = 0; ring < look.Width; ++ring) {
        const QRect r = d.adjusted(ring * line, ring * line, -ring * line, -ring * line);
        const QColor topLeft = toQColor(look.TopLeft[std::min(ring, 1)]);
        const QColor bottomRight = toQColor(look.BottomRight[std::min(ring, 1)]);
        p.fillRect(QRect(r.left(), r.top(), r.width(), line), topLeft);
        p.fillRect(QRect(r.left(), r.top(), line, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), bottomRight);
        p.fillRect(QRect(r.right() - line + 1, r.top() + line, line, r.height() - line), bottomRight);
    }
}

void EditWidget::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    auto* form = qobject_cast<FormWidget*>(window());
    const bool firstOnActivation = event->reason() == Qt::ActiveWindowFocusReason && form && !form->focusedOnce;
    if (firstOnActivation || event->reason() == Qt::OtherFocusReason)
        selectAll();
    if (form)
        form->focusedOnce = true;
}

}  // namespace qtk

namespace backend {

NativePtr<TControl::Native> createEdit(TForm& owner, TEdit& edit, const TEditProps& props)
{
    auto* box = new qtk::EditWidget(owner.native().widget, edit);
    NativePtr<TControl::Native> native(new TControl::Native{box});
    box->setObjectName(qtk::toQ(props.Name));
    box->setFont(qtk::toQFont(ScaledFont(props.Font, owner.Scale()), qtk::Glyphs::Any));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, qtk::toQColor(clWindow));
    palette.setColor(QPalette::Text, qtk::toQColor(props.Font.Color));
    box->setPalette(palette);
    box->setText(qtk::toQ(props.Text));
    box->setAccessibleName(qtk::toQ(props.Accessible));
    box->setAccessibleDescription(qtk::toQ(props.Description));
    // Connected only now that the start text is in place: building runs no handler.
    QObject::connect(box, &QLineEdit::textChanged, box, [&edit] { platform::TextChanged(edit); });
    return native;
}

String text(const TEdit& edit) { return qtk::fromQ(static_cast<QLineEdit*>(edit.native().widget)->text()); }
void setText(TEdit& edit, const String& text) { static_cast<QLineEdit*>(edit.native().widget)->setText(qtk::toQ(text)); }

}  // namespace backend
