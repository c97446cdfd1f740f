// The crash reporter: a handler that throws, in the main thread and in
// another one, and a fatal signal in a separate process.
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <stdexcept>
#include <thread>

#include "FormFixture.h"
#include "toolkit/Application.h"
#include "toolkit/CrashReport.h"

namespace {

// What the box showed, read while it was up; then "continue application".
struct SeenBox {
    int shown = 0;
    QString title;
    QString message;
    QString note;
    QStringList buttons;
    QString defaultButton;
    QPoint centreOff;  // the box's centre less its screen's work area's
    bool topmost = false;
    QString report;
    bool reportShown = false;
};

void answerWithContinue(SeenBox& seen)
{
    // Installs the hook the reporter calls with its box as an untyped pointer, taken here to be a
    // QDialog. The lambda captures seen by reference, so seen must live until the last box has
    // been read.
    crashreport::SetBoxHook([&seen](void* platformBox) {
        auto* box = static_cast<QDialog*>(platformBox);
        // Deferred with the box as context: it runs once an event loop turns while the box is up,
        // and Qt drops it if the box is destroyed first.
        QTimer::singleShot(0, box, [box, &seen] {
            ++seen.shown;
            seen.title = box->windowTitle();
            seen.message = box->findChild<QLabel*>(QStringLiteral("message"))->text();
            seen.note = box->findChild<QLabel*>(QStringLiteral("reportFile"))->text();
            // Cleared on every box, so a second box (as in reportsAreAppended) records only its
            // own buttons.
            seen.buttons.clear();
            for (auto* b : box->findChildren<QPushButton*>()) {
                seen.buttons << b->text();
                if (b->isDefault())
                    seen.defaultButton = b->text();
            }
            // Zero when the box's frame is centred in the work area of its own screen; the test
            // allows one pixel either way.
            seen.centreOff = box->frameGeometry().center() - box->screen()->availableGeometry().center();
            seen.topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Clicked before the details are read, so reportShown tells whether this click makes
            // the report visible.
            box->findChild<QPushButton*>(QStringLiteral("show bug report"))->click();
            auto* details = box->findChild<QPlainTextEdit*>(QStringLiteral("report"));
            seen.reportShown = details->isVisible();
            seen.report = details->toPlainText();
            // Closes the box the way the user would; the tests then expect the form still shown
            // with its texts.
            box->findChild<QPushButton*>(QStringLiteral("continue application"))->click();
        });
    });
}

// The report beside the test program; init removes it before each test, so a test reads only its
// own reports.
QString reportPath() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bugreport.txt")); }

// Converts between QString and the toolkit's String through UTF-16, with no loss either way.
String s(const QString& q) { return q.toStdU16String(); }
QString q(const String& s) { return QString::fromStdU16String(s); }

// An unreadable or missing file gives an empty string, so the contains checks fail instead of the
// test stopping.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class tst_Crash : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init before each test function.
    void init() { QFile::remove(reportPath()); }
    void faultInAHandlerShowsTheBoxAndContinueKeepsEverything();
    void reportsAreAppended();
    void faultInAnotherThreadReachesTheBox();
    void reportFileFallsBackWhereTheFolderIsNotWritable();
    void mailCarriesTheReport_data();
    void mailCarriesTheReport();
    void fatalSignalLeavesAReport();
    void fatalSignalFallsBackToTheDataFolder();
    void fatalSignalInAFolderNotTheUsersGoesToTheDataFolder();
};

void tst_Crash::faultInAHandlerShowsTheBoxAndContinueKeepsEverything()
{
    SeenBox seen;
    answerWithContinue(seen);
    FormFixture f;
    f.edit(QStringLiteral("Edit2"))->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edit(QStringLiteral("Edit2")), QStringLiteral("Jan"));
    f.edit(QStringLiteral("c2"))->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.edit(QStringLiteral("c2")), QStringLiteral("Rr"));
    // The form's texts before the fault, compared after the box to show that nothing was lost.
    const auto before = f.texts();
    // A handler that throws on a double-click of vrouw, so the report should name vrouw as the
    // place.
    f.form->vrouw->OnDblClick = [](TObject*) { throw std::runtime_error("test fault in a handler"); };

    QTest::mouseDClick(f.widget(QStringLiteral("vrouw")), Qt::LeftButton, {}, QPoint(5, 5));

    // Exactly one box for one fault.
    QCOMPARE(seen.shown, 1);
    // The box as the design has it (tests/data/crashbox.json).
    QCOMPARE(seen.title, QString::fromUtf8(crashbox::kTitle));
    QCOMPARE(seen.message, QString::fromUtf8(crashbox::kMessage));
    // The note is the design's text followed at once by the report file's full path.
    QCOMPARE(seen.note, QString::fromUtf8(crashbox::kNote) + reportPath());
    QStringList buttons;
    for (const char* b : crashbox::kButtons)
        buttons << QString::fromUtf8(b);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.defaultButton, QString::fromUtf8(crashbox::kDefault));
    QVERIFY2(qAbs(seen.centreOff.x()) <= 1 && qAbs(seen.centreOff.y()) <= 1,
             qPrintable(QStringLiteral("centred in the work area, off by %1, %2").arg(seen.centreOff.x()).arg(seen.centreOff.y())));
    QVERIFY(seen.topmost);
    QVERIFY(seen.reportShown);
    QVERIFY(seen.report.contains(QStringLiteral("test fault in a handler")));
    QVERIFY(seen.report.contains(QStringLiteral("vrouw")));  // where
    // When: the local time, to the millisecond.
    const auto when = QRegularExpression(QStringLiteral("When: (\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\\.\\d{3}\n"))
                          .match(seen.report);
    QVERIFY2(when.hasMatch(), qPrintable(seen.report));
    // Only the part up to the seconds is parsed; it must be local time within a minute of now.
    const QDateTime at = QDateTime::fromString(when.captured(1), Qt::ISODate);
    QVERIFY(at.isValid());
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 60);
    // The name comes from the title that main sets before the tests run.
    QVERIFY(seen.report.contains(QStringLiteral("Program: Pelomar ") + q(Application->Version())));
    QVERIFY(seen.report.contains(QStringLiteral("Qt: ") + QString::fromLatin1(qVersion())));
    QVERIFY(seen.report.contains(QStringLiteral("System: ")));

    QVERIFY(f.form->Visible());
    QCOMPARE(f.texts(), before);
    QCOMPARE(f.edit(QStringLiteral("Edit2"))->text(), QStringLiteral("Jan"));
    // The window still works.
    QTest::keyClicks(f.edit(QStringLiteral("c2")), QStringLiteral("x"));
    // The caret is at the end of c2, so typing x gives Rrx, and the linking copies it to c4 in the
    // same row.
    QCOMPARE(f.edit(QStringLiteral("c4"))->text(), QStringLiteral("Rrx"));
    QVERIFY(readAll(reportPath()).contains(QStringLiteral("test fault in a handler")));
}

void tst_Crash::reportsAreAppended()
{
    SeenBox seen;
    answerWithContinue(seen);
    FormFixture f;
    int n = 0;
    // n counts the faults, so each report can be told apart by its number.
    f.form->Image1->OnDblClick = [&n](TObject*) { throw std::runtime_error("fault number " + std::to_string(++n)); };
    QTest::mouseDClick(f.widget(QStringLiteral("Image1")), Qt::LeftButton, {}, QPoint(20, 300));
    const QString first = readAll(reportPath());
    QTest::mouseDClick(f.widget(QStringLiteral("Image1")), Qt::LeftButton, {}, QPoint(20, 300));
    const QString both = readAll(reportPath());

    QCOMPARE(seen.shown, 2);
    // The second read starts with the first: the file grows and is never overwritten.
    QVERIFY(both.startsWith(first));
    QCOMPARE(both.count(QStringLiteral("---- bug report ----")), 2);
    QVERIFY(both.contains(QStringLiteral("fault number 1")));
    QVERIFY(both.contains(QStringLiteral("fault number 2")));
}

void tst_Crash::faultInAnotherThreadReachesTheBox()
{
    SeenBox seen;
    answerWithContinue(seen);
    FormFixture f;
    // An exception that leaves a std::thread's function ends in std::terminate, so the box can
    // come only from the reporter on that path.
    std::thread worker([] { throw std::logic_error("fault in a worker thread"); });
    worker.detach();  // it stays parked after "continue application"
    // Polls while turning the event loop for up to 10 s, which also lets the box's deferred
    // reading run.
    QTRY_COMPARE_WITH_TIMEOUT(seen.shown, 1, 10000);
    QVERIFY(seen.report.contains(QStringLiteral("fault in a worker thread")));
    QVERIFY(seen.report.contains(QStringLiteral("thread")));
    QVERIFY(f.form->Visible());
    // The file may be written after the box is read, so this check polls as well.
    QTRY_VERIFY(readAll(reportPath()).contains(QStringLiteral("fault in a worker thread")));
}

void tst_Crash::reportFileFallsBackWhereTheFolderIsNotWritable()
{
    QTemporaryDir program, data;
    // A writable folder the user owns: the report goes beside the program.
    QCOMPARE(q(crashreport::ReportFile(s(program.path()), s(data.path()))), program.filePath(QStringLiteral("bugreport.txt")));
    const QString missing = program.filePath(QStringLiteral("no/such/folder"));
    // A folder that does not exist: the data folder is used.
    QCOMPARE(q(crashreport::ReportFile(s(missing), s(data.path()))), data.filePath(QStringLiteral("bugreport.txt")));
    // A read-only file system refuses even root.
    if (::access("/proc/sys", W_OK) != 0 || QFileInfo(QStringLiteral("/proc/sys")).isDir()) {
        const QString roFolder = QStringLiteral("/proc/sys");
        // Checked again, so the comparison runs only where writing there is really refused.
        if (::access(QFile::encodeName(roFolder).constData(), W_OK) != 0)
            QCOMPARE(q(crashreport::ReportFile(s(roFolder), s(data.path()))), data.filePath(QStringLiteral("bugreport.txt")));
    }
    // A system folder is never used, even where root could write in it (the
    // .deb's /usr/bin), nor one that another user owns.
    QCOMPARE(q(crashreport::ReportFile(u"/usr/bin", s(data.path()))), data.filePath(QStringLiteral("bugreport.txt")));
    // Refused by its place alone, whether or not the folder exists here.
    QCOMPARE(q(crashreport::ReportFile(u"/opt/pelomar", s(data.path()))), data.filePath(QStringLiteral("bugreport.txt")));
    if (::geteuid() == 0) {
        QTemporaryDir others;
        // Only root can give a folder to another user; ownership alone must then send the report
        // to the data folder.
        QVERIFY(::chown(QFile::encodeName(others.path()).constData(), 65534, 65534) == 0);
        QCOMPARE(q(crashreport::ReportFile(s(others.path()), s(data.path()))), data.filePath(QStringLiteral("bugreport.txt")));
    }
    // AppendReport returns true on success and ends each text with a newline, as the final
    // comparison shows.
    QVERIFY(crashreport::AppendReport(s(data.filePath(QStringLiteral("r.txt"))), s(QStringLiteral("one"))));
    QVERIFY(crashreport::AppendReport(s(data.filePath(QStringLiteral("r.txt"))), s(QStringLiteral("two"))));
    QCOMPARE(readAll(data.filePath(QStringLiteral("r.txt"))), QStringLiteral("one\ntwo\n"));
}

// The address the send button hands to the mail program: no recipient, the
// subject, the report as the body, every character that is not plain ASCII
// as UTF-8 escapes, so that the mail program reads the report back as it
// was. A report too long for a mail link is cut at a whole character and
// says where the whole report is.
void tst_Crash::mailCarriesTheReport_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("cut");
    // A code point above U+FFFF: two UTF-16 units, four UTF-8 bytes, twelve characters once
    // escaped.
    const QString dna = QStringLiteral("\U0001F9EC");
    // &, %, ? and the newline would all break the query unless escaped.
    QTest::newRow("ascii") << QStringLiteral("fault: a1 & b1 = 50% ?\nline 2") << false;
    // A letter with a combining accent must come back in exactly that form, not composed.
    QTest::newRow("dutch and emoji") << QStringLiteral("fout in \u00E9\u00E9n cel e\u0301 ") + dna << false;
    QTest::newRow("hebrew") << QStringLiteral("\u05D0\u05D1 ab") << false;
    // Plain ASCII passes unescaped, yet 5000 characters are still over the 2000 limit.
    QTest::newRow("long ascii") << QString(5000, QLatin1Char('x')) << true;
    // Each emoji is 12 characters encoded: one of them straddles the limit
    // whatever the head's length.
    QTest::newRow("long emoji") << QStringLiteral("x") + dna.repeated(400) << true;
    // Each accented letter is two UTF-8 bytes, six characters escaped: 6000 in all.
    QTest::newRow("long accented") << QStringLiteral("\u00E9").repeated(1000) << true;
}

void tst_Crash::mailCarriesTheReport()
{
    QFETCH(QString, report);
    QFETCH(bool, cut);
    // Starts opposite to the expected answer, so the comparison shows that MailUrl wrote it.
    bool wasCut = !cut;
    const QString url = q(crashreport::MailUrl(s(report), &wasCut));
    QCOMPARE(wasCut, cut);
    QVERIFY2(url.size() <= 2000, qPrintable(QString::number(url.size())));
    // Only a subject and a body with no recipient; since neither part may hold a raw &, every & in
    // the texts must be escaped.
    const QRegularExpression form(QStringLiteral("^mailto:\\?subject=([^&]*)&body=([^&]*)$"));
    const auto m = form.match(url);
    QVERIFY2(m.hasMatch(), qPrintable(url.left(200)));
    // Only unreserved characters and escapes: nothing a mail program could read otherwise.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9%._~-]*$")).match(m.captured(2)).hasMatch());
    QVERIFY(QUrl::fromPercentEncoding(m.captured(1).toLatin1()).startsWith(QStringLiteral("Bug report: ")));
    const QString body = QUrl::fromPercentEncoding(m.captured(2).toLatin1());
    // Uncut, the body decodes back to the report exactly.
    if (!cut) {
        QCOMPARE(body, report);
        return;
    }
    const QString note = QStringLiteral("\n[...]\nThe report is cut here to fit in a mail; the whole report is in bugreport.txt.");
    QVERIFY(body.endsWith(note));
    const QString kept = body.chopped(note.size());
    // Decoding a broken UTF-8 sequence yields U+FFFD, so its absence shows the cut fell between
    // whole characters.
    QVERIFY(!kept.contains(QChar(0xFFFD)));
    QVERIFY(report.startsWith(kept));
    // Longer than 2000 less one widest escaped character (12): nothing more was cut than needed.
    QVERIFY2(url.size() > 2000 - 12, "cut no shorter than it must be");
}

void tst_Crash::fatalSignalLeavesAReport()
{
    // The helper's path is fixed at build time; its report is expected beside it.
    const QString helper = QStringLiteral(PELOMAR_CRASH_HELPER);
    const QString file = QFileInfo(helper).dir().filePath(QStringLiteral("bugreport.txt"));
    QFile::remove(file);
    QProcess p;
    p.start(helper, {});
    QVERIFY(p.waitForFinished(20000));
    // CrashExit: the helper was ended by a signal, not by returning.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    const QString report = readAll(file);
    QVERIFY2(report.contains(QStringLiteral("fatal signal SIGSEGV")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("Version: ") + q(Application->Version())));
}

// The program's folder gone after start-up (a USB stick pulled out): the
// report goes to the user's data folder, made where missing.
void tst_Crash::fatalSignalFallsBackToTheDataFolder()
{
    QTemporaryDir program, data;
    const QString helper = program.filePath(QStringLiteral("crash_helper"));
    QVERIFY(QFile::copy(QStringLiteral(PELOMAR_CRASH_HELPER), helper));
    // A copied file may lose its executable bit, so the owner's is set again.
    QVERIFY(QFile::setPermissions(helper, QFile::permissions(helper) | QFile::ExeOwner));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A data folder that does not exist yet; the report is expected under it in Pelomar/.
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.filePath(QStringLiteral("not/yet/there")));
    p.setProcessEnvironment(env);
    // With --wait the helper prints ready and waits for go, so its folder can be removed after it
    // has started.
    p.start(helper, {QStringLiteral("--wait")});
    QVERIFY(p.waitForReadyRead(20000));
    QCOMPARE(p.readLine().trimmed(), QByteArray("ready"));
    QVERIFY(QDir(program.path()).removeRecursively());
    p.write("go\n");
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    // The program's folder was not made again for the report.
    QVERIFY(!QFileInfo::exists(program.path()));
    const QString report = readAll(data.filePath(QStringLiteral("not/yet/there/Pelomar/bugreport.txt")));
    QVERIFY2(report.contains(QStringLiteral("fatal signal SIGSEGV")), qPrintable(report));
}

// Root can write anywhere: a program that lies in a folder root does not
// own (as in a system folder) still leaves its report in root's data
// folder, and nothing beside the program.
void tst_Crash::fatalSignalInAFolderNotTheUsersGoesToTheDataFolder()
{
    if (::geteuid() != 0)
        QSKIP("needs root, who can write in a folder another user owns");
    QTemporaryDir program, data;
    const QString helper = program.filePath(QStringLiteral("crash_helper"));
    QVERIFY(QFile::copy(QStringLiteral(PELOMAR_CRASH_HELPER), helper));
    QVERIFY(QFile::setPermissions(helper, QFile::permissions(helper) | QFile::ExeOwner | QFile::ExeOther));
    // The program's folder now belongs to another user, though root could still write in it.
    QVERIFY(::chown(QFile::encodeName(program.path()).constData(), 65534, 65534) == 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    p.setProcessEnvironment(env);
    p.start(helper, {QStringLiteral("--wait")});
    QVERIFY(p.waitForReadyRead(20000));
    QCOMPARE(p.readLine().trimmed(), QByteArray("ready"));
    p.write("go\n");
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    // Nothing was written beside the program, even though root could.
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("bugreport.txt"))));
    const QString report = readAll(data.filePath(QStringLiteral("Pelomar/bugreport.txt")));
    QVERIFY2(report.contains(QStringLiteral("fatal signal SIGSEGV")), qPrintable(report));
}

int main(int argc, char** argv)
{
    Application->Initialize();
    // Sets the title that the reports' Program line is expected to carry.
    Application->SetTitle(u"Pelomar");
    int failures = 0;
    {
        // Destroyed in its own scope, before Finalize runs.
        tst_Crash test;
        failures = QTest::qExec(&test, argc, argv);
    }
    Application->Finalize();
    return failures;
}

#include "tst_crash.moc"
