// Which device each COM number names: the defaults, the QUILLET_COMn variables and the numbers
// that name nothing. The environment is handed in, and no device is ever opened here.
#include "failure_of.h"
#include "posix_device.h"
#include "posix_provider.h"
#include "serial_control.h"

#include <QTest>

#include <map>

using namespace quillet::serial;
using namespace Qt::StringLiterals;

using Variables = std::map<QString, QString>;
// Rows of devicePath_data carry this map as a column, and QFETCH reads it back through its
// metatype.
Q_DECLARE_METATYPE(Variables)

namespace {

// The returned lookup owns its copy of the map, but only borrows `asked`: the list must outlive
// the provider that holds the lookup.
PosixDeviceProvider::Environment environmentOf(Variables variables, QStringList *asked = nullptr)
{
    return [variables = std::move(variables), asked](const QString &name) -> std::optional<QString> {
        // The name is noted before the search, so a lookup that finds nothing is recorded too.
        if (asked)
            asked->append(name);
        const auto found = variables.find(name);
        // An absent variable gives nullopt, while one that is set but empty gives an optional
        // holding an empty string. The COM3 row needs that difference to reach the provider.
        return found == variables.end() ? std::nullopt : std::optional<QString>(found->second);
    };
}

} // namespace

class PosixProviderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void devicePath_data();
    void devicePath();
    void createMakesAClosedDeviceForThePath();
    void asksOnlyForTheNumberChosen();
    void readsTheProcessEnvironment();
};

void PosixProviderTest::devicePath_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<int>("commPort");
    QTest::addColumn<QString>("path"); // empty: the number names no device

    QTest::newRow("COM1") << Variables{} << 1 << u"/dev/ttyS0"_s;
    QTest::newRow("COM2") << Variables{} << 2 << u"/dev/ttyS1"_s;
    QTest::newRow("COM3") << Variables{} << 3 << u"/dev/ttyS2"_s;
    QTest::newRow("COM4") << Variables{} << 4 << u"/dev/ttyS3"_s;
    QTest::newRow("COM2 pointed at an adapter")
        << Variables{{u"QUILLET_COM2"_s, u"/dev/ttyUSB0"_s}} << 2 << u"/dev/ttyUSB0"_s;
    QTest::newRow("another number keeps its default")
        << Variables{{u"QUILLET_COM2"_s, u"/dev/ttyUSB0"_s}} << 1 << u"/dev/ttyS0"_s;
    QTest::newRow("empty value is the default") << Variables{{u"QUILLET_COM3"_s, QString()}} << 3 << u"/dev/ttyS2"_s;
    QTest::newRow("COM5 named") << Variables{{u"QUILLET_COM5"_s, u"/dev/ttyACM0"_s}} << 5 << u"/dev/ttyACM0"_s;
    QTest::newRow("COM9 named") << Variables{{u"QUILLET_COM9"_s, u"/dev/serial/by-id/x"_s}} << 9
                                << u"/dev/serial/by-id/x"_s;
    // Only 1 to 4 have a default path, so 5 is valid when a variable names it and refused
    // otherwise.
    QTest::newRow("COM5 unnamed") << Variables{} << 5 << QString();
    // The variable is set here on purpose: 0 must be refused even when QUILLET_COM0 holds a usable
    // path.
    QTest::newRow("COM0") << Variables{{u"QUILLET_COM0"_s, u"/dev/ttyUSB0"_s}} << 0 << QString();
    QTest::newRow("COM-1") << Variables{} << -1 << QString();
}

void PosixProviderTest::devicePath()
{
    QFETCH(Variables, variables);
    QFETCH(int, commPort);
    QFETCH(QString, path);

    PosixDeviceProvider provider(environmentOf(variables));
    // The column is an int and the provider takes 16 bits; the rows run from -1 to 9, so nothing
    // is lost.
    const auto port = static_cast<std::int16_t>(commPort);
    if (!path.isEmpty()) {
        QCOMPARE(provider.devicePath(port), path);
        return;
    }
    const auto failure = failureOf([&] { provider.devicePath(port); });
    QVERIFY(failure);
    QCOMPARE(failure->number, serialErrors::invalidPortNumber);
    QVERIFY(failure->description.contains(u"COM%1"_s.arg(commPort)));
    if (commPort >= 1) // says how to name one
        QVERIFY(failure->description.contains(u"QUILLET_COM%1"_s.arg(commPort)));
    // create() must refuse the same numbers as devicePath(), not hand back a device without a
    // path.
    QVERIFY(failureOf([&] { provider.create(port); }));
}

void PosixProviderTest::createMakesAClosedDeviceForThePath()
{
    // A path that does not exist: create() must not open anything, so this is no error.
    PosixDeviceProvider provider(environmentOf({{u"QUILLET_COM1"_s, u"/nonexistent/quillet-tty"_s}}));
    const std::unique_ptr<SerialDevice> device = provider.create(1);
    // The cast gives null for any other kind of device, so the check that follows also proves the
    // concrete type.
    const auto *posix = dynamic_cast<const PosixSerialDevice *>(device.get());
    QVERIFY(posix);
    QCOMPARE(posix->path(), u"/nonexistent/quillet-tty"_s);
}

void PosixProviderTest::asksOnlyForTheNumberChosen()
{
    QStringList asked;
    PosixDeviceProvider provider(environmentOf({}, &asked));
    provider.devicePath(2);
    // Comparing the whole list makes a lookup of another number, or a second lookup of the same
    // one, a failure.
    QCOMPARE(asked, QStringList{u"QUILLET_COM2"_s});
}

void PosixProviderTest::readsTheProcessEnvironment()
{
    // The default lookup, with a variable this test sets for itself.
    qputenv("QUILLET_COM8", "/nonexistent/quillet-com8");
    PosixDeviceProvider provider;
    QCOMPARE(provider.devicePath(8), u"/nonexistent/quillet-com8"_s);
    qunsetenv("QUILLET_COM8");
    // The same provider now refuses 8, which has no default: the variable is read at each call,
    // not kept from construction.
    QVERIFY(failureOf([&] { provider.devicePath(8); }));
}

QTEST_GUILESS_MAIN(PosixProviderTest)
#include "tst_posix_provider.moc"
