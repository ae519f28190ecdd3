// The row list: rows, painting, scrolling and the operator's mouse and keys.
#include "row_list.h"

#include "row_list_accessible.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

namespace quillet::forms {

RowList::RowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_rowHeight = lineHeight();
    m_advances.fill(-1);
    updateScrollBars();
    RowListAccessible::install();
}

RowList::~RowList()
{
    if (m_accessible)
        m_accessible->listGone();
}

QString RowList::text(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_rows[static_cast<std::size_t>(row)];
}

QRect RowList::rowRect(int row) const
{
    if (!inView(row))
        return {};
    // As wide as the widest row or the view: a row in view always spans the view's width.
    const int h = rowHeight();
    return QRect(-horizontalScrollBar()->value(), (row - topRow()) * h, std::max(contentWidth(), viewport()->width()),
                 h);
}

// The gap between a row's edge and its text, as the style's item views leave it.
int RowList::textMargin() const
{
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

int RowList::contentWidth() const
{
    return m_widest + 2 * textMargin();
}

int RowList::rowAt(const QPoint &point) const
{
    const int h = rowHeight();
    if (point.y() < 0 || h <= 0)
        return -1;
    const int row = topRow() + point.y() / h;
    return row < count() ? row : -1;
}

int RowList::topRow() const
{
    return verticalScrollBar()->value();
}

bool RowList::inView(int row) const
{
    const int h = rowHeight();
    const QSize view = viewport()->size();
    return h > 0 && !view.isEmpty() && row >= topRow() && row < count() && (row - topRow()) * h < view.height();
}

int RowList::rowsInView(int viewHeight) const
{
    return rowHeight() > 0 ? std::max(1, viewHeight / rowHeight()) : 1;
}

// As high as a laid-out line of text: ascent and descent taken unrounded, then rounded up.
int RowList::lineHeight() const
{
    return static_cast<int>(std::ceil(QFontMetricsF(font()).height()));
}

// Kerning can make the sum differ from the laid-out width by a pixel or so, which the row's margins
// take up.
void RowList::measure(const QString &text)
{
    int width = 0;
    for (const QChar c : text) {
        if (c.unicode() >= m_advances.size()) {
            width = fontMetrics().horizontalAdvance(text);
            break;
        }
        int &advance = m_advances[c.unicode()];
        if (advance < 0)
            advance = fontMetrics().horizontalAdvance(c);
        width += advance;
    }
    m_widest = std::max(m_widest, width);
}

void RowList::remeasureAll()
{
    m_rowHeight = lineHeight();
    m_advances.fill(-1);
    m_widest = 0;
    for (const QString &row : m_rows)
        measure(row);
}

void RowList::updateScrollBars()
{
    m_barsPending = false;
    const QSize view = viewport()->size();
    // The vertical bar counts rows, so the top row always shows whole, as in a list box.
    QScrollBar *v = verticalScrollBar();
    const int rows = rowsInView(view.height());
    v->setRange(0, std::max(0, count() - rows));
    v->setPageStep(rows);
    v->setSingleStep(1);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, std::max(0, contentWidth() - view.width()));
    h->setPageStep(std::max(1, view.width()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

void RowList::updateScrollBarsLater()
{
    if (m_barsPending)
        return;
    m_barsPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_barsPending)
                updateScrollBars();
        },
        Qt::QueuedConnection);
}

void RowList::updateRow(int row)
{
    const QRect r = rowRect(row);
    if (!r.isEmpty())
        viewport()->update(r);
}

void RowList::announce(QAccessible::Event event, int row)
{
    if (QAccessible::isActive())
        RowListAccessible::send(this, event, row);
}

// As item views announce it: the row that lost the selection, then the row that has it, which also
// has the focus when the list has.
void RowList::announceSelection(int previous, int current)
{
    if (!QAccessible::isActive())
        return;
    if (previous >= 0 && previous < count())
        RowListAccessible::send(this, QAccessible::SelectionRemove, previous);
    if (current >= 0) {
        RowListAccessible::send(this, QAccessible::SelectionAdd, current);
        if (hasFocus())
            RowListAccessible::send(this, QAccessible::Focus, current);
    }
}

void RowList::appendRow(const QString &text)
{
    m_rows.push_back(text);
    measure(text);
    updateScrollBarsLater();
    updateRow(count() - 1);
    announce(QAccessible::ObjectCreated, count() - 1);
}

void RowList::dropFirstRow()
{
    if (m_rows.empty())
        return;
    announce(QAccessible::ObjectDestroyed, 0); // while the row can still be read
    if (m_accessible)
        m_accessible->firstRowDropped();
    m_rows.pop_front();
    const bool currentDropped = m_current == 0;
    if (m_current > 0 || m_rows.empty())
        --m_current;
    updateScrollBarsLater();
    viewport()->update(); // every row in view moved up by one
    if (currentDropped && m_current == 0)
        announceSelection(-1, 0); // the selection passed to the next row
}

void RowList::setRowText(int row, const QString &text)
{
    if (row < 0 || row >= count())
        return;
    QString &kept = m_rows[static_cast<std::size_t>(row)];
    // As a label's: a text written again unchanged is no change of the name.
    const bool renamed = QAccessible::isActive() && kept != text;
    kept = text;
    measure(text);
    updateScrollBarsLater();
    updateRow(row);
    if (renamed)
        RowListAccessible::send(this, QAccessible::NameChanged, row);
}

void RowList::clearRows()
{
    const bool hadRows = !m_rows.empty();
    if (m_accessible)
        m_accessible->rowsCleared();
    m_rows.clear();
    m_current = -1;
    m_widest = 0;
    updateScrollBars();
    viewport()->update();
    if (hadRows)
        announce(QAccessible::ObjectReorder, -1); // the list itself: its children have changed
}

void RowList::setCurrent(int row)
{
    if (row == m_current)
        return;
    const int previous = m_current;
    m_current = row;
    updateRow(previous);
    updateRow(row);
    announceSelection(previous, row);
}

void RowList::scrollToRow(int row)
{
    const int h = rowHeight();
    if (row < 0 || row >= count() || h <= 0)
        return;
    if (m_barsPending)
        updateScrollBars();
    QScrollBar *v = verticalScrollBar();
    const int rows = rowsInView(viewport()->height());
    if (row < v->value())
        v->setValue(row);
    else if (row >= v->value() + rows)
        v->setValue(row - rows + 1);
}

void RowList::operatorSelects(int row)
{
    if (row == m_current)
        return;
    setCurrent(row);
    scrollToRow(row);
    operatorChangedRow();
}

void RowList::paintEvent(QPaintEvent *event)
{
    const int h = rowHeight();
    if (m_rows.empty() || h <= 0)
        return;
    QPainter painter(viewport());
    const int top = topRow();
    const QRect area = event->rect();
    const int first = std::max(0, top + area.top() / h);
    const int last = std::min(count() - 1, top + area.bottom() / h);
    const int left = -horizontalScrollBar()->value();
    const int width = std::max(contentWidth(), viewport()->width());
    const int margin = textMargin();
    // As item views do: the inactive colours when the window is not the active one.
    const QPalette::ColorGroup group = !isEnabled()                 ? QPalette::Disabled
                                       : window()->isActiveWindow() ? QPalette::Active
                                                                    : QPalette::Inactive;
    const QPalette &colours = palette();
    painter.setFont(font());
    for (int row = first; row <= last; ++row) {
        const QRect r(left, (row - top) * h, width, h);
        const bool selected = row == m_current;
        if (selected)
            painter.fillRect(r, colours.brush(group, QPalette::Highlight));
        painter.setPen(colours.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(r.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_rows[static_cast<std::size_t>(row)]);
        if (selected && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = r;
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item | QStyle::State_Selected;
            focus.backgroundColor = colours.color(group, QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

// A bar that appears takes room from the rows; a current row that was wholly in view stays so.
void RowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int below = m_current - topRow(); // rows above the current one in view
    const bool keepCurrent = m_current >= 0 && below >= 0 && below < rowsInView(event->oldSize().height()) &&
                             below >= rowsInView(viewport()->height());
    updateScrollBars();
    if (keepCurrent)
        scrollToRow(m_current);
}

void RowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        operatorSelects(row); // a click below the last row leaves the selection as it is
}

// Dragging with the button held moves the selection, and past the top or bottom edge scrolls.
void RowList::mouseMoveEvent(QMouseEvent *event)
{
    const int h = rowHeight();
    if (!(event->buttons() & Qt::LeftButton) || m_rows.empty() || h <= 0) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const int y = event->position().toPoint().y();
    operatorSelects(std::clamp(topRow() + (y < 0 ? -1 : y / h), 0, count() - 1));
}

void RowList::keyPressEvent(QKeyEvent *event)
{
    const int last = count() - 1;
    const int page = std::max(1, rowsInView(viewport()->height()) - 1);
    int row = m_current;
    switch (event->key()) {
    case Qt::Key_Up:
        row = row - 1;
        break;
    case Qt::Key_Down:
        row = row + 1;
        break;
    case Qt::Key_PageUp:
        row = row - page;
        break;
    case Qt::Key_PageDown:
        row = row + page;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = last;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    if (last < 0)
        return;
    // With no row selected, any move starts at the first row (End at the last).
    if (m_current < 0)
        row = event->key() == Qt::Key_End ? last : 0;
    operatorSelects(std::clamp(row, 0, last));
}

void RowList::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    updateRow(m_current);
}

void RowList::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateRow(m_current);
}

void RowList::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        remeasureAll();
        updateScrollBars();
        viewport()->update();
        break;
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        viewport()->update();
        break;
    default:
        break;
    }
}

// Painting the few rows in view again costs less than moving the painted ones, which the backing
// store does in worker threads and waits for.
void RowList::scrollContentsBy(int, int)
{
    viewport()->update();
}

} // namespace quillet::forms
