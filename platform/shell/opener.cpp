// The desktop opener. Files are checked here first because xdg-open's own exit codes cannot tell
// a missing file from a missing viewer on every desktop, and it is never waited for: in a session
// without a desktop it runs the viewer in the foreground until the viewer closes.
#include "opener.h"

#include "trap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace quillet::shell {

namespace {

const QString openerProgram = QStringLiteral("xdg-open");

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

} // namespace

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

DesktopOpener::DesktopOpener(ProgramStarter starter) : m_starter(std::move(starter)) {}

void DesktopOpener::open(const QString &target)
{
    if (!isWebAddress(target))
        checkFile(target);
    if (!m_starter || !m_starter(openerProgram, QStringList{target}))
        throw Error(openErrors::noAssociation, QStringLiteral("No application is associated with the file (") +
                                                   openerProgram + QStringLiteral(" could not be started)"));
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString documentPath(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + u'/' + name);
}

} // namespace quillet::shell
