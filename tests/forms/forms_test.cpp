// The form layer's semantics that the console relies on: list boxes (16-bit rows, Click once and
// synchronously on a change of selection), the tab strip's Click, twips, and forms that load, unload
// and load again.
#include "controls.h"
#include "form.h"
#include "form_slot.h"
#include "list_box.h"
#include "tab_strip.h"
#include "trap.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace quillet::forms;

namespace {

class CountingForm : public Form {
public:
    static inline int loads = 0;
    CountingForm() : Form(QStringLiteral("CountingForm")) { setClientArea({750, 1215, 1500, 750}); }
    void load() override { ++loads; }
};

} // namespace

class FormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twipsArePixelsTimesFifteen()
    {
        QWidget container;
        CommandButton button(&container, QStringLiteral("b"), {4200, 7320, 1215, 375}, QStringLiteral("Exit"));
        QCOMPARE(button.geometry(), QRect(280, 488, 81, 25));
        QCOMPARE(twipsOf(&button), (Twips{4200, 7320, 1215, 375}));
    }

    void listClickIsRaisedOnceAndOnlyOnAChange()
    {
        QWidget container;
        ListBox list(&container, QStringLiteral("l"), {0, 0, 1500, 1500});
        int clicks = 0;
        std::int16_t seen = -2;
        list.setOnClick([&] {
            ++clicks;
            seen = list.listIndex();
        });
        for (const char *row : {"a", "b", "c"})
            list.addItem(QString::fromLatin1(row));
        QCOMPARE(list.listIndex(), std::int16_t(-1));
        QCOMPARE(clicks, 0); // adding rows selects nothing

        list.setListIndex(1);
        QCOMPARE(clicks, 1); // raised inside the step, before it returns
        QCOMPARE(seen, std::int16_t(1));
        list.setListIndex(1);
        QCOMPARE(clicks, 1); // no change, no Click
        list.setListIndex(-1);
        QCOMPARE(clicks, 2);
        QCOMPARE(seen, std::int16_t(-1));

        // The operator's click raises the same Click.
        container.resize(200, 200);
        container.show();
        const QRect row2 = list.rowRect(2);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row2.center());
        QCOMPARE(clicks, 3);
        QCOMPARE(seen, std::int16_t(2));

        list.removeAll();
        QCOMPARE(clicks, 3); // emptying the list is no Click
        QCOMPARE(list.listCount(), std::int16_t(0));
    }

    // The keys move the selection as in any list box, each change raising one Click and a key that
    // changes nothing raising none; the row they reach is brought into view.
    void listKeysMoveTheSelection()
    {
        QWidget container;
        container.resize(200, 200);
        ListBox list(&container, QStringLiteral("l"), {0, 0, 1500, 1500});
        QList<int> clicks; // the selected row seen by each Click
        list.setOnClick([&] { clicks << list.listIndex(); });
        QTest::keyClick(&list, Qt::Key_Down); // an empty list: nothing to select
        QCOMPARE(list.listIndex(), std::int16_t(-1));
        for (int i = 0; i < 40; ++i)
            list.addItem(QStringLiteral("row %1").arg(i));
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));

        const struct {
            Qt::Key key;
            int row;
        } steps[] = {
            {Qt::Key_Down, 0}, // with no row selected, the first row
            {Qt::Key_Down, 1},  {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_End, 39}, {Qt::Key_End, 39},
            {Qt::Key_Down, 39}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0}, {Qt::Key_End, 39},
        };
        int previous = -1;
        for (const auto &step : steps) {
            const qsizetype before = clicks.size();
            QTest::keyClick(&list, step.key);
            QCOMPARE(list.listIndex(), std::int16_t(step.row));
            if (step.row == previous) {
                QCOMPARE(clicks.size(), before);
            } else {
                QCOMPARE(clicks.size(), before + 1);
                QCOMPARE(clicks.last(), step.row);
            }
            QVERIFY(list.viewport()->rect().contains(list.rowRect(step.row)));
            previous = step.row;
        }
        QVERIFY(list.rowRect(0).isEmpty()); // scrolled away from the top

        // A page moves by more than one row and less than the list, and back.
        QTest::keyClick(&list, Qt::Key_Home);
        QTest::keyClick(&list, Qt::Key_PageDown);
        const int paged = list.listIndex();
        QVERIFY(paged > 1 && paged < 39);
        QVERIFY(list.viewport()->rect().contains(list.rowRect(paged)));
        const qsizetype before = clicks.size();
        QTest::keyClick(&list, Qt::Key_PageUp);
        QCOMPARE(list.listIndex(), std::int16_t(0));
        QCOMPARE(clicks.size(), before + 1);
    }

    // A click below the last row selects nothing new and raises no Click.
    void listClickBelowTheRows()
    {
        QWidget container;
        container.resize(200, 200);
        ListBox list(&container, QStringLiteral("l"), {0, 0, 1500, 1500});
        int clicks = 0;
        list.setOnClick([&] { ++clicks; });
        for (const char *row : {"a", "b", "c"})
            list.addItem(QString::fromLatin1(row));
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        const QPoint below(list.rowRect(2).center().x(), list.rowRect(2).bottom() + 10);
        QVERIFY(list.viewport()->rect().contains(below));

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(list.listIndex(), std::int16_t(-1));
        list.setListIndex(1);
        QCOMPARE(clicks, 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(list.listIndex(), std::int16_t(1));
        QCOMPARE(clicks, 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(0).center());
        QCOMPARE(list.listIndex(), std::int16_t(0));
        QCOMPARE(clicks, 2);
    }

    void listIndexOutsideTheRowsFails()
    {
        QWidget container;
        ListBox list(&container, QStringLiteral("l"), {0, 0, 1500, 1500});
        list.addItem(QStringLiteral("only"));
        for (int bad : {1, -2, 32767}) {
            try {
                list.setListIndex(static_cast<std::int16_t>(bad));
                QFAIL("no error");
            } catch (const quillet::Error &e) {
                QCOMPARE(e.number, 380);
            }
        }
        QVERIFY_THROWS_EXCEPTION(quillet::Error, list.list(1));
        QVERIFY_THROWS_EXCEPTION(quillet::Error, list.setList(-1, QStringLiteral("x")));
        QCOMPARE(list.list(0), QStringLiteral("only"));
    }

    // A full list either refuses a row or lets its oldest row go; its count never passes 32767.
    void fullList()
    {
        QWidget container;
        ListBox refusing(&container, QStringLiteral("r"), {0, 0, 1500, 1500});
        ListBox dropping(&container, QStringLiteral("d"), {0, 0, 1500, 1500});
        dropping.setWhenFull(ListBox::WhenFull::DropOldest);
        for (int i = 0; i < ListBox::maxRows; ++i) {
            refusing.addItem(QString::number(i));
            dropping.addItem(QString::number(i));
        }
        QCOMPARE(refusing.listCount(), std::int16_t(32767));
        QVERIFY_THROWS_EXCEPTION(quillet::Error, refusing.addItem(QStringLiteral("more")));
        QCOMPARE(refusing.listCount(), std::int16_t(32767));

        dropping.addItem(QStringLiteral("newest"));
        QCOMPARE(dropping.listCount(), std::int16_t(32767));
        QCOMPARE(dropping.list(0), QStringLiteral("1"));
        dropping.selectLastRow();
        QCOMPARE(dropping.list(dropping.listIndex()), QStringLiteral("newest"));
    }

    void tabStripClickOnChangeOnly()
    {
        QWidget container;
        container.resize(400, 600);
        TabStrip strip(&container, QStringLiteral("t"), {1500, 0, 5775, 8295});
        int clicks = 0;
        strip.setOnClick([&] { ++clicks; });
        for (const char *caption : {"Setup", "Bill Validator", "USB"})
            strip.addTab(QString::fromLatin1(caption));
        QCOMPARE(strip.tabCount(), 3);
        QCOMPARE(strip.selectedItemIndex(), 1);
        QCOMPARE(clicks, 0);
        strip.setSelected(1);
        QCOMPARE(clicks, 0);
        strip.setSelected(3);
        QCOMPARE(clicks, 1);
        QCOMPARE(strip.selectedItemIndex(), 3);
        QVERIFY_THROWS_EXCEPTION(quillet::Error, strip.setSelected(4));

        // The client area lies inside the strip, below its tabs, in the container's twips.
        QVERIFY(strip.clientLeft() >= 1500.0f);
        QVERIFY(strip.clientTop() > 0.0f);
        QVERIFY(strip.clientLeft() + strip.clientWidth() <= 1500.0f + 5775.0f);
        QVERIFY(strip.clientTop() + strip.clientHeight() <= 8295.0f);
    }

    void formLoadsOnceUnloadsAndLoadsAgain()
    {
        CountingForm::loads = 0;
        FormSlot<CountingForm> slot([] { return new CountingForm; });
        QVERIFY(!slot.isLoaded());
        CountingForm *first = slot.show();
        QVERIFY(first->isVisible());
        QCOMPARE(CountingForm::loads, 1);
        QCOMPARE(slot.show(), first); // shown again: the same window, no second load
        QCOMPARE(CountingForm::loads, 1);
        QCOMPARE(first->clientArea().width, 1500);

        first->close(); // the title bar's close box unloads it too
        QVERIFY(!slot.isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CountingForm *second = slot.show();
        QCOMPARE(CountingForm::loads, 2);
        QVERIFY(second->isVisible());
        slot.unload();
        QVERIFY(!slot.isLoaded());
    }

    // The program ends when its last form is gone, checked after the handler that unloaded it, so
    // that a handler may close one form and then show another.
    void lastFormGone()
    {
        int gone = 0;
        FormRegistry::instance().setOnLastFormGone([&] { ++gone; });
        FormSlot<CountingForm> a([] { return new CountingForm; });
        FormSlot<CountingForm> b([] { return new CountingForm; });
        a.show();
        a.unload();
        b.show();
        QCoreApplication::processEvents();
        QCOMPARE(gone, 0);
        b.unload();
        QTRY_COMPARE(gone, 1);

        // Ending the program while a check is still queued calls the handler once, not twice.
        gone = 0;
        a.show();
        a.unload(); // queues a check
        b.show();
        FormRegistry::instance().endProgram();
        QCOMPARE(gone, 1);
        QVERIFY(!b.isLoaded());
        QCoreApplication::processEvents();
        QCOMPARE(gone, 1);
        FormRegistry::instance().setOnLastFormGone({});
    }
};

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
