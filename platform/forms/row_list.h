// A scrolling list of single-line text rows with one current row, drawn and measured row by row so
// that adding a row, dropping the first row, changing the current row and painting cost the same at
// any length: the rows sit in one contiguous container, all rows are as high as one line of the font,
// and only the rows in view are painted. The operator picks the current row with the mouse or the
// keys; the program's own changes are made through the protected functions. Assistive technology
// reads the rows through RowListAccessible; changes are announced to it only while accessibility is
// active, so without a client they cost nothing.
#pragma once

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QString>

#include <array>
#include <deque>

namespace quillet::forms {

class RowListAccessible;

class RowList : public QAbstractScrollArea {
    // A class name of its own, by which its accessible interface is found.
    Q_OBJECT

public:
    explicit RowList(QWidget *parent);
    ~RowList() override;

    int count() const { return static_cast<int>(m_rows.size()); }
    // -1 when no row is current.
    int currentRow() const { return m_current; }
    // The row's text; an empty text for a row that does not exist.
    QString text(int row) const;
    // Where the row lies in the viewport's coordinates; empty when no part of it is in view.
    QRect rowRect(int row) const;
    // Whether any part of the row is in view: rowRect is not empty. Cheaper than rowRect, which asks
    // the style for the text margin.
    bool inView(int row) const;

protected:
    void appendRow(const QString &text);
    // The current row moves up with the rows; if it was the first, the next row becomes current.
    void dropFirstRow();
    void setRowText(int row, const QString &text);
    void clearRows();
    // Makes a row current (-1: none) without calling operatorChangedRow and without scrolling.
    void setCurrent(int row);
    // Scrolls as little as it takes to bring the row wholly into view.
    void scrollToRow(int row);

    // Called after the operator (mouse or keys) has made another row current.
    virtual void operatorChangedRow() {}

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class RowListAccessible;

    int rowHeight() const { return m_rowHeight; }
    int lineHeight() const;
    int textMargin() const;
    int contentWidth() const;
    // The row at a point of the viewport; -1 below the last row.
    int rowAt(const QPoint &point) const;
    int topRow() const;
    // How many rows a view of that height shows whole (at least one).
    int rowsInView(int viewHeight) const;
    void measure(const QString &text);
    void remeasureAll();
    void updateScrollBars();
    // For rows that come many to a pass of the event loop: the ranges follow once per pass. Until
    // then a range can only fall short of the rows, but for the one row that a full list drops just
    // before it adds the next.
    void updateScrollBarsLater();
    void updateRow(int row);
    void operatorSelects(int row);
    // Sends an accessibility event for a row (-1: the list itself) while accessibility is active.
    void announce(QAccessible::Event event, int row);
    void announceSelection(int previous, int current);

    std::deque<QString> m_rows;
    int m_current = -1;
    int m_rowHeight = 0;
    // The widest row's text in pixels; it never shrinks when rows go, only when the list is emptied.
    int m_widest = 0;
    // The advance of each Latin-1 character in the font, -1 until first needed: a sum of these
    // measures a row in a fraction of the time it takes to lay the text out.
    std::array<int, 256> m_advances{};
    bool m_barsPending = false;
    // The accessible interface, once a client has asked for it; it keeps the rows' interfaces.
    RowListAccessible *m_accessible = nullptr;
};

} // namespace quillet::forms
