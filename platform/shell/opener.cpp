// Where the documents are looked for.
#include "opener.h"

#include <QCoreApplication>
#include <QDir>

namespace quillet::shell {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString documentPath(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + u'/' + name);
}

} // namespace quillet::shell
