// The bus documents and the web page: which path or address reaches the opener, the error line of
// each document button when its file is missing or the desktop's opener fails later, and the web
// entries' silence and tooltips.
#include "console_fixture.h"
#include "desktop_opener.h"

#include <quillet/build_info.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <signal.h>

using quillet::Error;
using quillet::forms::CommandButton;
using quillet::shell::DesktopOpener;
using quillet::shell::testing::FakeOpenerProgram;
using quillet::testing::ConsoleFixture;

namespace {

// Two lines in the log with the first one selected, so that a moved selection shows.
void seedLog(ConsoleFixture &w)
{
    w->actionLogLine(QStringLiteral("first"));
    w->actionLogLine(QStringLiteral("second"));
    w->lstActionLog->setListIndex(0);
}

CommandButton *findButton(ConsoleFixture &w, const QString &name)
{
    return w->findChild<CommandButton *>(name);
}

const QString webSite = QString::fromLatin1(quillet::build::webSiteAddress);

// The document buttons, typed from the documents table.
void documentTable()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("selects");
    QTest::newRow("bill validator") << QStringLiteral("cmdBillPDF") << QStringLiteral("mdb_6.pdf")
                                    << QStringLiteral(
                                           "Error opening PDF, verify files exsistence in program's directory, ")
                                    << false;
    QTest::newRow("cashless device") << QStringLiteral("cmdCashlessPDF") << QStringLiteral("mdb_7.pdf")
                                     << QStringLiteral(
                                            "Error opening PDF, verify files exsistence in program directory, ")
                                     << true;
    QTest::newRow("coin changer") << QStringLiteral("cmdCoinPDF") << QStringLiteral("mdb_5.pdf")
                                  << QStringLiteral("Error opening PDF, verify files exsistence in program directory, ")
                                  << false;
}

} // namespace

class DocumentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The desktop opener itself finds the file missing; nothing is started.
    void missingDocument_data() { documentTable(); }
    void missingDocument()
    {
        QFETCH(QString, button);
        QFETCH(QString, prefix);
        QFETCH(bool, selects);
        FakeOpenerProgram program;
        ConsoleFixture w({.openCom1 = false, .opener = std::make_shared<DesktopOpener>(program.path())});
        seedLog(w);
        w.press(findButton(w, button));

        QCOMPARE(w->lstActionLog->count(), 3);
        const QString line = w->lstActionLog->list(2);
        QVERIFY2(line.startsWith(prefix), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral(" - 2")), qPrintable(line));
        QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(selects ? 2 : 0));
        QTest::qWait(100);
        QVERIFY(!program.started());
    }

    // A failure that the desktop's opener reports when it has finished, after the Click: the
    // button's line arrives then, selected as that button's lines are.
    void lateFailure_data() { documentTable(); }
    void lateFailure()
    {
        QFETCH(QString, button);
        QFETCH(QString, prefix);
        QFETCH(bool, selects);
        ConsoleFixture w({.openCom1 = false});
        seedLog(w);
        w.press(findButton(w, button));
        QCOMPARE(w->lstActionLog->count(), 2);

        w.opener->finish(0, Error(31, QStringLiteral(" No application is associated with the file: /x ")));
        QCOMPARE(w.actionLog(),
                 (QStringList{"first", "second", prefix + "No application is associated with the file: /x - 31"}));
        QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(selects ? 2 : 0));
    }

    // The whole way: xdg-open exits 3 (no application for PDF files), and the line names the cause.
    void openerExitsWithNoApplication()
    {
        auto program = FakeOpenerProgram::exiting(3);
        ConsoleFixture w({.openCom1 = false, .opener = std::make_shared<DesktopOpener>(program->path())});
        const QString path = w.folder.path() + QDir::separator() + QStringLiteral("mdb_7.pdf");
        QFile document(path);
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        seedLog(w);

        w.press(w->cmdCashlessPDF);
        QCOMPARE(w->lstActionLog->count(), 2);
        QTRY_COMPARE(w->lstActionLog->count(), 3);
        QCOMPARE(w.lastLogLine(), QStringLiteral("Error opening PDF, verify files exsistence in program directory, "
                                                 "No application is associated with the file: ") +
                                      path + QStringLiteral(" - 31"));
        QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(2));
        QCOMPARE(program->arguments(), QStringList{path});
    }

    // An opener that ends well, or reports after the window has gone, leaves nothing.
    void lateOutcomeWithoutALine()
    {
        ConsoleFixture w({.openCom1 = false});
        w.press(w->cmdCoinPDF);
        w.press(w->cmdBillPDF);
        w.opener->finish(0);
        QCOMPARE(w->lstActionLog->count(), 0);

        delete w.window.data();
        w.opener->finish(1, Error(31, QStringLiteral("The application failed to open the file: /x")));
        QVERIFY(w.window.isNull());
    }

    // A present document reaches the opener once, by its full path; with a port open, nothing of
    // the console's state moves.
    void presentDocument_data() { documentTable(); }
    void presentDocument()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        ConsoleFixture w({.openCom1 = false});
        QFile document(w.folder.filePath(file));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        QVERIFY(w.openPort());
        w.board->clearJournal();
        w->MDB_output_string = QByteArrayLiteral("\x30\x31");
        seedLog(w);

        w.press(findButton(w, button));
        QCOMPARE(w.opener->targets(), QStringList{w.folder.path() + QDir::separator() + file});
        QCOMPARE(w->lstActionLog->count(), 2);
        QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(0));
        QCOMPARE(w->MDB_output_string, QByteArrayLiteral("\x30\x31"));
        QCOMPARE(w->caption(), QStringLiteral("Quillet Interface "));
        QVERIFY(w.board->journal().empty());
    }

    // Both entries hand the one address over and leave no line, whether it fails at once or when
    // the desktop's opener has finished.
    void webPage_data()
    {
        QTest::addColumn<bool>("fromLabel");
        QTest::addColumn<bool>("openerFails");
        QTest::newRow("menu") << false << false;
        QTest::newRow("menu, opener fails") << false << true;
        QTest::newRow("label") << true << false;
        QTest::newRow("label, opener fails") << true << true;
    }
    void webPage()
    {
        QFETCH(bool, fromLabel);
        QFETCH(bool, openerFails);
        ConsoleFixture w({.openCom1 = false});
        if (openerFails)
            w.opener->failWith(Error(31, QStringLiteral("No application is associated")));
        if (fromLabel) {
            w->TabStrip1->setSelected(6);
            w->show();
            QTest::mouseClick(w->PLWOnline, Qt::LeftButton);
        } else {
            w->mnuPLWOnline->trigger();
        }
        QCOMPARE(w.opener->targets(), QStringList{webSite});
        QCOMPARE(w->lstActionLog->count(), 0);
        if (!openerFails) {
            w.opener->finish(0, Error(31, QStringLiteral("No application is associated with the file: x")));
            QCOMPARE(w->lstActionLog->count(), 0);
        }
    }

    // The real opener on an address, with xdg-open failing as it does here (no browser).
    void webPageWithAFailingOpener()
    {
        auto program = FakeOpenerProgram::exiting(3);
        ConsoleFixture w({.openCom1 = false, .opener = std::make_shared<DesktopOpener>(program->path())});
        w->mnuPLWOnline->trigger();
        QTRY_COMPARE(program->arguments(), QStringList{webSite});
        // Reaped (a zombie still answers kill) means its end has been handled.
        QTRY_VERIFY(program->pid() != 0 && ::kill(static_cast<pid_t>(program->pid()), 0) != 0);
        QCOMPARE(w->lstActionLog->count(), 0);
    }

    void toolTipsNameTheHost()
    {
        const QString host = QUrl(webSite).host();
        QVERIFY(!host.isEmpty());
        ConsoleFixture w({.openCom1 = false});
        QCOMPARE(w->Pictab[5]->toolTip(), QStringLiteral("Visit our website ") + host);
        QCOMPARE(w->PLWOnline->toolTip(),
                 QStringLiteral("Visit our website ") + host + QStringLiteral(" by clicking here"));
    }
};

QTEST_MAIN(DocumentsTest)
#include "documents_test.moc"
