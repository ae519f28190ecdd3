// A form: a top-level window with a client area placed and sized in twips, a caption, an optional
// menu bar, key preview, and unload. Every loaded form is known to the registry, which says when the
// last one is gone (the program then ends).
#pragma once

#include "twips.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class QMenu;
class QAction;
class QKeySequence;

namespace quillet::forms {

class Form : public QMainWindow {
public:
    explicit Form(const QString &name);
    ~Form() override;

    // The form's Load: runs once per load, before the form first shows.
    virtual void load() {}

    // The client area: every control of the form is a child of it.
    QWidget *client() const { return m_client; }

    // The client area's place on the screen and its size.
    void setClientArea(const Twips &twips);
    // The size only; the system chooses the place.
    void setClientSize(int widthTwips, int heightTwips);
    Twips clientArea() const;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // Shows the form modeless and brings it to the front.
    void showModeless();

    // Unloads the form: closes and destroys it; no handler of the form runs.
    void unload();
    bool isUnloading() const { return m_unloading; }

    // Called once when the form is unloaded, by unload() or by the title bar's close box.
    void setOnUnload(std::function<void()> handler) { m_onUnload = std::move(handler); }

    // Key preview: the handler receives every key press that produces a character.
    void setOnKeyPress(std::function<void(const QString &text)> handler) { m_onKeyPress = std::move(handler); }

    // Menus with access keys ("&File") and shortcuts.
    QMenu *addMenu(const QString &name, const QString &caption);
    static QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                std::function<void()> onClick, const QKeySequence &shortcut);
    static QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                std::function<void()> onClick);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void notifyUnloaded();

    QWidget *m_client;
    std::function<void()> m_onUnload;
    std::function<void(const QString &)> m_onKeyPress;
    bool m_unloading = false;
};

// Knows every loaded form; calls back when the last one is unloaded (checked after the handler that
// unloaded it has ended, so a handler may close one form and show another).
class FormRegistry {
public:
    static FormRegistry &instance();

    int loadedCount() const { return m_count; }
    void setOnLastFormGone(std::function<void()> handler) { m_onLastFormGone = std::move(handler); }

    // Ends the program at once: unloads every form, then calls the last-form handler.
    void endProgram();

private:
    friend class Form;
    void added(Form *form);
    void removed(Form *form);

    QList<Form *> m_forms;
    int m_count = 0;
    bool m_checkPending = false;
    quint64 m_generation = 0;
    std::function<void()> m_onLastFormGone;
};

} // namespace quillet::forms
