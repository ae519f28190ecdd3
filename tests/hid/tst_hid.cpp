// Tests of the HID control: picking the board out of device lists, the outcome events and the
// threads they arrive on, letting go of the device, and the real hidapi path without a board.
#include "fake_enumerator.h"
#include "hid_control.h"
#include "hidapi_enumerator.h"

#include <QTest>
#include <QThread>

#include <chrono>
#include <thread>

using namespace quillet;
using namespace quillet::hid;
using namespace quillet::hid::testing;
using namespace Qt::StringLiterals;

namespace {

// Counts the control's events and where they ran.
struct Events {
    // The handlers capture this, so the object has to stay where it was built for as long as the
    // control may deliver an event.
    explicit Events(HidControl &control)
    {
        control.setOnConnectSuccess([this](std::int32_t status) { record(successes, status); });
        control.setOnConnectFailure([this](std::int32_t status) { record(failures, status); });
        // A disconnect carries no status, so it sets lastStatus to 0.
        control.setOnDisconnected([this] { record(disconnects, 0); });
    }
    void record(int &counter, std::int32_t status)
    {
        ++counter;
        lastStatus = status;
        // The flag is set once and not cleared again, so one check at the end of a test covers the
        // events recorded before it.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offUiThread = true;
    }
    int successes = 0;
    int failures = 0;
    int disconnects = 0;
    std::int32_t lastStatus = -1;
    bool offUiThread = false;
};

// Waits for the worker without running the event loop, so that queued events stay queued.
bool waitWithoutEvents(const std::function<bool()> &done)
{
    // The condition is tested before each sleep of at least 1 ms, so a wait that fails takes five
    // seconds or more.
    for (int i = 0; i < 5000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// With an hour between presence checks none falls due during a test, so whatever happens comes
// from the test's own calls.
HidSettings slowPresence()
{
    HidSettings settings;
    settings.presenceInterval = std::chrono::hours(1);
    return settings;
}

// At 10 ms between checks, a 50 ms wait leaves room for about five of them.
HidSettings quickPresence()
{
    HidSettings settings;
    settings.presenceInterval = std::chrono::milliseconds(10);
    return settings;
}

// "Microchip|Tamrel", with "~" for a string the device does not report.
std::vector<DeviceInfo> deviceList(const QStringList &rows)
{
    // The row number becomes the path, so the row at index 3 gets /dev/hidraw3 and a test can tell
    // which device was opened. Each row needs its "|", as both parts are read. Empty parts are
    // kept: "|" gives two strings that are present but empty, while "~|~" gives two that are
    // absent.
    std::vector<DeviceInfo> devices;
    int n = 0;
    for (const QString &row : rows) {
        const QStringList parts = row.split(u'|');
        const auto string = [](const QString &s) -> std::optional<QString> {
            return s == u"~" ? std::nullopt : std::optional<QString>(s);
        };
        devices.push_back({"/dev/hidraw" + QByteArray::number(n++), string(parts.at(0)), string(parts.at(1))});
    }
    return devices;
}

} // namespace

// Qt Test runs the private slots as tests, and one ending in _data supplies the rows for the slot
// it is named after. Each test builds its own control and enumerator, so none relies on what
// another left behind.
class TestHid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storedMatchStrings()
    {
        // No settings are passed and nothing is assigned, so these are the strings a new control
        // starts with.
        HidControl control(std::make_shared<FakeEnumerator>());
        QCOMPARE(control.matchManufacturer(), QStringLiteral("Microchip"));
        QCOMPARE(control.matchProduct(), QStringLiteral("Tamrel"));
    }

    void matcher_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<int>("expected"); // index of the device connected to, -1 for none

        QTest::newRow("nothing attached") << QStringList{} << -1;
        QTest::newRow("the board") << QStringList{u"Microchip|Tamrel"_s} << 0;
        QTest::newRow("no manufacturer string") << QStringList{u"~|Tamrel"_s} << -1;
        QTest::newRow("no product string") << QStringList{u"Microchip|~"_s} << -1;
        QTest::newRow("no strings") << QStringList{u"~|~"_s} << -1;
        // Both strings are reported here but are empty, a different case from the row above, where
        // neither is reported.
        QTest::newRow("empty strings") << QStringList{u"|"_s} << -1;
        QTest::newRow("manufacturer in other case") << QStringList{u"microchip|Tamrel"_s} << -1;
        QTest::newRow("product in other case") << QStringList{u"Microchip|TAMREL"_s} << -1;
        QTest::newRow("trailing blank") << QStringList{u"Microchip|Tamrel "_s} << -1;
        QTest::newRow("longer product") << QStringList{u"Microchip|Tamrel2"_s} << -1;
        QTest::newRow("strings swapped") << QStringList{u"Tamrel|Microchip"_s} << -1;
        // Three near misses come first, including the right product without a manufacturer. The
        // search has to pass them all and stop at index 3.
        QTest::newRow("after other devices")
            << QStringList{u"Logitech|USB Receiver"_s, u"Microchip|Other board"_s, u"~|Tamrel"_s, u"Microchip|Tamrel"_s}
            << 3;
        // Devices 1 and 2 carry identical strings, and the earlier one has to win.
        QTest::newRow("two interfaces of the board")
            << QStringList{u"Dell|Keyboard"_s, u"Microchip|Tamrel"_s, u"Microchip|Tamrel"_s} << 1;
    }

    void matcher()
    {
        QFETCH(QStringList, devices);
        QFETCH(int, expected);
        const std::vector<DeviceInfo> list = deviceList(devices);
        // The result points into the list, so subtracting the list's start gives the index; a null
        // pointer, meaning no match, becomes -1 for the comparison.
        const DeviceInfo *match = findMatch(list, QStringLiteral("Microchip"), QStringLiteral("Tamrel"));
        QCOMPARE(match ? int(match - list.data()) : -1, expected);

        // The control connects to that same device.
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices(list);
        HidControl control(fake, slowPresence());
        Events events(control);
        control.Connect();
        // Waiting for the sum lets the same code serve rows that connect and rows that fail; the
        // next check tells which of the two happened.
        QTRY_COMPARE(events.successes + events.failures, 1);
        QCOMPARE(events.successes, expected >= 0 ? 1 : 0);
        // The whole list of opened paths is compared, so opening another device on the way to the
        // right one fails too. "after other devices" must give exactly /dev/hidraw3.
        const QList<QByteArray> opened = fake->openedPaths();
        if (expected >= 0)
            QCOMPARE(opened, QList<QByteArray>{list.at(std::size_t(expected)).path});
        else
            QVERIFY(opened.isEmpty());
    }

    void connectSuccessOnUiThread()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        HidControl control(fake, slowPresence());
        Events events(control);

        // The return value does not tell the outcome, which comes later as an event. QTRY_COMPARE
        // runs the event loop while it waits, and so lets that event arrive.
        QCOMPARE(control.Connect(), 0);
        QTRY_COMPARE(events.successes, 1);
        QCOMPARE(events.lastStatus, connectStatus::connected);
        QCOMPARE(fake->openHandles(), 1);

        // Again: the same event, and the device already held stays the one open handle.
        control.Connect();
        QTRY_COMPARE(events.successes, 2);
        QCOMPARE(events.failures, 0);
        QCOMPARE(fake->openHandles(), 1);
        // The fake adds a path at every successful open. A close followed by a reopen would also
        // leave one handle, but it would make this 2.
        QCOMPARE(fake->openedPaths().size(), 1);
        QVERIFY(!events.offUiThread);
    }

    void connectFailure_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<bool>("openFails");
        QTest::addColumn<bool>("listingFails");
        QTest::addColumn<int>("status");

        QTest::newRow("nothing attached") << QStringList{} << false << false << connectStatus::noMatchingDevice;
        QTest::newRow("only other devices")
            << QStringList{u"Logitech|USB Receiver"_s, u"~|~"_s} << false << false << connectStatus::noMatchingDevice;
        // Here the board is found and the fake throws from open(); in the next row it throws from
        // devices(), although the board is in its list. The status has to tell the two stages
        // apart.
        QTest::newRow("open fails") << QStringList{u"Microchip|Tamrel"_s} << true << false << connectStatus::openFailed;
        QTest::newRow("listing fails") << QStringList{u"Microchip|Tamrel"_s} << false << true
                                       << connectStatus::enumerationFailed;
    }

    void connectFailure()
    {
        QFETCH(QStringList, devices);
        QFETCH(bool, openFails);
        QFETCH(bool, listingFails);
        QFETCH(int, status);
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices(deviceList(devices));
        fake->setOpenFails(openFails);
        fake->setListingFails(listingFails);
        HidControl control(fake, slowPresence());
        Events events(control);

        control.Connect();
        QTRY_COMPARE(events.failures, 1);
        QCOMPARE(events.lastStatus, status);
        // Runs the event loop a little longer, so that a second event for the same attempt would
        // be counted.
        QTest::qWait(20);
        QCOMPARE(events.successes, 0);
        QCOMPARE(events.failures, 1);
        QCOMPARE(fake->openHandles(), 0);
        QVERIFY(!events.offUiThread);
    }

    void untrappedHandlerFailureStopsAtTheControl()
    {
        // A handler that lets a failure escape must not unwind through the event loop.
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        HidControl control(fake, slowPresence());
        // The warning expected below names the control by this object name.
        control.setObjectName(u"HIDComm1"_s);
        int raised = 0;
        control.setOnConnectSuccess([&](std::int32_t) {
            ++raised;
            throw Error(13, u"Type mismatch"_s);
        });
        // Has to be set up before the message appears. It covers one message, and the test fails
        // if that message does not come.
        QTest::ignoreMessage(QtWarningMsg, "Untrapped error in HIDComm1 ConnectSuccess: Type mismatch - 13");
        control.Connect();
        QTRY_COMPARE(raised, 1);
        // The second attempt needs its own expectation, and shows that the handler is still called
        // after it has failed once.
        QTest::ignoreMessage(QtWarningMsg, "Untrapped error in HIDComm1 ConnectSuccess: Type mismatch - 13");
        control.Connect();
        QTRY_COMPARE(raised, 2);
    }

    void failedConnectLetsGoOfTheHeldDevice()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        HidControl control(fake, slowPresence());
        Events events(control);
        control.Connect();
        QTRY_COMPARE(events.successes, 1);

        // The board leaves the list while its handle is still open. The next presence check is an
        // hour away, so it is Connect that finds the board missing.
        fake->setDevices({});
        control.Connect();
        QTRY_COMPARE(events.failures, 1);
        QCOMPARE(fake->openHandles(), 0);
        QCOMPARE(events.disconnects, 0); // the failure says it; no second report
    }

    void connectReturnsWhileListingIsUnderWayAndUninitDropsIt()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        fake->holdListing();
        HidControl control(fake, slowPresence());
        Events events(control);

        control.Connect(); // returns although the listing cannot finish
        // Uninit must come while the worker is inside devices(); without this wait it might run
        // before the listing had begun.
        QTRY_COMPARE(fake->listingsWaiting(), 1);
        control.Uninit();
        // Released after Uninit has returned: if Uninit waited for the listing, the test would
        // hang on the line above.
        fake->releaseListing();
        QTRY_COMPARE(fake->listingsWaiting(), 0);
        // The waiting count drops before devices() returns, so the worker may still be busy with
        // the list. The pause gives a late open or event time to show.
        QTest::qWait(50);
        QCOMPARE(events.successes + events.failures, 0);
        QVERIFY(fake->openedPaths().isEmpty());
        QCOMPARE(fake->openHandles(), 0);
    }

    void uninitDropsAResultAlreadyQueued()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        HidControl control(fake, slowPresence());
        Events events(control);

        control.Connect();
        // The handle count rises on the worker and can be seen without the event loop.
        // QTRY_COMPARE would run the loop here and deliver the very event that has to stay queued.
        QVERIFY(waitWithoutEvents([&] { return fake->openHandles() == 1; }));
        control.Uninit(); // the success is queued but not yet delivered
        // Checked with no wait, so the handle must be closed by the time Uninit returns.
        QCOMPARE(fake->openHandles(), 0);
        QTest::qWait(50);
        QCOMPARE(events.successes, 0);

        // The control can still connect afterwards.
        control.Connect();
        // One success, not two: the dropped result must not turn up along with the new one.
        QTRY_COMPARE(events.successes, 1);
    }

    void disconnectedWhenTheDeviceGoes()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({deviceList({u"Logitech|USB Receiver"_s}).front(), tamrelBoard()});
        HidControl control(fake, quickPresence());
        Events events(control);
        control.Connect();
        QTRY_COMPARE(events.successes, 1);

        // Still attached: looked for, not reported.
        const int before = fake->listings();
        // With one listing made so far, this waits for the fourth, so at least two whole checks
        // have found the board present.
        QTRY_VERIFY(fake->listings() >= before + 3);
        QCOMPARE(events.disconnects, 0);

        // Another device stays in the list, so the loss has to be noticed for the board itself and
        // not from an empty list.
        fake->setDevices(deviceList({u"Logitech|USB Receiver"_s}));
        QTRY_COMPARE(events.disconnects, 1);
        QCOMPARE(fake->openHandles(), 0);
        // About five more checks fall due in this time, and none may report the same loss again.
        QTest::qWait(50);
        QCOMPARE(events.disconnects, 1);
        QVERIFY(!events.offUiThread);
    }

    void uninitLetsGoAndEndsTheWatch()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        HidControl control(fake, quickPresence());
        Events events(control);
        control.Connect();
        QTRY_COMPARE(events.successes, 1);

        control.Uninit();
        QCOMPARE(fake->openHandles(), 0);
        // The board goes after Uninit, so a watch still running would report it within the 60 ms
        // that follow.
        fake->setDevices({});
        QTest::qWait(60);
        QCOMPARE(events.disconnects, 0);
    }

    void destructionClosesTheDevice()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        {
            // The inner block destroys the control while the test keeps its own reference to the
            // fake, whose handle count can then be read.
            HidControl control(fake, quickPresence());
            Events events(control);
            control.Connect();
            QTRY_COMPARE(events.successes, 1);
        }
        QCOMPARE(fake->openHandles(), 0);
    }

    void destructionWaitsForAListingUnderWay()
    {
        auto fake = std::make_shared<FakeEnumerator>();
        fake->setDevices({tamrelBoard()});
        fake->holdListing();
        // The counter and the thread are declared outside the block because both are used after
        // the control is gone.
        int raised = 0;
        std::thread releaser;
        {
            HidControl control(fake, slowPresence());
            control.setOnConnectSuccess([&](std::int32_t) { ++raised; });
            control.setOnConnectFailure([&](std::int32_t) { ++raised; });
            control.Connect();
            QTRY_COMPARE(fake->listingsWaiting(), 1);
            // This thread will be blocked in the control's destructor, so another one has to
            // release the listing. The 30 ms delay gives the destruction time to begin first.
            releaser = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                fake->releaseListing();
            });
        } // joins the worker once the listing returns
        // A std::thread destroyed while still joinable ends the program, so it is joined before
        // any check can leave the test.
        releaser.join();
        QCOMPARE(fake->listingsWaiting(), 0);
        QCOMPARE(fake->openHandles(), 0);
        QTest::qWait(30);
        QCOMPARE(raised, 0);
    }

    void uninitCanBeMadeToFail()
    {
        FailingUninitControl failing(std::make_shared<FakeEnumerator>(), Error(91, QStringLiteral("no")));
        // Calling through the base class shows that the override is reached by code that knows
        // only HidControl.
        HidControl &control = failing;
        try {
            control.Uninit();
            QFAIL("Uninit did not fail");
        } catch (const Error &error) {
            QCOMPARE(error.number, 91);
        }
        QCOMPARE(failing.uninitCalls(), 1);
    }

    void realHidapiWithoutTheBoard()
    {
        auto hidapi = std::make_shared<HidapiEnumerator>();
        const std::vector<DeviceInfo> attached = hidapi->devices();
        // With a board attached the control would connect to it, and the failure expected below
        // would not come.
        if (findMatch(attached, QStringLiteral("Microchip"), QStringLiteral("Tamrel")))
            QSKIP("a Tamrel board is attached");

        HidControl control(hidapi);
        Events events(control);
        control.Connect();
        // Listing real devices can take longer than the fake does, so this allows ten seconds in
        // place of the default five.
        QTRY_COMPARE_WITH_TIMEOUT(events.failures, 1, 10000);
        QCOMPARE(events.successes, 0);
        QCOMPARE(events.lastStatus, connectStatus::noMatchingDevice);
        control.Uninit();
    }
};

// Creates a QCoreApplication without a GUI, which gives the tests their event loop and the thread
// that Events compares against.
QTEST_GUILESS_MAIN(TestHid)
#include "tst_hid.moc"
