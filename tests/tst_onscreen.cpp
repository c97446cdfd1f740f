// The picture as the X server shows it (the window's pixels read back from
// a real Xvfb), held against its reference image in tests/pictures at the
// device ratio QT_SCALE_FACTOR gives. The controls lying on the picture are
// painted in the key colour compare.py leaves out.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "FormFixture.h"

class tst_Onscreen : public QObject {
    Q_OBJECT
private slots:
    void pictureEqualsItsReference();
};

void tst_Onscreen::pictureEqualsItsReference()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    FormFixture f;
    QWidget* window = f.window();
    const qreal ratio = window->devicePixelRatioF();
    QCOMPARE(f.form->Scale(), 1.0);  // the screen is large enough for the window as designed
    QTest::qWait(200);               // the last paint reaches the server
    QImage shot = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    shot.setDevicePixelRatio(1);
    QPainter p(&shot);
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName() == QLatin1String("Image1") || !w->isVisible())
            continue;
        const QRect g = w->geometry();
        p.fillRect(QRectF(g.x() * ratio - 1, g.y() * ratio - 1, g.width() * ratio + 2, g.height() * ratio + 2).toAlignedRect(),
                   QColor(255, 0, 255));
    }
    p.end();
    QTemporaryDir work;
    const QString shown = work.filePath(QStringLiteral("shown.png"));
    QVERIFY(shot.save(shown));
    // Where the picture's corner falls: its origin in the window, in device pixels.
    const TPoint origin = f.form->Image1->PictureOrigin();
    const QString at = QStringLiteral("%1,%2").arg(std::lround(origin.X * ratio)).arg(std::lround(origin.Y * ratio));
    const QString name = QString::number(ratio);
    const QString diff = QDir(QStringLiteral(PELOMAR_TEST_OUTPUT)).filePath(QStringLiteral("onscreen-%1-diff.png").arg(name));
    QProcess compare;
    compare.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(PELOMAR_PICTURES "/compare.py"), QStringLiteral(PELOMAR_PICTURES "/picture-%1.png").arg(name),
                   shown, QStringLiteral("--at"), at, QStringLiteral("--skip"), QStringLiteral("ff00ff"),
                   QStringLiteral("--diff"), diff});
    QVERIFY(compare.waitForFinished(60000));
    const QString said = QString::fromUtf8(compare.readAllStandardOutput() + compare.readAllStandardError());
    qInfo().noquote() << said.trimmed();
    QVERIFY2(compare.exitCode() == 0, qPrintable(said));
}

QTEST_MAIN(tst_Onscreen)
#include "tst_onscreen.moc"
