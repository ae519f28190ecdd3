// The error model of the console: an error is a number and a description. Platform pieces throw
// quillet::Error; a handler guards each of its steps and turns a failure into an error line.
#pragma once

#include <QString>

#include <exception>
#include <functional>

class QObject;

namespace quillet {

struct Error : std::exception {
    Error(int number, QString description) : number(number), description(std::move(description)) {}
    const char *what() const noexcept override { return "quillet::Error"; }

    int number;
    QString description;
};

// Numbers of the errors raised by the platform layer itself.
namespace errors {
inline constexpr int overflow = 6;
inline constexpr int outOfMemory = 7;
inline constexpr int subscriptOutOfRange = 9;
inline constexpr int invalidPropertyValue = 380;
inline constexpr int unexpected = 440;
} // namespace errors

// Removes blanks (spaces only) from both ends, as the error line and the reply code need.
QString trimSpaces(const QString &text);

// prefix + trimmed description + " - " + number; a negative number prints its minus sign.
QString errorLine(const QString &prefix, const Error &error);

// Runs one guarded step. A failing step (quillet::Error, or any standard exception, mapped to an
// Error) is passed to onError and the call returns false; the caller goes on with its next step.
bool guarded(const std::function<void()> &step, const std::function<void(const Error &)> &onError);

// A handler's trap: the error-line prefix and what to do with the line. Each call runs one step.
class Trap {
public:
    using Sink = std::function<void(const QString &line)>;
    Trap(QString prefix, Sink sink) : m_prefix(std::move(prefix)), m_sink(std::move(sink)) {}

    // Runs the step; on failure hands the error line to the sink and returns false.
    bool operator()(const std::function<void()> &step) const;

    const QString &prefix() const { return m_prefix; }

private:
    QString m_prefix;
    Sink m_sink;
};

// A trap that drops every failure without a trace.
bool dropFailure(const std::function<void()> &step);

// The one guard between the event loop and a handler: every control hands its events to the console
// through it. A failure that the handler does not trap itself must not unwind through the event loop
// and end the program: it is reported on the program's standard error, naming the control and the
// event, and dropped. An empty handler does nothing.
void dispatchEvent(const std::function<void()> &handler, const QObject *source, const char *event);

} // namespace quillet
