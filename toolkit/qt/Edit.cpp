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
#include <qdrawutil.h>

#include "Native.h"

namespace qtk {

namespace {
// QLineEdit's own horizontal margin inside its contents rectangle.
constexpr int kQLineEditInnerMargin = 2;

int borderWidth(TBorderStyle border) { return border == TBorderStyle::Sunken3D ? 2 : 1; }
}  // namespace

EditWidget::EditWidget(QWidget* parent, TEdit& edit) : QLineEdit(parent), edit_(edit)
{
    setFrame(false);
    const int b = borderWidth(edit.Border());
    setTextMargins(b - kQLineEditInnerMargin, b, b - kQLineEditInnerMargin, b);
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
}

void EditWidget::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    if (edit_.Border() == TBorderStyle::Sunken3D) {
        qDrawWinPanel(&p, rect(), palette(), true);
    } else {
        // The flat line in whole device pixels, equally thick on all four
        // sides at any scale (a 1-px pen at 1.5 would come out 1 or 2).
        const qreal ratio = devicePixelRatioF();
        const int line = std::max(1, qRound(ratio));
        const QRect d(QPoint(0, 0), (QSizeF(size()) * ratio).toSize());
        const QColor colour = palette().color(QPalette::WindowText);
        p.scale(1 / ratio, 1 / ratio);
        p.fillRect(QRect(d.left(), d.top(), d.width(), line), colour);
        p.fillRect(QRect(d.left(), d.bottom() - line + 1, d.width(), line), colour);
        p.fillRect(QRect(d.left(), d.top(), line, d.height()), colour);
        p.fillRect(QRect(d.right() - line + 1, d.top(), line, d.height()), colour);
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
