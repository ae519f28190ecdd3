// Runs an event handler from the event loop. A failure that the handler does not trap itself must
// not unwind through the window toolkit: it is reported on the program's standard error and dropped.
#pragma once

#include <QObject>

#include <functional>

namespace quillet::forms {

void dispatch(const std::function<void()> &handler, const QObject *source, const char *event);

} // namespace quillet::forms
