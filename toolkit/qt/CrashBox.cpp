// The crash reporter's box as a QDialog, shown on the main thread, and Qt's
// line of the report.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "Native.h"

namespace {

crashreport::Choice runBox(const backend::CrashBox& text, bool& sent)
{
    QDialog box;
    box.setObjectName(QStringLiteral("crashBox"));
    // The desktop's own font, not the window's 11-px one.
    box.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    box.setWindowTitle(qtk::toQ(text.title));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setModal(true);
    auto* layout = new QVBoxLayout(&box);
    auto* message = new QLabel(qtk::toQ(crashreport::kMessage), &box);
    message->setObjectName(QStringLiteral("message"));
    layout->addWidget(message);
    auto* file = new QLabel(qtk::toQ(text.fileNote), &box);
    file->setObjectName(QStringLiteral("reportFile"));
    file->setWordWrap(true);
    layout->addWidget(file);
    auto* details = new QPlainTextEdit(qtk::toQ(text.report), &box);
    details->setObjectName(QStringLiteral("report"));
    details->setReadOnly(true);
    details->setVisible(false);
    details->setMinimumSize(560, 240);
    layout->addWidget(details);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);

    crashreport::Choice choice = crashreport::Choice::Continue;
    const std::function<void()> actions[] = {
        [&] { sent = text.send(); },
        [&] { details->setVisible(!details->isVisible()); },
        [&] {
            choice = crashreport::Choice::Continue;
            box.accept();
        },
        [&] {
            choice = crashreport::Choice::Restart;
            box.accept();
        },
        [&] {
            choice = crashreport::Choice::Close;
            box.accept();
        },
    };
    for (std::size_t i = 0; i < std::size(crashreport::kButtons); ++i) {
        const QString label = qtk::toQ(crashreport::kButtons[i]);
        auto* b = new QPushButton(label, &box);
        b->setObjectName(label);
        b->setAutoDefault(false);
        b->setDefault(i == 2);  // continue
        QObject::connect(b, &QPushButton::clicked, &box, actions[i]);
        buttons->addWidget(b);
    }
    if (crashreport::BoxHook())
        crashreport::BoxHook()(&box);
    box.exec();
    return choice;
}

}  // namespace

namespace backend {

crashreport::Choice showCrashBox(const CrashBox& box, bool& sent)
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        sent = false;
        return crashreport::Choice::Close;  // nothing to show it with
    }
    if (QThread::currentThread() == app->thread())
        return runBox(box, sent);
    crashreport::Choice choice = crashreport::Choice::Continue;
    QMetaObject::invokeMethod(app, [&] { choice = runBox(box, sent); }, Qt::BlockingQueuedConnection);
    return choice;
}

String toolkitDescription()
{
    const QString platform = QGuiApplication::instance() ? QGuiApplication::platformName() : QStringLiteral("none");
    return qtk::fromQ(QStringLiteral("Qt: %1 (built with %2), platform %3\n")
                          .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR), platform));
}

}  // namespace backend
