// One instance of a form class: Show loads it when it is not loaded (which runs its Load) and then
// shows it modeless; Show of a loaded form brings it to the front. Unloading empties the slot, and
// the next Show loads a fresh form.
#pragma once

#include "form.h"

#include <QPointer>

#include <functional>

namespace quillet::forms {

template <class F> class FormSlot {
public:
    using Factory = std::function<F *()>;
    explicit FormSlot(Factory factory) : m_factory(std::move(factory)) {}
    ~FormSlot()
    {
        if (m_form) {
            m_form->setOnUnload({});
            delete m_form.data();
        }
    }
    FormSlot(const FormSlot &) = delete;
    FormSlot &operator=(const FormSlot &) = delete;

    bool isLoaded() const { return m_form && !m_form->isUnloading(); }
    F *form() const { return isLoaded() ? m_form.data() : nullptr; }

    // Loads the form if needed (its Load runs before it shows), then shows it.
    F *show()
    {
        F *form = load();
        form->showModeless();
        return form;
    }

    // Loads the form without showing it.
    F *load()
    {
        if (isLoaded())
            return m_form.data();
        F *form = m_factory();
        m_form = form;
        ++m_loads;
        form->setOnUnload([this, form]() {
            if (m_form == form)
                m_form = nullptr;
        });
        form->load();
        return form;
    }

    void unload()
    {
        if (isLoaded())
            m_form->unload();
    }

    // How many times a form was loaded in this slot.
    int loads() const { return m_loads; }

private:
    Factory m_factory;
    QPointer<F> m_form;
    int m_loads = 0;
};

} // namespace quillet::forms
