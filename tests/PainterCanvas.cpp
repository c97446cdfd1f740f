/*
 * Carries out the canvas primitives on a borrowed QPainter, and Draw, which wraps the bitmap's own
 * pixel buffer in a QImage so that QPainter paints straight into the bitmap. Each primitive sets
 * the antialiasing hint it needs itself, because the hint persists on the shared painter from one
 * call to the next.
 */
#include "PainterCanvas.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace painter {

namespace {
QPointF toQ(TPointF p) { return {p.X, p.Y}; }
// Keeps the low 24 bits as red, green and blue, so 0xFF8000 gives red FF, green 80, blue 00; the
// colour is opaque.
QColor toQColor(TColor c) { return QColor::fromRgb(c & 0xFFFFFFu); }

// Angles start on the positive x axis and, since y grows downward, turn clockwise on screen:
// radius 10 at 90° from (0, 0) lands at (0, 10), below the centre.
QPointF onCircle(TPointF centre, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.X + radius * std::cos(a), centre.Y + radius * std::sin(a)};
}

QRectF square(TPointF centre, double radius)
{
    return {centre.X - radius, centre.Y - radius, 2 * radius, 2 * radius};
}
}  // namespace

void PainterCanvas::FillRect(const TRect& pixels, TColor color)
{
    // Without antialiasing, integer rectangle edges fill whole pixels with no blended border.
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.fillRect(QRectF(pixels.Left, pixels.Top, pixels.Width, pixels.Height), toQColor(color));
}

void PainterCanvas::FillDisc(TPointF centre, double radius, TColor color)
{
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setPen(Qt::NoPen);
    p_.setBrush(toQColor(color));
    p_.drawEllipse(toQ(centre), radius, radius);
}

void PainterCanvas::FillRingArc(TPointF centre, double innerRadius, double outerRadius,
                                double startDegrees, double spanDegrees, TColor color)
{
    // Qt counts angles counter-clockwise on screen; ours grow clockwise.
    QPainterPath path;
    // The path runs along the outer circle clockwise from the start angle (Qt's negated angles),
    // inward to the inner circle at the end angle, then back counter-clockwise before closing. For
    // start 0 and span 90, the outer arc goes from right of the centre to below it.
    path.moveTo(onCircle(centre, outerRadius, startDegrees));
    path.arcTo(square(centre, outerRadius), -startDegrees, -spanDegrees);
    path.lineTo(onCircle(centre, innerRadius, startDegrees + spanDegrees));
    path.arcTo(square(centre, innerRadius), -(startDegrees + spanDegrees), spanDegrees);
    path.closeSubpath();
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.fillPath(path, toQColor(color));
}

void PainterCanvas::StrokeCubic(TPointF p0, TPointF p1, TPointF p2, TPointF p3, double width,
                                TColor color)
{
    QPainterPath path(toQ(p0));
    path.cubicTo(toQ(p1), toQ(p2), toQ(p3));
    // A flat cap ends the stroke exactly at p0 and p3 instead of extending past them.
    QPen pen(toQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.strokePath(path, pen);
}

TBitmap Draw(TSize logicalSize, double scale, const TDrawProc& draw)
{
    // The no-op drawing only allocates the bitmap's buffer; this QImage constructor uses that
    // memory in place with 4 bytes a pixel, so the painting lands in the returned bitmap.
    TBitmap bitmap(logicalSize, scale, [](TCanvas&) {});
    const TSize d = bitmap.DeviceSize();
    QImage image(reinterpret_cast<uchar*>(bitmap.Bits()), d.Width, d.Height, d.Width * 4, QImage::Format_RGB32);
    // The pixel ratio lets QPainter map the logical coordinates the draw procedure uses onto
    // device pixels.
    image.setDevicePixelRatio(bitmap.Scale());
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    draw(canvas);
    return bitmap;
}

}  // namespace painter
