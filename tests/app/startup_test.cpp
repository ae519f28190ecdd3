// The start-up sequence: the first splash hands over to the main window, whose Load shows a second
// splash; each splash closes on its own 750 ms tick. A character key or a click on the frame of the
// first splash hands over at once; on the second it closes only the splash.
#include "fake_services.h"
#include "quillet_app.h"

#include <QTest>

using quillet::QuilletApp;
using quillet::testing::fakeServices;

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void splashTicksHandOverTwice()
    {
        QuilletApp app{fakeServices()};
        app.start();
        QVERIFY(app.splash.isLoaded());
        QVERIFY(app.splash.form()->isVisible());
        QVERIFY(!app.mainWindow.isLoaded());
        QCOMPARE(app.splash.form()->lblVersion->caption(), QStringLiteral("Version 3.0.0"));
        QCOMPARE(app.splash.form()->lblProductName->caption(), QStringLiteral("Quillet v 3.0"));

        // First tick: the main window loads, and its Load shows the splash a second time.
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow.isLoaded(), 5000);
        QVERIFY(app.mainWindow.form()->isVisible());
        QCOMPARE(app.splash.loads(), 2);
        QVERIFY(app.splash.isLoaded());

        // Second tick: the splash closes; the main window stays and does not load again.
        QTRY_VERIFY_WITH_TIMEOUT(!app.splash.isLoaded(), 5000);
        QVERIFY(app.mainWindow.isLoaded());
        QCOMPARE(app.mainWindow.loads(), 1);
        QTest::qWait(900);
        QCOMPARE(app.splash.loads(), 2);
    }

    void keysThatProduceNoCharacterDoNothing()
    {
        QuilletApp app{fakeServices()};
        app.start();
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_F1, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt})
            QTest::keyClick(app.splash.form(), key);
        QVERIFY(app.splash.isLoaded());
        QVERIFY(!app.mainWindow.isLoaded());
    }

    // An operator who skips the first splash still gets the console; a key on the second splash
    // closes only that splash.
    void keysOnTheFirstAndSecondSplash_data()
    {
        QTest::addColumn<int>("firstKey");
        QTest::addColumn<int>("secondKey");
        QTest::newRow("letter, space") << int(Qt::Key_A) << int(Qt::Key_Space);
        QTest::newRow("escape, enter") << int(Qt::Key_Escape) << int(Qt::Key_Return);
    }
    void keysOnTheFirstAndSecondSplash()
    {
        QFETCH(int, firstKey);
        QFETCH(int, secondKey);
        QuilletApp app{fakeServices()};
        app.start();
        QTest::keyClick(app.splash.form(), Qt::Key(firstKey));
        QVERIFY(app.mainWindow.isLoaded());
        QVERIFY(app.mainWindow.form()->isVisible());
        QCOMPARE(app.splash.loads(), 2); // the main window's Load showed the second splash
        QVERIFY(app.splash.isLoaded());

        QTest::keyClick(app.splash.form(), Qt::Key(secondKey));
        QVERIFY(!app.splash.isLoaded());
        QVERIFY(app.mainWindow.isLoaded());
        QCOMPARE(app.mainWindow.loads(), 1);
    }

    void clickOnTheFrameButNotOnItsLabels()
    {
        QuilletApp app{fakeServices()};
        app.start();
        quillet::frmSplash *first = app.splash.form();
        QTest::mouseClick(first->lblProductName, Qt::LeftButton);
        QTest::mouseClick(first->imgLogo, Qt::LeftButton);
        QVERIFY(app.splash.isLoaded());
        QTest::mouseClick(first->Frame1, Qt::LeftButton, {}, QPoint(60, 20)); // the frame's bare surface
        QVERIFY(app.mainWindow.isLoaded());

        quillet::frmSplash *second = app.splash.form();
        QVERIFY(second && second != first);
        QTest::mouseClick(second->Frame1, Qt::LeftButton, {}, QPoint(60, 20));
        QVERIFY(!app.splash.isLoaded());
        QVERIFY(app.mainWindow.isLoaded());
    }

    // Closing the main window while the second splash shows: that splash's tick loads it afresh.
    void mainWindowClosedBeforeTheSecondTick()
    {
        QuilletApp app{fakeServices()};
        app.start();
        QTest::keyClick(app.splash.form(), Qt::Key_A);
        app.mainWindow.form()->close();
        QVERIFY(!app.mainWindow.isLoaded());
        QTRY_VERIFY_WITH_TIMEOUT(app.mainWindow.isLoaded(), 5000);
        QCOMPARE(app.mainWindow.loads(), 2);
        QCOMPARE(app.splash.loads(), 3);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
