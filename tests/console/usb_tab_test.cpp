// The USB tab: a successful connection shows on Command1 and in the title, a failed one shows
// nothing, Command1 does nothing, and Clear always leaves the results list empty.
#include "console_fixture.h"

#include <QTest>

using quillet::hid::testing::tamrelBoard;
using quillet::testing::ConsoleFixture;

class UsbTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectSuccess()
    {
        ConsoleFixture w({.openCom1 = false});
        w.enumerator->setDevices({tamrelBoard()});
        w.press(w->ConnectHID);
        QTRY_COMPARE(w->caption(), QStringLiteral("Tamrel - Connected"));
        QVERIFY(w->Command1->isEnabled());
        QCOMPARE(w.enumerator->openHandles(), 1);
        QCOMPARE(w->lstActionLog->count(), 0);

        // Command1 changes nothing once it can be clicked.
        w.press(w->Command1);
        QCoreApplication::processEvents();
        QCOMPARE(w->caption(), QStringLiteral("Tamrel - Connected"));
        QVERIFY(w->Command1->isEnabled());
        QCOMPARE(w->lstActionLog->count(), 0);
        QCOMPARE(w->lstUSBResults->count(), 0);

        // Undo both marks by hand, so that the second success shows that it sets them again.
        w->setCaption(QStringLiteral("Quillet Interface "));
        w->Command1->setEnabled(false);
        w.press(w->ConnectHID);
        QTRY_COMPARE(w->caption(), QStringLiteral("Tamrel - Connected"));
        QVERIFY(w->Command1->isEnabled());
        QCOMPARE(w.enumerator->openHandles(), 1);
        QCOMPARE(w->lstActionLog->count(), 0);

        // Switching tabs leaves the connection's marks alone.
        w->TabStrip1->setSelected(2);
        QCOMPARE(w->caption(), QStringLiteral("Tamrel - Connected"));
        QVERIFY(w->Command1->isEnabled());
    }

    void noDevice()
    {
        ConsoleFixture w({.openCom1 = false});
        w.enumerator->setDevices(
            {{QByteArrayLiteral("/dev/hidraw3"), QStringLiteral("Microchip"), QStringLiteral("Other board")}});
        // The window does not handle ConnectFailure; the test listens to know the attempt is over.
        int failures = 0;
        w->HIDComm1->setOnConnectFailure([&](std::int32_t) { ++failures; });
        w.press(w->ConnectHID);
        QTRY_COMPARE(failures, 1);
        QCoreApplication::processEvents();
        QCOMPARE(w->caption(), QStringLiteral("Quillet Interface "));
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(w->ConnectHID->isEnabled());
        QCOMPARE(w->lstActionLog->count(), 0);
        QCOMPARE(w.enumerator->openHandles(), 0);
    }

    void clearLeavesTheListEmpty()
    {
        ConsoleFixture w({.openCom1 = false});
        w.press(w->clearUSBResults);
        QCOMPARE(w->lstUSBResults->count(), 0);
        w->lstUSBResults->addItem(QStringLiteral("a row"));
        w->lstUSBResults->addItem(QStringLiteral("another"));
        w->lstUSBResults->setListIndex(1);
        w.press(w->clearUSBResults);
        QCOMPARE(w->lstUSBResults->count(), 0);
        QCOMPARE(w->lstActionLog->count(), 0);
    }
};

QTEST_MAIN(UsbTabTest)
#include "usb_tab_test.moc"
