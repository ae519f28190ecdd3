// The list box.
#include "list_box.h"

#include "trap.h"

#include <QMetaObject>

namespace quillet::forms {

ListBox::ListBox(QWidget *container, const QString &name, const Twips &place) : RowList(container)
{
    setObjectName(name);
    // Assistive technology names each list by its control's name, the one name every list has.
    setAccessibleName(name);
    forms::place(this, place);
}

// The cast loses nothing: addItem keeps the count at or below maxRows, 32767, the largest 16-bit
// signed value.
std::int16_t ListBox::listCount() const
{
    return static_cast<std::int16_t>(count());
}

std::int16_t ListBox::listIndex() const
{
    return static_cast<std::int16_t>(currentRow());
}

// Rejects -1 too, which setListIndex accepts as no selection.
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
    setCurrent(index);
    if (index != -1)
        scrollToCurrentLater();
    dispatchEvent(m_onClick, this, "Click");
}

void ListBox::operatorChangedRow()
{
    dispatchEvent(m_onClick, this, "Click");
}

void ListBox::scrollToCurrentLater()
{
    if (m_scrollPending)
        return;
    // Selections made before the queued call runs share it, and it reads currentRow only then:
    // selecting rows 10, 11 and 12 in one handler scrolls once, to 12.
    m_scrollPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollPending = false;
            // A hidden list leaves the scroll to showEvent, which takes the row current at that
            // moment.
            if (!isVisible()) {
                m_scrollOnShow = true;
                return;
            }
            scrollToRow(currentRow());
        },
        Qt::QueuedConnection);
}

void ListBox::showEvent(QShowEvent *event)
{
    RowList::showEvent(event);
    if (m_scrollOnShow) {
        m_scrollOnShow = false;
        scrollToRow(currentRow());
    }
}

QString ListBox::list(std::int16_t index) const
{
    checkIndex(index);
    return text(index);
}

void ListBox::setList(std::int16_t index, const QString &text)
{
    checkIndex(index);
    setRowText(index, text);
}

void ListBox::addItem(const QString &text)
{
    // With DropOldest a full list goes from 32767 rows to 32766 and back, and a selected row 5
    // becomes row 4.
    if (count() >= maxRows) {
        if (m_whenFull == WhenFull::Refuse)
            throw Error(errors::outOfMemory, QStringLiteral("Out of memory"));
        // Dropping the first row moves the selection up with the rows; that is no Click.
        dropFirstRow();
    }
    appendRow(text);
}

void ListBox::removeAll()
{
    clearRows();
}

} // namespace quillet::forms
