// A list box with the console's semantics: its row count and row index are 16-bit signed numbers;
// a change of the selected row, by the operator or by the program, raises Click once and at once; a
// selection that does not change raises nothing. A row the program selects is scrolled into view once
// the handler has ended, so a log that adds and selects several rows in one go scrolls once, after
// the scroll bars have taken the new rows in.
#pragma once

#include "row_list.h"
#include "twips.h"

#include <cstdint>
#include <functional>

namespace quillet::forms {

class ListBox : public RowList {
public:
    static constexpr int maxRows = 32767;

    // What adding a row to a full list does.
    enum class WhenFull {
        Refuse,     // the add fails (an error)
        DropOldest, // the first row goes, so the newest always has a place
    };

    ListBox(QWidget *container, const QString &name, const Twips &place);

    std::int16_t listCount() const;
    // -1 when no row is selected.
    std::int16_t listIndex() const;
    // Selects a row (-1: none). Fails for an index outside -1 .. count-1.
    void setListIndex(std::int16_t index);

    QString list(std::int16_t index) const;
    void setList(std::int16_t index, const QString &text);

    // Appends a row at the end.
    void addItem(const QString &text);
    // Empties the list; raises no Click.
    void removeAll();
    // Selects the last row (the row count minus one), as the logs do after each line.
    void selectLastRow() { setListIndex(static_cast<std::int16_t>(listCount() - 1)); }

    void setWhenFull(WhenFull policy) { m_whenFull = policy; }
    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

protected:
    void operatorChangedRow() override;
    void showEvent(QShowEvent *event) override;

private:
    void checkIndex(int index) const;
    void scrollToCurrentLater();

    std::function<void()> m_onClick;
    WhenFull m_whenFull = WhenFull::Refuse;
    bool m_scrollPending = false;
    bool m_scrollOnShow = false;
};

} // namespace quillet::forms
