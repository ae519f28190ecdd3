// Handing a document or a web address to the desktop, which opens it in the program associated
// with it. The caller never waits: how the request ended is told later, when the desktop's opener
// has finished.
#pragma once

#include "trap.h"

#include <QString>

#include <functional>
#include <optional>

namespace quillet::shell {

// Numbers of the failures of an open request.
namespace openErrors {
inline constexpr int fileNotFound = 2;
inline constexpr int accessDenied = 5;
// Everything the desktop's opener reports, and an opener that cannot be started.
inline constexpr int openerFailed = 31;
} // namespace openErrors

class Opener {
public:
    // How a request that was handed over ended: no error when it was opened. Called once, on the UI
    // thread, after open() has returned; never when the opener is destroyed first.
    using Finished = std::function<void(const std::optional<Error> &failure)>;

    virtual ~Opener() = default;
    // Hands the target over and returns at once. Throws quillet::Error when the request fails
    // before it is handed over (a missing file, an opener that cannot be started).
    virtual void open(const QString &target, Finished finished) = 0;
};

// The folder that holds the program's executable.
QString programFolder();

// `folder`, the platform's path separator and `name`.
QString documentPath(const QString &folder, const QString &name);

} // namespace quillet::shell
