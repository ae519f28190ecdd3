// Places and sizes in twips, the unit of the console's layouts: 15 twips make one pixel at 96 dpi.
#pragma once

#include <QRect>
#include <QWidget>

namespace quillet::forms {

inline constexpr int twipsPerPixel = 15;

constexpr int toPixels(int twips)
{
    return (twips + (twips >= 0 ? twipsPerPixel / 2 : -twipsPerPixel / 2)) / twipsPerPixel;
}

constexpr int toTwips(int pixels)
{
    return pixels * twipsPerPixel;
}

// A place (left, top) and size (width, height) in twips within the container.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect pixels() const { return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)}; }
    friend bool operator==(const Twips &, const Twips &) = default;
};

inline void place(QWidget *widget, const Twips &twips)
{
    widget->setGeometry(twips.pixels());
}

inline Twips twipsOf(const QWidget *widget)
{
    const QRect g = widget->geometry();
    return {toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height())};
}

} // namespace quillet::forms
