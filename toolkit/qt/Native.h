// The Qt widgets behind the layer's controls, and the helpers they share. Only the layer's Qt
// implementation and the tests that look at real widgets include this.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QMargins>
#include <QString>
#include <QWidget>

#include "../Backend.h"

namespace qtk {

inline QString toQ(const String& s) { return QString::fromStdU16String(s); }
inline String fromQ(const QString& s) { return s.toStdU16String(); }

QColor toQColor(TColor color);
// Registers the font faces the layer maps its font names to; idempotent.
void ensureFonts();
// Waits until the font configuration, started on its own thread when the
// application is initialised, is loaded.
void awaitFontConfiguration();
// Any: the font falls back to other faces for glyphs it lacks, as a box
// whose text the user types needs. OwnFace: the face alone, for texts the
// program itself shows.
enum class Glyphs { Any, OwnFace };
QFont toQFont(const TFont& font, Glyphs glyphs = Glyphs::Any);
// The glyphs a static text is drawn with (Label.cpp).
Glyphs staticTextGlyphs(const String& text);
// The widget property holding what a screen reader's action on it does.
inline constexpr char kActionProperty[] = "pelomarAction";
// The layer's own interfaces for screen readers (Accessible.cpp).
void installAccessibility();
// Names the window for a taskbar and its icon (_NET_WM_ICON_NAME, and
// WM_ICON_NAME on X11).
void setIconName(QWidget& window, const QString& name);
// Reads the machine's font configuration, the slowest part of a first font,
// where the system has one to read (fontconfig), and adds the faces of the
// program's own data folder for this program alone; may run on any thread
// (Desktop.cpp).
void loadFontConfiguration();
// The short name an X11 window shows when iconified (WM_ICON_NAME), for
// window managers that do not read the newer property. connection is an
// xcb_connection_t; does nothing where the system has no X11.
void setX11IconName(void* connection, unsigned window, const String& name);
// The height a line of this font takes, from which boxes and static texts are sized.
int lineHeight(const QFont& font);

class FormWidget;

class EditWidget : public QLineEdit {
    Q_OBJECT
public:
    EditWidget(QWidget* parent, TEdit& edit);
    TEdit& edit() const { return edit_; }
    QRect caretRect() const { return cursorRect(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    TEdit& edit_;
};

class LabelWidget : public QWidget {
    Q_OBJECT
public:
    LabelWidget(QWidget* parent, TLabel& label, QString text, const QFont& font, QColor color);
    const QString& text() const { return text_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TLabel& label_;
    QString text_;
    QColor color_;
};

class ImageWidget : public QWidget {
    Q_OBJECT
public:
    ImageWidget(QWidget* parent, TImage& image);
    TImage& control() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TImage& image_;
};

// A bitmap's pixels seen as a QImage, without a copy: valid only as long as
// the bitmap lives and is not changed.
QImage imageOf(const TBitmap& bitmap);

class FormWidget : public QWidget {
    Q_OBJECT
public:
    explicit FormWidget(TForm& form);
    TForm& form() const { return form_; }

    // Whether a box of this form has held the focus yet: the first box to get
    // it on activation selects its text, later activations leave it alone.
    bool focusedOnce = false;
    TScreenArea screenArea() const;
    void holdSize(const TFit& fit);
    QPoint normalPlace;  // where the window stood before the full-screen view

protected:
    bool event(QEvent* event) override;

private:
    TFrame currentFrame() const;

    TForm& form_;
    mutable TFrame frame_ = TForm::kReferenceFrame;
};

}  // namespace qtk

struct TControl::Native {
    QWidget* widget = nullptr;
};

struct TForm::Native {
    qtk::FormWidget* widget = nullptr;
};
