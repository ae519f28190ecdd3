// The tab strip.
#include "tab_strip.h"

#include "trap.h"

#include <QFrame>
#include <QTabBar>

namespace quillet::forms {

namespace {
constexpr int areaMargin = 2; // the border of the client area, in pixels
}

TabStrip::TabStrip(QWidget *container, const QString &name, const Twips &place)
    : QWidget(container), m_tabBar(new QTabBar(this)), m_area(new QFrame(this))
{
    setObjectName(name);
    m_tabBar->setObjectName(name + QStringLiteral("_tabs"));
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // Compact tabs, as a classic tab strip draws them, so that every tab fits on one row.
    m_tabBar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 5px; border: 1px solid #8c8c8c; border-bottom: none;"
        " border-top-left-radius: 2px; border-top-right-radius: 2px; background: #e4e4e4; margin-right: -1px; }"
        "QTabBar::tab:selected { background: #f2f2f2; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"));
    m_area->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    forms::place(this, place);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int) { dispatchEvent(m_onClick, this, "Click"); });
    layOut();
}

void TabStrip::addTab(const QString &caption)
{
    const QSignalBlocker blocker(m_tabBar); // the first tab becomes current; that is no Click
    m_tabBar->addTab(caption);
    // The bar's height hint depends on its tabs.
    layOut();
}

int TabStrip::tabCount() const
{
    return m_tabBar->count();
}

QString TabStrip::tabCaption(int index) const
{
    return m_tabBar->tabText(index - 1);
}

// Gives 0 when there are no tabs, as Qt's current index is then -1.
int TabStrip::selectedItemIndex() const
{
    return m_tabBar->currentIndex() + 1;
}

void TabStrip::setSelected(int index)
{
    if (index < 1 || index > m_tabBar->count())
        throw Error(35600, QStringLiteral("Index out of bounds"));
    // Qt emits no signal for the tab that is already current, hence no Click.
    m_tabBar->setCurrentIndex(index - 1);
}

QRect TabStrip::clientPixels() const
{
    // The frame's geometry is relative to the strip but panels lie in the container, so the
    // strip's position is added: a 200 by 100 frame at 0,24 in a strip at 10,20 gives 196 by 96 at
    // 12,46.
    const QRect inner = m_area->geometry().adjusted(areaMargin, areaMargin, -areaMargin, -areaMargin);
    return inner.translated(pos());
}

float TabStrip::clientLeft() const
{
    return static_cast<float>(toTwips(clientPixels().x()));
}
float TabStrip::clientTop() const
{
    return static_cast<float>(toTwips(clientPixels().y()));
}
float TabStrip::clientWidth() const
{
    return static_cast<float>(toTwips(clientPixels().width()));
}
float TabStrip::clientHeight() const
{
    return static_cast<float>(toTwips(clientPixels().height()));
}

void TabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TabStrip::layOut()
{
    const int barHeight = m_tabBar->sizeHint().height();
    m_tabBar->setGeometry(0, 0, width(), barHeight);
    // The frame overlaps the bar's last pixel row and is one pixel taller to still reach the
    // bottom: a bar of 24 in a height of 200 gives top 23 and height 177.
    m_area->setGeometry(0, barHeight - 1, width(), height() - barHeight + 1);
}

} // namespace quillet::forms
