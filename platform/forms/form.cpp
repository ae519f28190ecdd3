// The form and the registry of loaded forms.
#include "form.h"

#include "trap.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace quillet::forms {

Form::Form(const QString &name) : m_client(new QWidget(this))
{
    setObjectName(name);
    // Closing schedules the form's deletion through deleteLater, so a handler of the form that
    // closes it can still finish, but pointers to it must not be kept.
    setAttribute(Qt::WA_DeleteOnClose);
    m_client->setObjectName(name + QStringLiteral("_client"));
    setCentralWidget(m_client);
    FormRegistry::instance().added(this);
}

Form::~Form()
{
    // Covers a form destroyed without being closed; after a normal close this does nothing.
    notifyUnloaded();
}

void Form::setClientArea(const Twips &twips)
{
    // The size comes first because setGeometry below reuses width() and height(). The window is
    // then raised by the menu's height: for a client top at pixel 100 and a menu 22 high, it
    // starts at 78.
    setClientSize(twips.width, twips.height);
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // A window's geometry excludes its frame; move() would place the frame's corner instead.
    setGeometry(toPixels(twips.left), toPixels(twips.top) - menuHeight, width(), height());
}

void Form::setClientSize(int widthTwips, int heightTwips)
{
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // Fixing the size applies it to the client; the next two calls lift the limits again, or the
    // window could not be resized.
    m_client->setFixedSize(toPixels(widthTwips), toPixels(heightTwips));
    m_client->setMinimumSize(0, 0);
    m_client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(toPixels(widthTwips), toPixels(heightTwips) + menuHeight);
}

Twips Form::clientArea() const
{
    const QPoint topLeft = m_client->mapToGlobal(QPoint(0, 0));
    return {toTwips(topLeft.x()), toTwips(topLeft.y()), toTwips(m_client->width()), toTwips(m_client->height())};
}

void Form::showModeless()
{
    show();
    raise();
    activateWindow();
}

void Form::unload()
{
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // A refused close leaves the form loaded and registered.
    if (event->isAccepted())
        notifyUnloaded();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (m_onKeyPress && !event->text().isEmpty()) {
        const QString text = event->text();
        dispatchEvent([this, text] { m_onKeyPress(text); }, this, "KeyPress");
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Form::notifyUnloaded()
{
    if (m_unloading)
        return;
    // Set before anything else runs, so the destructor or a nested close cannot report the form
    // twice.
    m_unloading = true;
    FormRegistry::instance().removed(this);
    // The registry normally queues its last-form check, so this handler may still show another
    // form and keep the program running.
    if (auto handler = std::move(m_onUnload))
        handler();
}

QMenu *Form::addMenu(const QString &name, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *Form::addMenuItem(QMenu *menu, const QString &name, const QString &caption, std::function<void()> onClick,
                           const QKeySequence &shortcut)
{
    QAction *action = addMenuItem(menu, name, caption, std::move(onClick));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

QAction *Form::addMenuItem(QMenu *menu, const QString &name, const QString &caption, std::function<void()> onClick)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, menu,
                     [action, onClick = std::move(onClick)]() { dispatchEvent(onClick, action, "Click"); });
    return action;
}

FormRegistry &FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::added(Form *form)
{
    m_forms.append(form);
    ++m_count;
}

void FormRegistry::removed(Form *form)
{
    m_forms.removeOne(form);
    --m_count;
    // Several forms unloaded in one handler share a single queued check.
    if (m_count > 0 || m_checkPending)
        return;
    m_checkPending = true;
    // The check keeps the generation it was queued under. If endProgram raises it from 0 to 1
    // meanwhile, the check finds 0 and does nothing, so the last-form handler is not called twice.
    auto check = [this, generation = m_generation]() {
        if (generation != m_generation)
            return; // the program was ended meanwhile, and the handler has run already
        m_checkPending = false;
        if (m_count == 0 && m_onLastFormGone)
            m_onLastFormGone();
    };
    // Without an application object there is no event loop to queue on, so the check runs at once.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), check, Qt::QueuedConnection);
    else
        check();
}

void FormRegistry::endProgram()
{
    // A copy, because each unload removes its form from m_forms during the loop.
    const QList<Form *> forms = m_forms;
    ++m_generation;        // a check queued before now is void
    m_checkPending = true; // one call of the handler below, not a second one queued
    for (Form *form : forms)
        form->unload();
    m_checkPending = false;
    if (m_onLastFormGone)
        m_onLastFormGone();
}

} // namespace quillet::forms
