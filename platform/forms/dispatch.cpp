// Untrapped failures of event handlers.
#include "dispatch.h"

#include "trap.h"

#include <QDebug>

namespace quillet::forms {

void dispatch(const std::function<void()> &handler, const QObject *source, const char *event)
{
    // Controls dispatch without checking whether a handler was set; an empty one ends here.
    if (!handler)
        return;
    const bool ok = guarded(handler, [source, event](const Error &error) {
        qWarning().noquote() << QStringLiteral("Untrapped error in %1 %2: %3 - %4")
                                    .arg(source ? source->objectName() : QString(), QString::fromLatin1(event),
                                         trimSpaces(error.description))
                                    .arg(error.number);
    });
    // The result is dropped because the callback has already reported the failure, and the event
    // loop has no caller to tell.
    Q_UNUSED(ok);
}

} // namespace quillet::forms
