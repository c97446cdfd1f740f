// The application object as the program starts it: Qt's own texts in the
// window (a text box's context menu) are Dutch, as the window is, whatever
// the desktop's language.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "toolkit/Application.h"

class tst_Application : public QObject {
    Q_OBJECT
private slots:
    void contextMenuIsDutch();
};

void tst_Application::contextMenuIsDutch()
{
    QLineEdit box;
    QScopedPointer<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("Ongedaan maken")) && texts.contains(QStringLiteral("Plakken")),
             qPrintable(texts.join(QStringLiteral(", "))));
}

int main(int argc, char** argv)
{
    qputenv("LANG", "en_GB.UTF-8");  // not Dutch: the program's choice must win
    Application->Initialize();
    int failures = 0;
    {
        tst_Application test;
        failures = QTest::qExec(&test, argc, argv);
    }
    Application->Finalize();
    return failures;
}

#include "tst_application.moc"
