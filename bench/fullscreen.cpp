// The full-screen view's cost: the time from F11 (the form set to full
// screen) to its frame painted, against the window at scale 1 in the same
// run, on Qt's offscreen platform with the screen the caller's
// configuration gives (bench/run.sh: 1920 x 1080 and 3840 x 2160). Two
// baselines: the window painted again as it stands (its picture drawn
// already), and the window laid out and painted anew at scale 1 by the same
// path, which leaving the view takes (Esc: the picture drawn at scale 1,
// every control placed and painted). Each is the median of RUNS; per device
// pixel, the view should cost no more than the window does.
//   QT_QPA_PLATFORM=offscreen:configfile=... bench_fullscreen [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/qt/Native.h"

namespace {
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    Application->Initialize();
    Application->SetTitle(u"Pelomar");
    TForm1 form;
    form.Show();
    QWidget* window = form.native().widget;
    QElapsedTimer shown;
    shown.start();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        if (shown.elapsed() > 10000)
            return 1;
        else
            QCoreApplication::processEvents();
    std::vector<double> window1, view, anew;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        window->grab();  // every widget painted, the picture blitted
        window1.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);

        t.restart();
        form.SetFullScreen(true);
        QCoreApplication::processEvents();
        window->grab();
        view.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);

        t.restart();
        form.SetFullScreen(false);
        QCoreApplication::processEvents();
        window->grab();
        anew.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    form.SetFullScreen(true);
    QCoreApplication::processEvents();
    const QSize screen = window->size() * window->devicePixelRatioF();
    const double scale = form.Scale();
    form.SetFullScreen(false);
    const double a = median(window1), b = median(view), c = median(anew);
    const double pa = a * 1e6 / (808.0 * 711.0), pb = b * 1e6 / (double(screen.width()) * screen.height()),
                 pc = c * 1e6 / (808.0 * 711.0);
    std::printf("full-screen view %dx%d: F11 to the painted frame %.2f ms (scale %.3f); the window at scale 1 painted again"
                " %.2f ms, laid out and painted anew (Esc) %.2f ms; per device pixel %.2f against %.2f and %.2f ns,"
                " ratios %.2f and %.2f\n",
                screen.width(), screen.height(), b, scale, a, c, pb, pa, pc, pb / pa, pb / pc);
    return 0;
}
