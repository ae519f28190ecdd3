// The list box.
#include "list_box.h"

#include "dispatch.h"
#include "trap.h"

#include <QAccessible>
#include <QMetaObject>

namespace quillet::forms {

ListBox::ListBox(QWidget *container, const QString &name, const Twips &place) : QListWidget(container)
{
    setObjectName(name);
    forms::place(this, place);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_silent)
            dispatch(m_onClick, this, "Click");
    });
}

std::int16_t ListBox::listCount() const
{
    return static_cast<std::int16_t>(count());
}

std::int16_t ListBox::listIndex() const
{
    return static_cast<std::int16_t>(currentRow());
}

void ListBox::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw Error(381, QStringLiteral("Invalid property array index"));
}

void ListBox::setListIndex(std::int16_t index)
{
    if (index < -1 || index >= count())
        throw Error(errors::invalidPropertyValue, QStringLiteral("Invalid property value"));
    if (index == currentRow())
        return;
    const bool outer = m_programSelection;
    m_programSelection = true;
    if (index == -1)
        setCurrentRow(-1, QItemSelectionModel::Clear);
    else
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_programSelection = outer;
    if (index != -1)
        scrollToCurrentLater();
}

// The view's own reaction to a new current row or selection measures rows, and a list whose rows
// changed lays itself out again in full to do so: once per added row for a log. For the program's
// selection the view repaints as a whole instead, and scrolls when the handler has ended.
void ListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_programSelection && !QAccessible::isActive()) {
        if (isVisible())
            viewport()->update();
        return;
    }
    QListWidget::currentChanged(current, previous);
}

void ListBox::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_programSelection && !QAccessible::isActive()) {
        if (isVisible())
            viewport()->update();
        return;
    }
    QListWidget::selectionChanged(selected, deselected);
}

void ListBox::scrollToCurrentLater()
{
    if (m_scrollPending)
        return;
    m_scrollPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollPending = false;
            if (!isVisible()) {
                m_scrollOnShow = true;
                return;
            }
            if (QListWidgetItem *current = currentItem())
                scrollToItem(current);
        },
        Qt::QueuedConnection);
}

void ListBox::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    if (m_scrollOnShow) {
        m_scrollOnShow = false;
        if (QListWidgetItem *current = currentItem())
            scrollToItem(current);
    }
}

QString ListBox::list(std::int16_t index) const
{
    checkIndex(index);
    return item(index)->text();
}

void ListBox::setList(std::int16_t index, const QString &text)
{
    checkIndex(index);
    item(index)->setText(text);
}

void ListBox::addItem(const QString &text)
{
    if (count() >= maxRows) {
        if (m_whenFull == WhenFull::Refuse)
            throw Error(errors::outOfMemory, QStringLiteral("Out of memory"));
        // Dropping the first row moves the selection up with the rows; that is no Click.
        m_silent = true;
        delete takeItem(0);
        m_silent = false;
    }
    QListWidget::addItem(text);
}

void ListBox::removeAll()
{
    m_silent = true;
    clear();
    m_silent = false;
}

} // namespace quillet::forms
