// The simple controls of a form: command buttons, option buttons, labels, frames, picture boxes,
// text boxes and the timer. Each is named (objectName) and placed in twips within its container.
#pragma once

#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace quillet::forms {

using Handler = std::function<void()>;

class CommandButton : public QPushButton {
public:
    CommandButton(QWidget *container, const QString &name, const Twips &place, const QString &caption,
                  const QString &toolTip = {});
    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    void setOnClick(Handler handler) { m_onClick = std::move(handler); }
    // Raises Click as a press by the operator does.
    void click() { QPushButton::click(); }

protected:
    // A caption too wide for the button wraps at its blanks onto further lines.
    void paintEvent(QPaintEvent *event) override;

private:
    Handler m_onClick;
};

// An option button: one of a group (the option buttons of one container). Click is raised each
// time the operator clicks it, and when the program sets its value to true.
class OptionButton : public QRadioButton {
public:
    OptionButton(QWidget *container, const QString &name, const Twips &place, const QString &caption,
                 const QString &toolTip = {});
    bool value() const { return isChecked(); }
    void setValue(bool value);
    void setOnClick(Handler handler) { m_onClick = std::move(handler); }

private:
    Handler m_onClick;
};

class Label : public QLabel {
public:
    enum class Border { None, Single };
    Label(QWidget *container, const QString &name, const Twips &place, const QString &caption,
          Qt::Alignment alignment = Qt::AlignLeft, Border border = Border::None);
    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    // The label grows or shrinks to its text when its caption is set.
    void setAutoSize(bool autoSize);
    void setTransparent(bool transparent);
    void setOnClick(Handler handler) { m_onClick = std::move(handler); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fitToText();

    Handler m_onClick;
    bool m_autoSize = false;
};

// A frame: a captioned border around other controls, placed relative to it. A click on its own
// surface (not on a control inside it) raises Click.
class Frame : public QGroupBox {
public:
    Frame(QWidget *container, const QString &name, const Twips &place, const QString &caption);
    void setOnClick(Handler handler) { m_onClick = std::move(handler); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Handler m_onClick;
};

// A picture box: a container whose picture is drawn from its top-left corner at natural size and cut
// off at its edges, never scaled.
class PictureBox : public QFrame {
public:
    enum class Border { None, Single, Sunken };
    PictureBox(QWidget *container, const QString &name, const Twips &place, Border border = Border::Single);
    void setBorder(Border border);
    Border border() const { return m_border; }
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    Border m_border = Border::Single;
};

// An image: shows its picture stretched to fill its box; raises nothing.
class Image : public QLabel {
public:
    Image(QWidget *container, const QString &name, const Twips &place);
    void setPicture(const QPixmap &picture);
};

class TextBox : public QLineEdit {
public:
    TextBox(QWidget *container, const QString &name, const Twips &place, const QString &text);
};

// A window timer: while enabled, raises Timer every interval.
class Timer : public QObject {
public:
    Timer(QObject *owner, const QString &name, int intervalMs, bool enabled);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    void setOnTimer(Handler handler) { m_onTimer = std::move(handler); }

private:
    QTimer m_timer;
    Handler m_onTimer;
};

// The console's fonts: Arial (or its metric-compatible stand-in) at the given size.
QFont arialFont(qreal pointSize, bool bold = false, bool italic = false, bool underline = false);

} // namespace quillet::forms
