// The static text as a painted widget rather than a QLabel: a QLabel lets mouse
// events fall through to the widget beneath, and this one must keep them.
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "Native.h"

namespace qtk {

LabelWidget::LabelWidget(QWidget* parent, TLabel& label, QString text, const QFont& font, QColor color)
    : QWidget(parent), label_(label), text_(std::move(text)), color_(color)
{
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void LabelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    p.drawText(QPointF(0, QFontMetrics(font()).ascent()), text_);
}

void LabelWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void LabelWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void LabelWidget::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void LabelWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        platform::DoubleClicked(label_);
}

Glyphs staticTextGlyphs(const String& text)
{
    // A single character has no neighbour to kern against: laid out as the
    // text boxes lay out theirs, it is the same glyph in the same place, and
    // the numbers then share the free fields' face rather than setting up
    // one more at start-up.
    return text.size() == 1 ? Glyphs::Any : Glyphs::OwnFace;
}

}  // namespace qtk

namespace backend {

NativePtr<TControl::Native> createLabel(TForm& owner, TLabel& label, const TLabelProps& props)
{
    auto* widget = new qtk::LabelWidget(owner.native().widget, label, qtk::toQ(props.Caption),
                                        qtk::toQFont(ScaledFont(props.Font, owner.Scale()), qtk::staticTextGlyphs(props.Caption)),
                                        qtk::toQColor(props.Font.Color));
    widget->setObjectName(qtk::toQ(props.Name));
    return NativePtr<TControl::Native>(new TControl::Native{widget});
}

TSize textExtent(const String& text, const TFont& font)
{
    const QFont f = qtk::toQFont(font, qtk::staticTextGlyphs(text));
    return {QFontMetrics(f).horizontalAdvance(qtk::toQ(text)), qtk::lineHeight(f)};
}

}  // namespace backend
