// The tab strip: a row of tabs over a client area. The panels that belong to the tabs are not its
// children; the form lays them over the client area (ClientLeft, ClientTop, ClientWidth,
// ClientHeight, in the container's twips) and switches them in the strip's Click.
#pragma once

#include "twips.h"

#include <QWidget>

#include <functional>

class QTabBar;
class QFrame;

namespace quillet::forms {

class TabStrip : public QWidget {
public:
    TabStrip(QWidget *container, const QString &name, const Twips &place);

    // Appends a tab; tabs are numbered from 1 (their Index).
    void addTab(const QString &caption);
    int tabCount() const;
    QString tabCaption(int index) const;

    // Index of the selected tab (SelectedItem.Index).
    int selectedItemIndex() const;
    // Selects tab `index` (Tabs(index).Selected = True); a change raises Click.
    void setSelected(int index);

    float clientLeft() const;
    float clientTop() const;
    float clientWidth() const;
    float clientHeight() const;

    // Raised when the selected tab changes, by the operator or by the program.
    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

    QTabBar *tabBar() const { return m_tabBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect clientPixels() const;
    void layOut();

    QTabBar *m_tabBar;
    QFrame *m_area;
    std::function<void()> m_onClick;
};

} // namespace quillet::forms
