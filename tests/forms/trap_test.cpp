// The error line and the guarded step.
#include "trap.h"

#include <QStringList>
#include <QTest>

using quillet::Error;

// Checks that errorLine joins a prefix, a trimmed description and a number into one line, and that
// a Trap turns a throwing step into such a line and a false result instead of letting the
// exception out. The first test runs once per row of its data table; the second puts four steps
// through one Trap, then compares what ran with what was reported.
class TrapTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this table with errorLine by the _data suffix, so the two must be renamed
    // together.
    void errorLine_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "Error in form load, " << 380 << "Invalid property value"
                               << "Error in form load, Invalid property value - 380";
        QTest::newRow("blanks trimmed") << "Error opening comm 3, " << 8002 << "  Invalid Port Number  "
                                        << "Error opening comm 3, Invalid Port Number - 8002";
        QTest::newRow("negative number") << "Communications Error, " << -2147217900 << "Failure"
                                         << "Communications Error, Failure - -2147217900";
        // Only blanks are trimmed; a tab stays part of the description.
        QTest::newRow("tab kept") << "P, " << 5 << "\tx " << "P, \tx - 5";
    }
    void errorLine()
    {
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, line);
        QCOMPARE(quillet::errorLine(prefix, Error(number, description)), line);
    }

    // A failing step hands one line to the sink and the steps after it still run.
    void trapGoesOnAfterAFailingStep()
    {
        QStringList lines;
        QStringList ran;
        // The sink holds lines by reference, so the list is declared first and outlives the trap.
        const quillet::Trap trap(QStringLiteral("Error in form load, "),
                                 [&](const QString &line) { lines << line; });
        QVERIFY(trap([&] { ran << QStringLiteral("1"); }));
        QVERIFY(!trap([&] { throw Error(91, QStringLiteral("Object variable not set")); }));
        // A standard exception carries no number of its own, so the last check stops at the dash.
        QVERIFY(!trap([&] { throw std::runtime_error("boom"); }));
        QVERIFY(trap([&] { ran << QStringLiteral("4"); }));
        QCOMPARE(ran, QStringList({QStringLiteral("1"), QStringLiteral("4")}));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("Error in form load, Object variable not set - 91"));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Error in form load, boom - ")));
    }
};

// No widget is created, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TrapTest)
#include "trap_test.moc"
