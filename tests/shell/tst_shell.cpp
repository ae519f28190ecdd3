// Tests of the desktop opener on stand-ins for xdg-open (scripts that record their arguments and end
// as told) and on the real xdg-open with a stand-in viewer: what reaches the opener, the checks made
// before it, how its end is told, that it is never waited for nor killed, and the document path. No
// real viewer is ever started.
#include "desktop_opener.h"
#include "fake_opener.h"
#include "trap.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::shell;
using quillet::shell::testing::FakeOpenerProgram;

namespace {

// The file is closed, and so flushed, when this returns, before any opener sees the path. A
// failure ends the whole run with qFatal, because the QTest check macros cannot return from a
// function that yields a value.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    // The PDF signature lets a type lookup by content agree with the .pdf name, which the test
    // with the real xdg-open relies on.
    file.write("%PDF-1.4\n");
    return path;
}

// Catches only what open() throws inside the request. Number 0 with an empty text means that
// nothing was thrown, so a caller that compares with 2 or 5 fails plainly when the request went
// through.
Error openFailure(Opener &opener, const QString &target)
{
    try {
        opener.open(target, {});
    } catch (const Error &error) {
        return error;
    }
    return Error(0, QString());
}

// One request's report: whether it came, and what it said.
struct Report {
    bool came = false;
    std::optional<Error> failure;
    // The returned handler points back at this Report, which must neither move nor go away while a
    // report can still come. An empty failure with came set means success; with came unset it
    // means nothing yet.
    Opener::Finished sink()
    {
        return [this](const std::optional<Error> &f) {
            came = true;
            failure = f;
        };
    }
};

bool processExists(qint64 pid)
{
    // Signal 0 delivers nothing and only checks that the process can be signalled. A zombie still
    // counts, so false also shows that a child was reaped. The pid must not be 0, which would
    // address the test's own process group and give true.
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// Sets environment variables for the test's life and puts the old values back.
class Environment {
public:
    void set(const char *name, const QByteArray &value)
    {
        // The old value has to be saved before the write, or the destructor would put back the new
        // one.
        keep(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        keep(name);
        qunsetenv(name);
    }
    // Runs even when a failed check returns early from the test. Values go back in the order they
    // were saved, so each variable is to be changed once per object.
    ~Environment()
    {
        for (const auto &[name, value] : m_saved)
            value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    }

private:
    void keep(const char *name)
    {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so the
        // two are told apart here: nullopt is later unset again, an empty value is set again.
        m_saved.emplace_back(QByteArray(name),
                             qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void presentFileGoesToTheOpenerAsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("mdb_6.pdf");
        // A shell would split this name at the blanks and run the part in $(...). It arrives whole
        // only if no shell reads it on the way.
        QTest::newRow("blanks and shell characters") << QStringLiteral("my docs; $(rm -rf x) 'a'.pdf");
        // The argument is the absolute path, so it starts with a slash and the dash cannot be
        // taken for an option.
        QTest::newRow("leading dash in the name") << QStringLiteral("-mdb_7.pdf");
    }

    void presentFileGoesToTheOpenerAsOneArgument()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = makeFile(dir, name);
        FakeOpenerProgram program;
        DesktopOpener opener(program.path());
        Report report;

        opener.open(path, report.sink());
        QVERIFY(!report.came); // told later, never inside the request
        // The report needs a running event loop, which QTRY_VERIFY turns until the condition holds
        // or its time runs out.
        QTRY_VERIFY(report.came);
        QVERIFY(!report.failure);
        QCOMPARE(program.arguments(), QStringList{path});
        QVERIFY(program.arguments().at(0).startsWith(u'/'));
    }

    void webAddressPassesAsGiven_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << QStringLiteral("http://www.pellward.com");
        QTest::newRow("https with slash") << QStringLiteral("https://www.pellward.com/");
    }

    void webAddressPassesAsGiven()
    {
        QFETCH(QString, address);
        FakeOpenerProgram program;
        DesktopOpener opener(program.path());

        // The empty handler is a valid request: the caller simply hears nothing of the end.
        opener.open(address, {});
        // The script writes down its arguments in its own process, some time after open() has
        // returned, so the comparison is repeated until they appear.
        QTRY_COMPARE(program.arguments(), QStringList{address});
    }

    void missingFileIsNotFound_data()
    {
        QTest::addColumn<QString>("target");
        // This folder is deleted when the data function returns, before the test runs. The path of
        // the first row is missing either way.
        QTemporaryDir dir;
        QTest::newRow("missing") << dir.filePath(QStringLiteral("mdb_5.pdf"));
        // The folder does exist: being there is not enough, the target has to be a file.
        QTest::newRow("a folder") << QDir::tempPath();
        QTest::newRow("relative") << QStringLiteral("mdb_5.pdf");
        QTest::newRow("empty") << QString();
        QTest::newRow("another scheme") << QStringLiteral("ftp://example.com");
        QTest::newRow("option-like") << QStringLiteral("--help");
    }

    void missingFileIsNotFound()
    {
        QFETCH(QString, target);
        FakeOpenerProgram program;
        DesktopOpener opener(program.path());

        const Error error = openFailure(opener, target);
        QCOMPARE(error.number, 2);
        // The target is quoted exactly as given, so the empty row expects the prefix with nothing
        // after it.
        QCOMPARE(error.description, QStringLiteral("File not found: ") + target);
        // A script started by mistake would need a moment to leave its record; checked at once,
        // started() could be false too early.
        QTest::qWait(100);
        QVERIFY(!program.started());
    }

    void unreadableFileIsAccessDenied()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_7.pdf"));
        // Write permission alone keeps the file present but unreadable, which separates error 5
        // from the error 2 of a missing file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        FakeOpenerProgram program;
        DesktopOpener opener(program.path());

        const Error error = openFailure(opener, path);
        QCOMPARE(error.number, 5);
        QVERIFY(error.description.contains(path));
        QTest::qWait(100);
        QVERIFY(!program.started());
    }

    // xdg-open's exit codes (0 opened, 1 bad arguments, 2 file missing, 3 no application, 4 the
    // application failed, 5 no permission), any other end, and what each one reports. %1 is the file.
    void openerEndIsReported_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("description");
        QTest::newRow("0 opened") << QStringLiteral("exit 0") << false << QString();
        QTest::newRow("1") << QStringLiteral("exit 1") << true << QStringLiteral("Bad arguments to xdg-open");
        QTest::newRow("2") << QStringLiteral("exit 2") << true << QStringLiteral("File not found: %1");
        QTest::newRow("3") << QStringLiteral("exit 3") << true
                           << QStringLiteral("No application is associated with the file: %1");
        QTest::newRow("4") << QStringLiteral("exit 4") << true
                           << QStringLiteral("The application failed to open the file: %1");
        QTest::newRow("5") << QStringLiteral("exit 5") << true << QStringLiteral("Access denied: %1");
        QTest::newRow("another code") << QStringLiteral("exit 77") << true
                                      << QStringLiteral("xdg-open failed (exit code 77)");
        // The shell kills itself through its own pid, so the opener sees an end by signal 9 and no
        // exit code.
        QTest::newRow("killed") << QStringLiteral("kill -KILL $$") << true
                                << QStringLiteral("xdg-open ended abnormally (signal 9)");
    }

    void openerEndIsReported()
    {
        QFETCH(QString, body);
        QFETCH(bool, fails);
        QFETCH(QString, description);
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_5.pdf"));
        FakeOpenerProgram program(body);
        DesktopOpener opener(program.path());
        Report report;

        opener.open(path, report.sink());
        QTRY_VERIFY(report.came);
        QCOMPARE(report.failure.has_value(), fails);
        if (fails) {
            // Every failure told after the start has number 31 and differs only in its text. Exit
            // code 2 thus gives 31 with "File not found: " and the path, while the check before
            // the start throws number 2.
            QCOMPARE(report.failure->number, 31);
            QCOMPARE(report.failure->description, QString(description).replace(QStringLiteral("%1"), path));
        }
        // The child was reaped: no process is left behind, not even a zombie.
        QVERIFY(!processExists(program.pid()));
    }

    void openerThatCannotStartFailsAtOnce()
    {
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_6.pdf"));
        // The parent folder does not exist either, so the start itself fails.
        DesktopOpener opener(dir.filePath(QStringLiteral("no-such-folder/xdg-open")));
        Report report;

        // Both kinds of target are tried, since a file is checked before the start and a web
        // address has no file to check.
        for (const QString &target : {path, QStringLiteral("http://www.pellward.com")}) {
            try {
                opener.open(target, report.sink());
                QFAIL("the request did not fail");
            } catch (const Error &error) {
                QCOMPARE(error.number, 31);
                QVERIFY2(error.description.contains(QStringLiteral("xdg-open could not be started")),
                         qPrintable(error.description));
            }
        }
        // A request that threw must not report as well. The wait gives a stray second report time
        // to arrive.
        QTest::qWait(100);
        QVERIFY(!report.came);
    }

    // Without a desktop, xdg-open stays with the viewer until the viewer closes: the request returns
    // at once, and an opener that goes first (the program ends) leaves the viewer running.
    void runningOpenerIsNeitherAwaitedNorKilled()
    {
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_7.pdf"));
        // exec puts sleep in the place of the shell under the same pid, so the SIGTERM below ends
        // sleep itself and leaves no process behind.
        FakeOpenerProgram program(QStringLiteral("exec sleep 60"));
        Report report;
        // Declared outside the inner block because it is needed after the opener is gone.
        qint64 pid = 0;
        {
            DesktopOpener opener(program.path());
            opener.open(path, report.sink());
            // pid() is 0 until the script has recorded its own, so the assignment is repeated
            // inside the condition.
            QTRY_VERIFY((pid = program.pid()) != 0);
            QTest::qWait(100);
            QVERIFY(!report.came);
        }
        QTest::qWait(100);
        QVERIFY(processExists(pid));
        QVERIFY(!report.came);

        // Still our child, and no one reaped it: the test ends it.
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
        int status = 0;
        // waitpid returns the pid only for a child that nobody has waited for yet, which proves
        // that the destroyed opener left it alone.
        QCOMPARE(::waitpid(static_cast<pid_t>(pid), &status, 0), static_cast<pid_t>(pid));
        QVERIFY(WIFSIGNALED(status));
        // Gives any leftover notice of the child's end a chance to run before the last check that
        // no report came.
        QCoreApplication::processEvents();
        QVERIFY(!report.came);
    }

    // The opener reads nothing of ours and keeps no descriptor of ours open: a viewer that outlives
    // the program must not hold the serial port or log.txt.
    void openerGetsNoDescriptorOfOurs()
    {
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_5.pdf"));
        const QString marker = makeFile(dir, QStringLiteral("held.txt"));
        const int held = ::open(QFile::encodeName(marker).constData(), O_RDONLY); // inheritable
        // Numbers 0 to 2 are the standard streams, which the child has anyway; a higher one can
        // only be there by inheritance.
        QVERIFY(held > 2);
        // Here $$ is the script's shell, so readlink shows what that shell holds, not its own
        // descriptors. For a closed number it prints nothing and the file stays empty.
        FakeOpenerProgram program(QStringLiteral("readlink /proc/$$/fd/0 > '%1/stdin'\n"
                                                 "readlink /proc/$$/fd/%2 > '%1/held'\n"
                                                 "exit 0")
                                      .arg(dir.path())
                                      .arg(held));
        DesktopOpener opener(program.path());
        Report report;

        opener.open(path, report.sink());
        QTRY_VERIFY(report.came);
        ::close(held);
        QFile in(dir.filePath(QStringLiteral("stdin")));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll().trimmed(), QByteArray("/dev/null"));
        QFile other(dir.filePath(QStringLiteral("held")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        // The shell may use the same number for a file of its own, so the check is that the link
        // does not lead to held.txt, not that it is empty.
        QVERIFY(!other.readAll().contains("held.txt"));
    }

    // The report is an event like any other: a handler that throws does not unwind the event loop.
    void throwingReportIsGuarded()
    {
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_5.pdf"));
        auto program = FakeOpenerProgram::exiting(3);
        DesktopOpener opener(program->path());
        bool ran = false;
        // QTest fails the test if this exact message never comes, so the line also checks that the
        // guard names the event and the error.
        QTest::ignoreMessage(QtWarningMsg, "Untrapped error in xdg-open Ended: Type mismatch - 13");
        opener.open(path, [&ran](const std::optional<Error> &) {
            ran = true;
            throw Error(13, QStringLiteral("Type mismatch"));
        });
        // Getting past this line shows that the exception stayed out of the event loop that runs
        // here.
        QTRY_VERIFY(ran);
    }

    // The real xdg-open, with a stand-in viewer registered for PDF files in folders of the test's own
    // (xdg-open looks for one only where there is a display). Without a display it would go on to
    // mailcap and text browsers, which may be real programs: that is left to the stand-ins above.
    void realOpenerWithAViewer_data()
    {
        QTest::addColumn<int>("viewerExit");
        QTest::addColumn<QString>("description");
        QTest::newRow("viewer opens it") << 0 << QString();
        QTest::newRow("viewer fails") << 1 << QStringLiteral("The application failed to open the file: %1");
    }

    void realOpenerWithAViewer()
    {
        QFETCH(int, viewerExit);
        QFETCH(QString, description);
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("file")).isEmpty())
            QSKIP("xdg-open, or file that it finds a file's type with, is not installed");
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_6.pdf"));
        // The same kind of recording script serves as the viewer; its exit code decides whether
        // xdg-open reports success or a failed application.
        FakeOpenerProgram viewer(QStringLiteral("exit %1").arg(viewerExit), QStringLiteral("viewer"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data/applications")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("config")));
        QFile entry(dir.filePath(QStringLiteral("data/applications/quillet-test-viewer.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // arg() fills in %1 only; %u stays in the entry as the place where the file to open is
        // put.
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Viewer\nExec=%1 %u\n"
                                   "MimeType=application/pdf;\n")
                        .arg(viewer.path())
                        .toUtf8());
        // Closing writes the buffered text out, so that xdg-open finds the entry complete.
        entry.close();
        QFile defaults(dir.filePath(QStringLiteral("config/mimeapps.list")));
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\napplication/pdf=quillet-test-viewer.desktop\n");
        defaults.close();

        Environment environment;
        // With these set, xdg-open could hand the file to the running desktop's own opener or to a
        // real browser, and pass by the viewer registered here.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            environment.unset(name);
        // The child inherits the environment as it is at the start, so these must be set before
        // open().
        environment.set("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        environment.set("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        environment.set("DISPLAY", ":97"); // only looked at, never connected to

        DesktopOpener opener;
        Report report;
        opener.open(path, report.sink());
        // The real script runs several helper programs in turn, so it gets 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(report.came, 20000);
        // An empty description in the row stands for success. With viewer exit 1, the report must
        // carry 31 and the text for a failed application.
        QCOMPARE(report.failure.has_value(), !description.isEmpty());
        if (report.failure) {
            QCOMPARE(report.failure->number, 31);
            QCOMPARE(report.failure->description, QString(description).replace(QStringLiteral("%1"), path));
        }
        QCOMPARE(viewer.arguments(), QStringList{path});
    }

    void documentPathJoinsWithTheSeparator()
    {
        const QString folder = QStringLiteral("/opt/quillet");
        QCOMPARE(documentPath(folder, QStringLiteral("mdb_6.pdf")),
                 QDir::toNativeSeparators(QStringLiteral("/opt/quillet/mdb_6.pdf")));
        // The file name has 9 characters and the folder 12, so the whole is 22: exactly one
        // separator is added, at index 12.
        QCOMPARE(documentPath(folder, QStringLiteral("mdb_6.pdf")).size(), folder.size() + 1 + 9);
        QCOMPARE(documentPath(folder, QStringLiteral("mdb_5.pdf")).at(folder.size()), QDir::separator());
        QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
    }

    void fakeOpenerRecordsFailsAndFinishes()
    {
        testing::FakeOpener fake;
        Report report;
        fake.open(QStringLiteral("/a"), report.sink());
        QVERIFY(!report.came);
        fake.finish(0, Error(31, QStringLiteral("late")));
        QVERIFY(report.came);
        QCOMPARE(report.failure->description, QStringLiteral("late"));
        fake.failWith(Error(2, QStringLiteral("File not found: /b")));
        QCOMPARE(openFailure(fake, QStringLiteral("/b")).number, 2);
        QCOMPARE(fake.targets(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
        // Both targets are recorded, but /b threw and so does not count as handed over.
        QCOMPARE(fake.handedOver(), std::size_t(1));
    }
};

// Runs with a QCoreApplication, so the tests need no display yet still have the event loop that
// the reports arrive through.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
