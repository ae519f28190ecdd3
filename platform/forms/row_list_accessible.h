// The row list as assistive technology sees it: an accessible list whose children are its rows, each
// named by its text, the current row selected, and a press action on each row that makes it current
// as the operator's click does. A row's interface is made when a client first asks for that row, or
// when a change of the row is announced to a listening client, and kept until the row goes: a long
// list costs nothing until a client looks, and an interface a client holds stays with its row while
// the rows before it are dropped.
#pragma once

#include <QAccessibleWidget>

#include <cstdint>
#include <deque>

namespace quillet::forms {

class RowList;
class RowAccessible;

class RowListAccessible : public QAccessibleWidget {
public:
    explicit RowListAccessible(RowList *list);

    // Gives every row list this interface; the first call installs the factory, later calls do nothing.
    static void install();

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

protected:
    ~RowListAccessible() override;

private:
    friend class RowList;
    friend class RowAccessible;

    // What the row list tells of its changes, before it makes them.
    void firstRowDropped();
    void rowsCleared();
    void listGone();

    // Sends an event for a row (-1: the list itself) of a row list.
    static void send(RowList *list, QAccessible::Event event, int row);
    // A row is known by its serial number: the first row's is m_first, and a number once dropped is
    // never given again, so a row keeps its number, and its interface, as the rows before it go.
    int indexOf(std::int64_t serial) const;
    void operatorSelects(int row) const;
    void forgetRows();

    RowList *m_list;
    std::int64_t m_first = 0;
    // The rows' interfaces by row, as far as the last row one has been made for; none for a row no
    // client has met. They are deleted through their ids: when the program ends, the cache of
    // interfaces may have deleted them already.
    struct Made {
        RowAccessible *row = nullptr;
        QAccessible::Id id = 0;
    };
    mutable std::deque<Made> m_rows;
    // A row's interface, made if need be; none for a row that does not exist.
    const Made *make(int index) const;
};

} // namespace quillet::forms
