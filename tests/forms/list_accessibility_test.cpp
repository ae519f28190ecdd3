// The list box as assistive technology reads it, through the interfaces a client gets: the rows and
// their names, the selected row after the program's and the operator's changes, rows out of view and
// the oldest row dropped, the events a listening client receives, and a client's select action. The
// whole run has accessibility active, with a recorder in place of the desktop's bridge.
#include "list_box.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <memory>

using namespace quillet::forms;

namespace {

struct Seen {
    QAccessible::Event type;
    int row; // -1: the list itself
    QString name;
    bool operator==(const Seen &) const = default;
};

char *toString(const Seen &s)
{
    return QTest::toString(
        QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(qAccessibleEventString(s.type))).arg(s.row).arg(s.name));
}

// What a client listening to one list receives: each event, the row it names and that row's name
// as read at once, as the desktop's bridge reads it.
class Recorder {
public:
    explicit Recorder(ListBox &list) : m_list(&list) { s_current = this; }
    ~Recorder() { s_current = nullptr; }
    QList<Seen> take() { return std::exchange(m_seen, {}); }

    static void handle(QAccessibleEvent *event)
    {
        if (!s_current || (event->object() && event->object() != s_current->m_list))
            return;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(s_current->m_list);
        QAccessibleInterface *iface = event->accessibleInterface();
        if (!iface || (iface != list && iface->parent() != list))
            return;
        s_current->m_seen.append(
            {event->type(), iface == list ? -1 : list->indexOfChild(iface), iface->text(QAccessible::Name)});
    }

private:
    static inline Recorder *s_current = nullptr;
    ListBox *m_list;
    QList<Seen> m_seen;
};

// A list in a shown window, about five rows high.
struct Shown {
    QWidget window;
    ListBox list{&window, QStringLiteral("lstActionLog"), {0, 0, 1500, 1500}};
    explicit Shown(std::initializer_list<const char *> rows = {})
    {
        window.resize(200, 200);
        for (const char *row : rows)
            list.addItem(QString::fromLatin1(row));
        window.show();
    }
    QAccessibleInterface *iface() { return QAccessible::queryAccessibleInterface(&list); }
    QAccessibleInterface *row(int index) { return iface()->child(index); }
    QString name(int index) { return row(index)->text(QAccessible::Name); }
    // The rows that a client reads as selected.
    QList<int> selected()
    {
        QList<int> rows;
        for (int i = 0; i < iface()->childCount(); ++i)
            if (row(i)->state().selected)
                rows << i;
        return rows;
    }
};

} // namespace

class ListAccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(&Recorder::handle);
        // As Qt's own tests do: the offscreen platform has no bridge that a client could switch on.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void rowsAndSelectionAsAClientReadsThem()
    {
        Shown s{"a", "b", "c"};
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QAccessibleInterface *list = s.iface();
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("lstActionLog"));
        QVERIFY(list->state().focusable);
        QCOMPARE(list->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface *row = s.row(i);
            QCOMPARE(row->role(), QAccessible::ListItem);
            QCOMPARE(row->text(QAccessible::Name), QString(QChar(u'a' + i)));
            QCOMPARE(row->parent(), list);
            QCOMPARE(list->indexOfChild(row), i);
            QCOMPARE(s.row(i), row); // made once, then kept
            QVERIFY(row->state().selectable);
            QCOMPARE(list->childAt(row->rect().center().x(), row->rect().center().y()), row);
        }
        QCOMPARE(s.selected(), QList<int>{});

        s.list.setListIndex(1);
        QCOMPARE(s.selected(), QList<int>{1});
        QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, s.list.rowRect(2).center());
        QCOMPARE(s.selected(), QList<int>{2});
        s.list.setList(0, QStringLiteral("x"));
        QCOMPARE(s.name(0), QStringLiteral("x"));

        s.window.activateWindow();
        s.list.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QTRY_VERIFY(list->state().focused);
        QVERIFY(s.row(2)->state().focused);
        QVERIFY(!s.row(1)->state().focused);
        QCOMPARE(list->focusChild(), s.row(2));

        // Emptied, the list has no rows, and the rows' interfaces are gone.
        const QAccessible::Id held = QAccessible::uniqueId(s.row(0));
        s.list.removeAll();
        QCOMPARE(list->childCount(), 0);
        QCOMPARE(QAccessible::accessibleInterface(held), nullptr);
        QCOMPARE(list->child(0), nullptr);
    }

    void rowInterfacesGoWithTheirList()
    {
        auto shown = std::make_unique<Shown>(std::initializer_list<const char *>{"a", "b"});
        const QAccessible::Id list = QAccessible::uniqueId(shown->iface());
        const QAccessible::Id row = QAccessible::uniqueId(shown->row(1));
        shown.reset();
        QCOMPARE(QAccessible::accessibleInterface(row), nullptr);
        QCOMPARE(QAccessible::accessibleInterface(list), nullptr);
    }

    // A full log drops its oldest row for each new one: a client that holds a row keeps it, now one
    // place up, and the dropped row's interface is gone.
    void rowsPastTheViewAndTheOldestDropped()
    {
        Shown s;
        s.list.setWhenFull(ListBox::WhenFull::DropOldest);
        for (int i = 0; i < ListBox::maxRows; ++i)
            s.list.addItem(QString::number(i));
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QAccessibleInterface *list = s.iface();
        QCOMPARE(list->childCount(), 32767);
        const int last = 32766;
        QVERIFY(!s.row(0)->state().offscreen);
        QVERIFY(!s.row(0)->state().invisible);
        QVERIFY(list->rect().contains(s.row(0)->rect()));
        QVERIFY(s.row(last)->state().offscreen);
        QVERIFY(s.row(last)->state().invisible);
        QVERIFY(s.row(last)->rect().isEmpty());

        s.list.selectLastRow(); // scrolled into view once the handler has ended
        QTRY_VERIFY(!s.row(last)->state().offscreen);
        QVERIFY(s.row(0)->state().offscreen);

        const QAccessible::Id first = QAccessible::uniqueId(s.row(0));
        QAccessibleInterface *second = s.row(1);
        QAccessibleInterface *newest = s.row(last);
        Recorder recorder(s.list);
        s.list.addItem(QStringLiteral("newest"));
        QCOMPARE(recorder.take(), (QList<Seen>{{QAccessible::ObjectDestroyed, 0, QStringLiteral("0")},
                                               {QAccessible::ObjectCreated, last, QStringLiteral("newest")}}));
        QCOMPARE(QAccessible::accessibleInterface(first), nullptr);
        QCOMPARE(list->childCount(), 32767);
        QCOMPARE(s.row(0), second);
        QCOMPARE(list->indexOfChild(second), 0);
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("1"));
        QCOMPARE(list->indexOfChild(newest), last - 1);
        QCOMPARE(s.selected(), QList<int>{last - 1}); // the selection moved up with its row
        QCOMPARE(s.name(last), QStringLiteral("newest"));

        // When the selected row is the one dropped, the selection passes to the next row, and a
        // client is told so.
        s.list.clearFocus(); // the focus would add its own event
        s.list.setListIndex(0);
        recorder.take();
        s.list.addItem(QStringLiteral("newer"));
        QCOMPARE(recorder.take(), (QList<Seen>{{QAccessible::ObjectDestroyed, 0, QStringLiteral("1")},
                                               {QAccessible::SelectionAdd, 0, QStringLiteral("2")},
                                               {QAccessible::ObjectCreated, last, QStringLiteral("newer")}}));
        QCOMPARE(s.selected(), QList<int>{0});
    }

    void eventsAClientReceives()
    {
        Shown s{"a", "b"};
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.list.clearFocus(); // until the step that gives it
        Recorder recorder(s.list);
        const auto seen = [](QAccessible::Event type, int row, const char *name) {
            return Seen{type, row, QString::fromLatin1(name)};
        };
        using A = QAccessible;
        const struct {
            const char *step;
            std::function<void()> run;
            QList<Seen> events;
        } steps[] = {
            {"append", [&] { s.list.addItem(QStringLiteral("c")); }, {seen(A::ObjectCreated, 2, "c")}},
            {"select", [&] { s.list.setListIndex(2); }, {seen(A::SelectionAdd, 2, "c")}},
            {"select another",
             [&] { s.list.setListIndex(0); },
             {seen(A::SelectionRemove, 2, "c"), seen(A::SelectionAdd, 0, "a")}},
            {"select the same", [&] { s.list.setListIndex(0); }, {}},
            {"change a row", [&] { s.list.setList(1, QStringLiteral("B")); }, {seen(A::NameChanged, 1, "B")}},
            {"the operator's key with the focus",
             [&] {
                 s.list.setFocus();
                 recorder.take(); // the focus of the list itself
                 QTest::keyClick(&s.list, Qt::Key_Down);
             },
             {seen(A::SelectionRemove, 0, "a"), seen(A::SelectionAdd, 1, "B"), seen(A::Focus, 1, "B")}},
            {"empty",
             [&] { s.list.removeAll(); },
             {seen(A::ObjectDestroyed, 0, "a"), seen(A::ObjectDestroyed, 1, "B"), seen(A::ObjectDestroyed, 2, "c"),
              seen(A::ObjectReorder, -1, "lstActionLog")}},
        };
        for (const auto &step : steps) {
            step.run();
            const QList<Seen> events = recorder.take();
            if (events != step.events)
                qWarning("after the step \"%s\":", step.step);
            QCOMPARE(events, step.events);
        }
    }

    // A client's select action is the operator's click: Click at once, and none for the current row.
    void aClientsSelectIsTheOperatorsClick()
    {
        Shown s{"a", "b", "c"};
        QList<int> clicks; // the selected row as each Click sees it
        s.list.setOnClick([&] { clicks << s.list.listIndex(); });
        const auto select = [&](int row) {
            QAccessibleActionInterface *action = s.row(row)->actionInterface();
            QVERIFY(action);
            QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
            action->doAction(QAccessibleActionInterface::pressAction());
        };
        select(1);
        QCOMPARE(clicks, QList<int>{1});
        select(1);
        QCOMPARE(clicks, QList<int>{1});
        select(2);
        QCOMPARE(clicks, (QList<int>{1, 2}));
        s.list.setListIndex(0);
        select(0);
        QCOMPARE(clicks, (QList<int>{1, 2, 0}));
        QCOMPARE(s.selected(), QList<int>{0});
    }
};

QTEST_MAIN(ListAccessibilityTest)
#include "list_accessibility_test.moc"
