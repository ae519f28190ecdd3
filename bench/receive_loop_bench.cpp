// The receive loop's speed and memory: 100,000 typical chunks from the scripted board through the
// serial control and the main window's receive loop (OnComm, echo, lookup, tail, log.txt in a
// temporary folder, the real clock). Reported per run: chunks per second, the heap and peak resident
// memory grown per chunk, and the rows the lists keep. "after the lists are full" first fills List1
// and the action log to their 32767 rows, so its growth is what the loop costs beyond the rows kept.
// "a client listening" has an accessibility client in process from the start, which reads every
// event as the desktop's bridge does.
//
//   QT_QPA_PLATFORM=offscreen ./receive_loop_bench
#include "desktop_opener.h"
#include "frmQuillet.h"
#include "hidapi_enumerator.h"
#include "scripted_device.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <malloc.h>

#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int chunksPerIteration = 1000;
constexpr int iterations = 100; // 100,000 chunks

// What a bench session sends: credits, status replies, a tube report and text that matches nothing,
// each with the board's line end.
const std::array<QByteArray, 10> typical = {
    QByteArray("08 50 06\r\n"), QByteArray("08 51 08\r\n"), QByteArray("08 52 06\r\n"), QByteArray("30 80 09\r\n"),
    QByteArray("08 70 00\r\n"), QByteArray("08 01\r\n"),    QByteArray("02      \r\n"), QByteArray("30 03\r\n"),
    QByteArray("08 42 4B\r\n"), QByteArray("08 99 99\r\n"),
};

struct Memory {
    double heapBytes; // in use by malloc
    double rssBytes;
    double hwmBytes; // peak resident size so far
};

Memory memory()
{
    Memory m{static_cast<double>(mallinfo2().uordblks), 0, 0};
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        double kb = 0;
        if (key == "VmRSS:" && status >> kb)
            m.rssBytes = kb * 1024;
        else if (key == "VmHWM:" && status >> kb)
            m.hwmBytes = kb * 1024;
    }
    return m;
}

// Resets the peak resident size, so each run reports its own peak.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Console {
    std::shared_ptr<quillet::serial::ScriptedBoard> board = std::make_shared<quillet::serial::ScriptedBoard>();
    QTemporaryDir folder;
    std::unique_ptr<quillet::frmQuillet> window;
    std::size_t next = 0;

    explicit Console(bool shown)
    {
        quillet::ConsoleServices s;
        s.serialDevices = std::make_shared<quillet::serial::ScriptedProvider>(board);
        // Neither is used: the window only needs them wired.
        s.hidControl = [] {
            return std::make_unique<quillet::hid::HidControl>(std::make_shared<quillet::hid::HidapiEnumerator>());
        };
        s.opener = std::make_shared<quillet::shell::DesktopOpener>();
        s.programFolder = folder.path();
        window = std::make_unique<quillet::frmQuillet>(s);
        window->load();
        if (shown)
            window->show();
        window->Option[0]->click();
        QCoreApplication::processEvents();
    }

    void send(int chunks)
    {
        // Each chunk is handled as it arrives (OnComm runs before the next one is delivered); the
        // window, when shown, paints once per batch, as it does when replies come faster than paints.
        for (int i = 0; i < chunks; ++i) {
            board->deliver(typical[next++ % typical.size()]);
            QCoreApplication::sendPostedEvents(&window->comInterface, QEvent::MetaCall);
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
};

// Accessibility switched on, as the desktop's bridge does it when a screen reader starts (offscreen
// there is no bridge, so through the platform's own switch), and each event resolved to the object it
// names, whose id, role and state are read, as the bridge reads them to send the event on.
class ListeningClient {
public:
    ListeningClient()
    {
        QAccessible::installUpdateHandler(&read);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~ListeningClient()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    // A client that has found the lists in the window's tree.
    static void holdLists(QWidget *window)
    {
        for (QWidget *list : window->findChildren<quillet::forms::ListBox *>())
            benchmark::DoNotOptimize(QAccessible::queryAccessibleInterface(list)->childCount());
    }

private:
    static void read(QAccessibleEvent *event)
    {
        if (QAccessibleInterface *iface = event->accessibleInterface()) {
            benchmark::DoNotOptimize(QAccessible::uniqueId(iface));
            benchmark::DoNotOptimize(iface->role());
            benchmark::DoNotOptimize(iface->state());
        }
    }
};

// As at the line's own pace: each chunk is handled and then painted before the next one arrives.
void paintedPerChunk(benchmark::State &state, bool fullLists)
{
    Console console(true);
    if (fullLists)
        console.send(40000);
    for (auto _ : state) {
        console.send(1);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chunks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void paintedFromEmpty(benchmark::State &state)
{
    paintedPerChunk(state, false);
}
void paintedFullLists(benchmark::State &state)
{
    paintedPerChunk(state, true);
}

void receiveLoop(benchmark::State &state, bool shown, bool fullLists, bool listening = false)
{
    std::optional<ListeningClient> client;
    if (listening)
        client.emplace();
    Console console(shown);
    if (client)
        ListeningClient::holdLists(console.window.get());
    if (fullLists)
        console.send(40000);
    if (!console.window->comInterface.portOpen())
        state.SkipWithError("COM1 did not open on the scripted board");

    resetPeak();
    const Memory before = memory();
    for (auto _ : state)
        console.send(chunksPerIteration);
    const Memory after = memory();

    const double chunks = static_cast<double>(state.iterations()) * chunksPerIteration;
    state.SetItemsProcessed(static_cast<std::int64_t>(chunks));
    state.counters["chunks_per_s"] = benchmark::Counter(chunks, benchmark::Counter::kIsRate);
    state.counters["heap_B_per_chunk"] = (after.heapBytes - before.heapBytes) / chunks;
    state.counters["peak_rss_B_per_chunk"] = (after.hwmBytes - before.rssBytes) / chunks;
    state.counters["rows_kept"] = console.window->List1->count() + console.window->lstActionLog->count();
}

void hidden(benchmark::State &state)
{
    receiveLoop(state, false, false);
}
void hiddenFullLists(benchmark::State &state)
{
    receiveLoop(state, false, true);
}
void hiddenListening(benchmark::State &state)
{
    receiveLoop(state, false, false, true);
}
void hiddenFullListsListening(benchmark::State &state)
{
    receiveLoop(state, false, true, true);
}
void shown(benchmark::State &state)
{
    receiveLoop(state, true, false);
}
void shownFullLists(benchmark::State &state)
{
    receiveLoop(state, true, true);
}

} // namespace

BENCHMARK(hidden)->Name("receive_loop/hidden")->Iterations(iterations)->Unit(benchmark::kMillisecond);
BENCHMARK(hiddenFullLists)
    ->Name("receive_loop/hidden/after the lists are full")
    ->Iterations(iterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(hiddenListening)
    ->Name("receive_loop/hidden/a client listening")
    ->Iterations(iterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(hiddenFullListsListening)
    ->Name("receive_loop/hidden/after the lists are full, a client listening")
    ->Iterations(iterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(paintedFromEmpty)
    ->Name("receive_loop/shown/painted per chunk")
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(paintedFullLists)
    ->Name("receive_loop/shown/painted per chunk, lists full")
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(shown)->Name("receive_loop/shown")->Iterations(iterations)->Unit(benchmark::kMillisecond);
BENCHMARK(shownFullLists)
    ->Name("receive_loop/shown/after the lists are full")
    ->Iterations(iterations)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
