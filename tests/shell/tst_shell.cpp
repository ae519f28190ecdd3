// Tests of the desktop opener: what reaches the starter, the checks made before it, the failures,
// and the document path. No viewer is ever started.
#include "fake_opener.h"
#include "opener.h"
#include "trap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace quillet;
using namespace quillet::shell;

namespace {

// One request as the starter received it. The arguments stay a list, so a test can tell one
// argument with blanks in it from several.
struct Call {
    QString program;
    QStringList arguments;
};

// A starter that records its calls and answers `result`.
ProgramStarter recorder(QList<Call> &calls, bool result = true)
{
    // The list is captured by reference and must outlive the opener that holds this starter. The
    // answer is captured by value.
    return [&calls, result](const QString &program, const QStringList &arguments) {
        calls.append({program, arguments});
        return result;
    };
}

// The file lives only as long as `dir`, so the caller has to keep that object until its checks are
// done.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    file.write("%PDF-1.4\n");
    return path;
}

// Turns the outcome into a value the tests can compare. When nothing is thrown the number is 0, so
// a check for 2, 5 or 31 fails as an ordinary mismatch.
Error openFailure(Opener &opener, const QString &target)
{
    try {
        opener.open(target);
    } catch (const Error &error) {
        return error;
    }
    return Error(0, QString());
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void presentFileGoesToTheOpenerAsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("mdb_6.pdf");
        // A path put through a shell or split at blanks would not arrive as the single, unchanged
        // argument compared below.
        QTest::newRow("blanks and shell characters") << QStringLiteral("my docs; $(rm -rf x) 'a'.pdf");
        QTest::newRow("leading dash in the name") << QStringLiteral("-mdb_7.pdf");
    }

    void presentFileGoesToTheOpenerAsOneArgument()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = makeFile(dir, name);
        QList<Call> calls;
        DesktopOpener opener(recorder(calls));

        opener.open(path);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).program, QStringLiteral("xdg-open"));
        QCOMPARE(calls.at(0).arguments, QStringList{path});
        // The folder in front of the name makes the argument begin with a slash, so even
        // "-mdb_7.pdf" cannot be taken for an option.
        QVERIFY(calls.at(0).arguments.at(0).startsWith(u'/'));
    }

    void missingFileIsNotFound_data()
    {
        QTest::addColumn<QString>("target");
        // This folder is removed when the data function returns, before the rows run. That does no
        // harm, as the file in it was never created.
        QTemporaryDir dir;
        QTest::newRow("missing") << dir.filePath(QStringLiteral("mdb_5.pdf"));
        // The path exists but is a folder, and it must give the same error as a missing file.
        QTest::newRow("a folder") << QDir::tempPath();
        QTest::newRow("relative") << QStringLiteral("mdb_5.pdf");
        QTest::newRow("empty") << QString();
        QTest::newRow("another scheme") << QStringLiteral("ftp://example.com");
        QTest::newRow("option-like") << QStringLiteral("--help");
    }

    void missingFileIsNotFound()
    {
        QFETCH(QString, target);
        QList<Call> calls;
        DesktopOpener opener(recorder(calls));

        const Error error = openFailure(opener, target);
        QCOMPARE(error.number, 2);
        // The target is repeated unchanged after the prefix, so the empty row expects the prefix
        // alone.
        QCOMPARE(error.description, QStringLiteral("File not found: ") + target);
        QVERIFY(calls.isEmpty());
    }

    void unreadableFileIsAccessDenied()
    {
        // Permission bits do not stop root from reading, so the refusal expected here would not
        // occur.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_7.pdf"));
        // The file still exists but its owner may only write to it, which separates error 5 from
        // the not-found error 2.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QList<Call> calls;
        DesktopOpener opener(recorder(calls));

        const Error error = openFailure(opener, path);
        QCOMPARE(error.number, 5);
        QVERIFY(error.description.contains(path));
        QVERIFY(calls.isEmpty());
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
        QList<Call> calls;
        DesktopOpener opener(recorder(calls));

        opener.open(address);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).program, QStringLiteral("xdg-open"));
        // The address is compared whole: no slash is added to the first row and none is dropped
        // from the second.
        QCOMPARE(calls.at(0).arguments, QStringList{address});
    }

    void starterThatFailsIsAnError()
    {
        QTemporaryDir dir;
        const QString path = makeFile(dir, QStringLiteral("mdb_6.pdf"));
        QList<Call> calls;
        DesktopOpener opener(recorder(calls, false));

        // A file and a web address both get past the checks, so each must report the starter's
        // refusal.
        for (const QString &target : {path, QStringLiteral("http://www.pellward.com")}) {
            const Error error = openFailure(opener, target);
            QCOMPARE(error.number, 31);
            QVERIFY(error.description.contains(QStringLiteral("xdg-open")));
        }
        // The recorder notes a call before it answers false, so both failed attempts are counted.
        QCOMPARE(calls.size(), 2);
    }

    // The real starter, on programs that are not viewers.
    void realStarterReportsAProgramThatCannotStart()
    {
        QVERIFY(!startDetached(QStringLiteral("/nonexistent/quillet-no-such-opener"), {}));
        // Needs a program named `true` on the search path; it exits at once and leaves nothing
        // running.
        QVERIFY(startDetached(QStringLiteral("true"), {}));
    }

    void documentPathJoinsWithTheSeparator()
    {
        const QString folder = QStringLiteral("/opt/quillet");
        QCOMPARE(documentPath(folder, QStringLiteral("mdb_6.pdf")),
                 QDir::toNativeSeparators(QStringLiteral("/opt/quillet/mdb_6.pdf")));
        // The name has 9 characters and the folder 12, so with one separator the result is 22
        // long. A doubled or missing separator would change that.
        QCOMPARE(documentPath(folder, QStringLiteral("mdb_6.pdf")).size(), folder.size() + 1 + 9);
        QCOMPARE(documentPath(folder, QStringLiteral("mdb_5.pdf")).at(folder.size()), QDir::separator());
        // The application folder is only known once an application object exists, which the main
        // macro below provides.
        QCOMPARE(programFolder(), QCoreApplication::applicationDirPath());
    }

    void fakeOpenerRecordsAndFails()
    {
        testing::FakeOpener fake;
        fake.open(QStringLiteral("/a"));
        fake.failWith(Error(2, QStringLiteral("File not found: /b")));
        // The failure was set after "/a" was opened, so only this second call throws.
        QCOMPARE(openFailure(fake, QStringLiteral("/b")).number, 2);
        // The fake records the target before it throws, so "/b" is listed although opening it
        // failed.
        QCOMPARE(fake.targets(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    }
};

// Creates a QCoreApplication without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
