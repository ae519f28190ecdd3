// The bus documents and the web page: which path or address reaches the opener, the error line of
// each document button when its file is missing, and the web entries' silence and tooltips.
#include "console_fixture.h"

#include <quillet/build_info.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

using quillet::Error;
using quillet::forms::CommandButton;
using quillet::shell::DesktopOpener;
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
        int started = 0;
        auto desktop = std::make_shared<DesktopOpener>([&](const QString &, const QStringList &) {
            ++started;
            return true;
        });
        ConsoleFixture w({.openCom1 = false, .opener = desktop});
        seedLog(w);
        w.press(findButton(w, button));

        QCOMPARE(started, 0);
        QCOMPARE(w->lstActionLog->count(), 3);
        const QString line = w->lstActionLog->list(2);
        QVERIFY2(line.startsWith(prefix), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral(" - 2")), qPrintable(line));
        QCOMPARE(w->lstActionLog->listIndex(), std::int16_t(selects ? 2 : 0));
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

    // Both entries hand the one address over and leave no line, whether or not it opens.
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
