// The desktop opener. Files are checked here first because xdg-open's own exit codes cannot tell
// a missing file from a missing viewer on every desktop (GNOME's gio gives 4 for both); its exit
// code then names the cause of a failure that only it can see.
#include "desktop_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstring>

namespace quillet::shell {

namespace {

bool isWebAddress(const QString &target)
{
    if (!target.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) &&
        !target.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return false;
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

void checkFile(const QString &path)
{
    // A relative path would depend on the working folder, and one starting with "-" would be
    // taken for an option by the opener: only absolute paths are handed on.
    const QFileInfo info(path);
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !info.isFile())
        throw Error(openErrors::fileNotFound, QStringLiteral("File not found: ") + path);
    if (!info.isReadable())
        throw Error(openErrors::accessDenied, QStringLiteral("Access denied: ") + path);
}

// What xdg-open's end says of the request.
std::optional<Error> outcome(const QString &opener, const QString &target, const ChildEnd &end)
{
    auto failure = [](const QString &description) { return Error(openErrors::openerFailed, description); };
    if (end.signalled)
        return failure(QStringLiteral("%1 ended abnormally (signal %2)").arg(opener, QString::number(end.code)));
    switch (end.code) {
    case 0:
        return std::nullopt;
    case 1:
        return failure(QStringLiteral("Bad arguments to ") + opener);
    case 2:
        return failure(QStringLiteral("File not found: ") + target);
    case 3:
        return failure(QStringLiteral("No application is associated with the file: ") + target);
    case 4:
        return failure(QStringLiteral("The application failed to open the file: ") + target);
    case 5:
        return failure(QStringLiteral("Access denied: ") + target);
    default:
        return failure(QStringLiteral("%1 failed (exit code %2)").arg(opener, QString::number(end.code)));
    }
}

} // namespace

DesktopOpener::DesktopOpener(QString program) : m_program(std::move(program)) {}

void DesktopOpener::open(const QString &target, Finished finished)
{
    if (!isWebAddress(target))
        checkFile(target);
    const QString opener = QFileInfo(m_program).fileName();
    const int error = m_children.start(m_program, QStringList{target},
                                       [opener, target, finished = std::move(finished)](const ChildEnd &end) {
                                           if (finished)
                                               finished(outcome(opener, target, end));
                                       });
    if (error != 0)
        throw Error(openErrors::openerFailed, QStringLiteral("No application is associated with the file "
                                                             "(%1 could not be started: %2)")
                                                  .arg(opener, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace quillet::shell
