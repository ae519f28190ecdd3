// Handing a document or a web address to the desktop, which opens it in the program associated
// with it; the console does not wait for that program.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quillet::shell {

// Numbers of the failures of an open request.
namespace openErrors {
inline constexpr int fileNotFound = 2;
inline constexpr int accessDenied = 5;
inline constexpr int noAssociation = 31;
} // namespace openErrors

class Opener {
public:
    virtual ~Opener() = default;
    // Throws quillet::Error when the request fails.
    virtual void open(const QString &target) = 0;
};

// Starts `program` with `arguments`, without a shell and without waiting for it; false when it
// could not be started.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

// The real starter: a detached process, reaped by the system rather than by us.
bool startDetached(const QString &program, const QStringList &arguments);

// Opens an absolute file path, or an http:// or https:// address, through xdg-open.
class DesktopOpener : public Opener {
public:
    explicit DesktopOpener(ProgramStarter starter = startDetached);
    void open(const QString &target) override;

private:
    ProgramStarter m_starter;
};

// The folder that holds the program's executable.
QString programFolder();

// `folder`, the platform's path separator and `name`.
QString documentPath(const QString &folder, const QString &name);

} // namespace quillet::shell
