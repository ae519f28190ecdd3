// The guarded step and the error line.
#include "trap.h"

#include <QDebug>
#include <QObject>

#include <new>

namespace quillet {

QString trimSpaces(const QString &text)
{
    // The kept text is the half-open range from begin to end: for "  ab " begin stops at 2 and end
    // at 4, so mid(2, 2) gives "ab". With blanks alone begin meets end and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString errorLine(const QString &prefix, const Error &error)
{
    return prefix + trimSpaces(error.description) + QStringLiteral(" - ") + QString::number(error.number);
}

// Error and std::bad_alloc both derive from std::exception, so their handlers must come before its
// own, or their numbers would be lost to errors::unexpected. onError runs outside the try block:
// whatever it throws reaches the caller.
bool guarded(const std::function<void()> &step, const std::function<void(const Error &)> &onError)
{
    try {
        step();
        return true;
    } catch (const Error &error) {
        onError(error);
    } catch (const std::bad_alloc &) {
        onError(Error(errors::outOfMemory, QStringLiteral("Out of memory")));
    } catch (const std::exception &other) {
        onError(Error(errors::unexpected, QString::fromLocal8Bit(other.what())));
    } catch (...) {
        onError(Error(errors::unexpected, QStringLiteral("Unexpected error")));
    }
    return false;
}

bool Trap::operator()(const std::function<void()> &step) const
{
    return guarded(step, [this](const Error &error) { m_sink(errorLine(m_prefix, error)); });
}

bool dropFailure(const std::function<void()> &step)
{
    return guarded(step, [](const Error &) {});
}

void dispatchEvent(const std::function<void()> &handler, const QObject *source, const char *event)
{
    // Calling an empty std::function throws std::bad_function_call, which guarded would turn into
    // a reported error.
    if (!handler)
        return;
    // The source may be gone once the handler has run (an exit unloads the window): its name is taken first.
    const QString name = source ? source->objectName() : QString();
    // guarded calls the lambda before it returns, so name, captured by reference, is still alive.
    guarded(handler, [&name, event](const Error &error) {
        qWarning().noquote() << QStringLiteral("Untrapped error in %1 %2: %3 - %4")
                                    .arg(name, QString::fromLatin1(event), trimSpaces(error.description))
                                    .arg(error.number);
    });
}

} // namespace quillet
