// Fuzz target for the receive loop: random chunks from the line go through the main window's real
// receive loop, either from the scripted board through the serial control (as OnComm runs it) or
// from a port whose reads are the chunks themselves (so "CC" finds a further read). After every
// input it checks what must hold whatever the line sent:
//   - nothing crashes and the loop ends;
//   - the money total equals the sum over the count rows of count times value;
//   - List1 holds exactly one row per received text, in order, as received, and log.txt grew by
//     exactly one line (date, time, text, CR LF) per row;
//   - no step failed (no "Communications Error, " line).
#include "desktop_opener.h"
#include "frmQuillet.h"
#include "hidapi_enumerator.h"
#include "receive_loop.h"
#include "scripted_device.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using quillet::frmQuillet;

constexpr int bufferSize = 1024; // the serial control's receive buffer
const std::int64_t coinValues[] = {5, 10, 25, 100, 200};
const std::int64_t billValues[] = {100, 200, 500, 1000, 2000};

struct Harness {
    std::shared_ptr<quillet::serial::ScriptedBoard> board = std::make_shared<quillet::serial::ScriptedBoard>();
    QTemporaryDir folder;
    std::unique_ptr<frmQuillet> window;
    QString logPath;

    Harness()
    {
        quillet::ConsoleServices s;
        s.serialDevices = std::make_shared<quillet::serial::ScriptedProvider>(board);
        // Neither is used: the window only needs them wired.
        s.hidControl = [] {
            return std::make_unique<quillet::hid::HidControl>(std::make_shared<quillet::hid::HidapiEnumerator>());
        };
        s.opener = std::make_shared<quillet::shell::DesktopOpener>();
        s.programFolder = folder.path();
        s.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)); };
        s.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        window = std::make_unique<frmQuillet>(s);
        window->load();
        window->Option[0]->click();
        QCoreApplication::sendPostedEvents();
        if (!board->isOpen())
            fail("COM1 did not open on the scripted board");
        logPath = QDir(folder.path()).filePath(QStringLiteral("log.txt"));
    }

    [[noreturn]] static void fail(const char *what)
    {
        std::fprintf(stderr, "receive loop property broken: %s\n", what);
        std::abort();
    }
};

Harness *harness = nullptr;

// A port whose reads are the given texts, one per read.
class ChunkPort : public quillet::ReceiveSource {
public:
    explicit ChunkPort(const QList<QByteArray> &reads) : m_reads(reads) {}
    std::int16_t inBufferCount() override
    {
        return m_next < m_reads.size() ? static_cast<std::int16_t>(m_reads[m_next].size()) : 0;
    }
    QByteArray input() override { return m_next < m_reads.size() ? m_reads[m_next++] : QByteArray(); }
    std::int16_t inputLen() override { return 0; }

private:
    const QList<QByteArray> &m_reads;
    qsizetype m_next = 0;
};

// The input: a mode byte, then chunks, each a length byte (0xFF: two more bytes of length, for the
// long chunks up to past a full buffer) and that many bytes.
QList<QByteArray> chunksOf(const std::uint8_t *data, std::size_t size)
{
    QList<QByteArray> chunks;
    std::size_t at = 0;
    while (at < size) {
        std::size_t length = data[at++];
        if (length == 0xFF && at + 2 <= size) {
            length = (std::size_t(data[at]) << 8 | data[at + 1]) % (bufferSize + 100) + 1;
            at += 2;
        } else {
            length = length % 48 + 1;
        }
        length = std::min(length, size - at);
        if (length == 0)
            break;
        chunks.append(QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(length)));
        at += length;
    }
    return chunks;
}

std::int64_t countedValue(const quillet::forms::ListBox *counts, const std::int64_t (&values)[5])
{
    if (counts->listCount() != 5)
        Harness::fail("a count list lost its rows");
    std::int64_t sum = 0;
    for (std::int16_t r = 0; r < 5; ++r) {
        bool ok = false;
        const int count = counts->list(r).toInt(&ok);
        if (!ok || count < 0)
            Harness::fail("a count row holds no count");
        sum += count * values[r];
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "receive_loop_fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static Harness instance;
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    frmQuillet &w = *harness->window;
    const bool throughTheBoard = (data[0] & 1) == 0;
    const QList<QByteArray> chunks = chunksOf(data + 1, size - 1);

    w.cmdClearAll->click();
    QFile::remove(harness->logPath);

    QList<QByteArray> expectedRows;
    if (throughTheBoard) {
        // Each chunk is handled before the next arrives (chunks that arrive together are one
        // chunk to the console); the control keeps what fits in its buffer.
        for (const QByteArray &chunk : chunks) {
            harness->board->deliver(chunk);
            QCoreApplication::sendPostedEvents();
            expectedRows.append(chunk.left(bufferSize));
        }
    } else {
        // One receive event; a "CC" pass takes the next read as its further read.
        ChunkPort port(chunks);
        const quillet::Trap trap(QStringLiteral("Communications Error, "),
                                 [&w](const QString &line) { w.appendActionLog(line); });
        quillet::runReceiveLoop(w, port, trap);
        expectedRows = chunks;
    }

    // One row per received text, as received.
    if (w.List1->listCount() != expectedRows.size())
        Harness::fail("List1 does not hold one row per received text");
    QByteArray expectedLog;
    for (qsizetype i = 0; i < expectedRows.size(); ++i) {
        if (w.List1->list(static_cast<std::int16_t>(i)).toLatin1() != expectedRows[i])
            Harness::fail("a List1 row differs from the text received");
        expectedLog += QByteArrayLiteral("03-07-202409:05:03") + expectedRows[i] + QByteArrayLiteral("\r\n");
    }

    // One line of log.txt per row.
    QFile log(harness->logPath);
    const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    if (logged != expectedLog)
        Harness::fail("log.txt does not hold one line per received text");

    // The total is what the counted coins and bills make.
    const std::int64_t counted = countedValue(w.lstCoinCount, coinValues) + countedValue(w.lstBillCount, billValues);
    if (counted != w.total_money_received)
        Harness::fail("the total differs from the counted coins and bills");

    for (std::int16_t r = 0; r < w.lstActionLog->listCount(); ++r)
        if (w.lstActionLog->list(r).startsWith(QStringLiteral("Communications Error, ")))
            Harness::fail("a step of the loop failed");
    return 0;
}
