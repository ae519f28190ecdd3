// The simple controls.
#include "controls.h"

#include "trap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace quillet::forms {

namespace {
// Shared first step of the control constructors. The object name set here is also what dispatch
// prints when a handler of the control fails, and an empty tool tip sets nothing.
void setUp(QWidget *widget, const QString &name, const Twips &twips, const QString &toolTip = {})
{
    widget->setObjectName(name);
    place(widget, twips);
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
}
} // namespace

CommandButton::CommandButton(QWidget *container, const QString &name, const Twips &place, const QString &caption,
                             const QString &toolTip)
    : QPushButton(caption, container)
{
    setUp(this, name, place, toolTip);
    // Enter, like Space, presses the button that has the focus (in a main window this makes no
    // button the window's default).
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this]() { dispatchEvent(m_onClick, this, "Click"); });
}

// Wraps the caption for painting only: the broken text goes into the style option, so caption()
// still returns it without line breaks.
void CommandButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Eight pixels of the width are kept free of text, so a button 80 pixels wide has room for 72.
    const int room = width() - 8;
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(option.text) <= room) {
        QPushButton::paintEvent(event);
        return;
    }
    QStringList lines;
    QString line;
    for (const QString &word : option.text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // Words are added until the next would overrun. With room 72, a blank of 4 and words of
        // 40, 30 and 20, the second would reach 74 and starts a new line, where the third fits at
        // 54. The isEmpty test lets a single word wider than the room stand alone instead of
        // leaving an empty line before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The loop stores a line only when the next one begins, so the last is still pending here.
    lines << line;
    option.text = lines.join(u'\n');
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}

OptionButton::OptionButton(QWidget *container, const QString &name, const Twips &place, const QString &caption,
                           const QString &toolTip)
    : QRadioButton(caption, container)
{
    setUp(this, name, place, toolTip);
    connect(this, &QRadioButton::clicked, this, [this]() { dispatchEvent(m_onClick, this, "Click"); });
}

void OptionButton::setValue(bool value)
{
    // Must be read before setChecked, as only a change from false to true raises Click.
    // QRadioButton does not emit clicked for setChecked, so the handler is called directly below,
    // and without dispatch its failure reaches the caller.
    const bool was = isChecked();
    setChecked(value);
    if (value && !was && m_onClick)
        m_onClick(); // raised inside the program's own step, as part of it
}

Label::Label(QWidget *container, const QString &name, const Twips &place, const QString &caption,
             Qt::Alignment alignment, Border border)
    : QLabel(caption, container)
{
    setUp(this, name, place);
    // A click on a label belongs to the label, never to the frame or form behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    // QLabel centres its text vertically by default; the added flag holds it to the top edge.
    setAlignment(alignment | Qt::AlignTop);
    // Otherwise QLabel would guess the format and could render a caption holding tags as rich
    // text.
    setTextFormat(Qt::PlainText);
    if (border == Border::Single) {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
    }
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    if (m_autoSize)
        fitToText();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (autoSize)
        fitToText();
}

void Label::fitToText()
{
    // A right-aligned label keeps its right edge; any other keeps its left edge.
    const int right = geometry().right();
    // Resizing keeps the left edge, so the right edge has to be taken before this call.
    adjustSize();
    // QRect::right() is x + width - 1, hence the + 1. A label at x 100 and 50 wide has right edge
    // 149; shrunk to 30 it moves to 120 and still ends at 149.
    if (alignment() & Qt::AlignRight)
        move(right - width() + 1, y());
}

void Label::setTransparent(bool transparent)
{
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    setAutoFillBackground(!transparent);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        dispatchEvent(m_onClick, this, "Click");
}

Frame::Frame(QWidget *container, const QString &name, const Twips &place, const QString &caption)
    : QGroupBox(caption, container)
{
    setUp(this, name, place);
}

void Frame::mouseReleaseEvent(QMouseEvent *event)
{
    QGroupBox::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        dispatchEvent(m_onClick, this, "Click");
}

PictureBox::PictureBox(QWidget *container, const QString &name, const Twips &place, Border border) : QFrame(container)
{
    setUp(this, name, place);
    setAttribute(Qt::WA_NoMousePropagation);
    setBorder(border);
}

// The line width set here also decides how much room the picture gets, because paintEvent draws
// inside contentsRect(). A sunken box of 100 by 60 pixels leaves 96 by 56, starting at (2, 2).
void PictureBox::setBorder(Border border)
{
    m_border = border;
    switch (border) {
    case Border::None:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Border::Single:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        break;
    case Border::Sunken:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        break;
    }
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    // Without the clip, a picture larger than the box would be painted over the border at the
    // right and bottom.
    painter.setClipRect(inside);
    painter.drawPixmap(inside.topLeft(), m_picture);
}

Image::Image(QWidget *container, const QString &name, const Twips &place) : QLabel(container)
{
    setUp(this, name, place);
    setAttribute(Qt::WA_NoMousePropagation);
    // The picture is stretched in each direction separately, so its proportions are not kept.
    setScaledContents(true);
}

void Image::setPicture(const QPixmap &picture)
{
    setPixmap(picture);
}

TextBox::TextBox(QWidget *container, const QString &name, const Twips &place, const QString &text)
    : QLineEdit(text, container)
{
    setUp(this, name, place);
}

Timer::Timer(QObject *owner, const QString &name, int intervalMs, bool enabled) : QObject(owner)
{
    setObjectName(name);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this]() { dispatchEvent(m_onTimer, this, "Timer"); });
    if (enabled)
        m_timer.start();
}

void Timer::setEnabled(bool enabled)
{
    // Starting a running QTimer restarts its interval: with 1000 ms set and 900 already gone,
    // enabling again puts the next event a full 1000 ms away.
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

QFont arialFont(qreal pointSize, bool bold, bool italic, bool underline)
{
    QFont font(QStringLiteral("Arial"));
    // The hint matters only when Arial is not installed; Qt then picks a sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace quillet::forms
