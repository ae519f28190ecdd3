// The accessible interfaces of the row list and of its rows, and the factory that gives them.
#include "row_list_accessible.h"

#include "row_list.h"

namespace quillet::forms {

class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(RowListAccessible *owner, std::int64_t serial) : m_owner(owner), m_serial(serial) {}

    RowListAccessible *owner() const { return m_owner; }
    int index() const { return m_owner->indexOf(m_serial); }

    bool isValid() const override { return m_owner->isValid() && index() >= 0; }
    // No object of its own, as item views' cells: an event made from this interface then names the
    // row, not the list.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_owner->window(); }
    QAccessibleInterface *parent() const override { return m_owner; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        const int row = index();
        return t == QAccessible::Name && row >= 0 ? m_owner->m_list->text(row) : QString();
    }

    // In screen coordinates; empty for a row out of view.
    QRect rect() const override
    {
        const int row = index();
        if (row < 0)
            return {};
        const RowList *list = m_owner->m_list;
        const QRect r = list->rowRect(row);
        return r.isEmpty() ? QRect() : QRect(list->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const int row = index();
        if (row < 0) {
            s.invalid = true;
            return s;
        }
        const RowList *list = m_owner->m_list;
        s.selectable = true;
        s.focusable = true;
        s.selected = row == list->currentRow();
        s.focused = s.selected && list->hasFocus();
        if (!list->isVisible() || !list->inView(row)) {
            s.invisible = true;
            s.offscreen = true;
        }
        s.disabled = !list->isEnabled();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // As the operator's click on the row: it becomes current and Click is raised, at once; a row
    // already current raises nothing.
    void doAction(const QString &name) override
    {
        const int row = index();
        if (name == pressAction() && row >= 0 && m_owner->m_list->isEnabled())
            m_owner->operatorSelects(row);
    }

private:
    RowListAccessible *m_owner;
    std::int64_t m_serial;
};

namespace {

// An event that names a row by the interface and id it was given when made, as an event made from
// the interface would, without looking either up again: Qt reads the event's interface before it hands
// the event on, and so does every client.
class RowEvent : public QAccessibleEvent {
public:
    RowEvent(RowList *list, QAccessibleInterface *row, QAccessible::Id id, QAccessible::Event type)
        : QAccessibleEvent(list, type), m_row(row)
    {
        m_object = nullptr;
        m_uniqueId = id;
    }
    QAccessibleInterface *accessibleInterface() const override { return m_row; }

private:
    QAccessibleInterface *m_row;
};

QAccessibleInterface *rowListFactory(const QString &className, QObject *object)
{
    if (className != QLatin1StringView(RowList::staticMetaObject.className()))
        return nullptr;
    auto *list = qobject_cast<RowList *>(object);
    return list ? new RowListAccessible(list) : nullptr;
}

} // namespace

void RowListAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&rowListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

RowListAccessible::RowListAccessible(RowList *list) : QAccessibleWidget(list, QAccessible::List), m_list(list)
{
    list->m_accessible = this;
}

// Deleted with its list, or with the cache of interfaces when the program ends.
RowListAccessible::~RowListAccessible()
{
    if (m_list)
        m_list->m_accessible = nullptr;
    forgetRows();
}

bool RowListAccessible::isValid() const
{
    return m_list && QAccessibleWidget::isValid();
}

int RowListAccessible::childCount() const
{
    return m_list ? m_list->count() : 0;
}

QAccessibleInterface *RowListAccessible::child(int index) const
{
    const Made *made = make(index);
    return made ? made->row : nullptr;
}

const RowListAccessible::Made *RowListAccessible::make(int index) const
{
    if (!m_list || index < 0 || index >= m_list->count())
        return nullptr;
    const auto at = static_cast<std::size_t>(index);
    if (at >= m_rows.size())
        m_rows.resize(at + 1);
    Made &made = m_rows[at];
    if (!made.row) {
        made.row = new RowAccessible(const_cast<RowListAccessible *>(this), m_first + index);
        made.id = QAccessible::registerAccessibleInterface(made.row);
    }
    return &made;
}

// An event for a row names the row's interface, made if need be: Qt makes it anyway before it hands
// the event on, and by it a client finds the row without looking up the list and then the row.
void RowListAccessible::send(RowList *list, QAccessible::Event event, int row)
{
    if (row >= 0 && !list->m_accessible)
        QAccessible::queryAccessibleInterface(list);
    if (const Made *made = row >= 0 && list->m_accessible ? list->m_accessible->make(row) : nullptr) {
        RowEvent e(list, made->row, made->id, event);
        QAccessible::updateAccessibility(&e);
        return;
    }
    QAccessibleEvent e(list, event);
    e.setChild(row);
    QAccessible::updateAccessibility(&e);
}

int RowListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const RowAccessible *>(child);
    return row && row->owner() == this ? row->index() : -1;
}

QAccessibleInterface *RowListAccessible::childAt(int x, int y) const
{
    if (!m_list)
        return nullptr;
    const QWidget *view = m_list->viewport();
    const QPoint point = view->mapFromGlobal(QPoint(x, y));
    const int row = view->rect().contains(point) ? m_list->rowAt(point) : -1;
    return row >= 0 ? child(row) : nullptr;
}

QAccessibleInterface *RowListAccessible::focusChild() const
{
    if (m_list && m_list->hasFocus() && m_list->currentRow() >= 0)
        return child(m_list->currentRow());
    return QAccessibleWidget::focusChild();
}

int RowListAccessible::indexOf(std::int64_t serial) const
{
    const std::int64_t index = serial - m_first;
    return m_list && index >= 0 && index < m_list->count() ? static_cast<int>(index) : -1;
}

void RowListAccessible::operatorSelects(int row) const
{
    m_list->operatorSelects(row);
}

void RowListAccessible::firstRowDropped()
{
    if (!m_rows.empty()) {
        if (m_rows.front().row)
            QAccessible::deleteAccessibleInterface(m_rows.front().id);
        m_rows.pop_front();
    }
    ++m_first;
}

// The rows a client may hold are announced gone, in their order, while they can still be read.
void RowListAccessible::rowsCleared()
{
    if (QAccessible::isActive()) {
        for (const Made &made : m_rows) {
            if (made.row) {
                RowEvent event(m_list, made.row, made.id, QAccessible::ObjectDestroyed);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    forgetRows();
    m_first += m_list->count();
}

void RowListAccessible::listGone()
{
    forgetRows();
    m_list = nullptr;
}

void RowListAccessible::forgetRows()
{
    for (const Made &made : m_rows) {
        if (made.row)
            QAccessible::deleteAccessibleInterface(made.id);
    }
    m_rows.clear();
}

} // namespace quillet::forms
