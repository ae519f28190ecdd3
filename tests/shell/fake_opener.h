// Stand-ins for the desktop's opener, for the opener's own tests and the console's: an opener that
// records what it is asked to open, can be told to fail at once and ends its requests when the test
// says so; and a program that plays xdg-open, a shell script in a folder of its own that records its
// arguments and ends as the test wants.
#pragma once

#include "opener.h"
#include "trap.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace quillet::shell::testing {

class FakeOpener : public Opener {
public:
    void open(const QString &target, Finished finished) override
    {
        m_targets.append(target);
        if (m_failure)
            throw *m_failure;
        m_pending.push_back(std::move(finished));
    }
    void failWith(Error error) { m_failure = std::move(error); }
    const QStringList &targets() const { return m_targets; }

    // Ends the `index`-th request that was handed over, as the desktop's opener reports its end:
    // through the event guard, after the request's Click.
    void finish(std::size_t index, const std::optional<Error> &failure = std::nullopt)
    {
        const Finished finished = m_pending.at(index);
        if (finished)
            dispatchEvent([&] { finished(failure); }, nullptr, "Finished");
    }
    std::size_t handedOver() const { return m_pending.size(); }

private:
    QStringList m_targets;
    std::optional<Error> m_failure;
    std::vector<Finished> m_pending;
};

// A stand-in for xdg-open (or for a viewer), named `name` in a folder of its own: it writes the number of its
// arguments and then each on a line of its own to `arguments`, its process id to `pid`, then runs
// `body` (by default nothing, so it ends with 0).
class FakeOpenerProgram {
public:
    explicit FakeOpenerProgram(const QString &body = QString(), const QString &name = QStringLiteral("xdg-open"))
        : m_name(name)
    {
        QFile script(path());
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path()));
        const QString dir = m_dir.path();
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > '%1/arguments'\n"
                                    "echo $$ > '%1/pid.tmp' && mv '%1/pid.tmp' '%1/pid'\n")
                         .arg(dir)
                         .toUtf8());
        script.write(body.toUtf8() + '\n');
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A program that ends with `code`.
    static std::unique_ptr<FakeOpenerProgram> exiting(int code)
    {
        return std::make_unique<FakeOpenerProgram>(QStringLiteral("exit %1").arg(code));
    }

    QString path() const { return m_dir.filePath(m_name); }
    QString folder() const { return m_dir.path(); }
    bool started() const { return QFile::exists(m_dir.filePath(QStringLiteral("arguments"))); }
    // The arguments it was started with; empty before it has written them.
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("arguments")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeLast(); // after the last line break
        if (lines.isEmpty() || lines.takeFirst().toInt() != lines.size())
            return {QStringLiteral("<garbled>")};
        return lines;
    }
    // Its process id once it has written it, else 0.
    qint64 pid() const
    {
        QFile file(m_dir.filePath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
};

} // namespace quillet::shell::testing
