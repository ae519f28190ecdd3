// quillet3: the bench console's executable.
#include "quillet_app.h"
#include "resource_paths.h"

#include <quillet/build_info.h>

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillet3"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(quillet::build::versionMajor)
                                            .arg(quillet::build::versionMinor)
                                            .arg(quillet::build::versionPatch));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(quillet::resources::programIcon)));
    // The program ends when its last window is gone, as the registry of forms tells.
    QApplication::setQuitOnLastWindowClosed(false);
    quillet::forms::FormRegistry::instance().setOnLastFormGone([] { QApplication::quit(); });

    quillet::QuilletApp program(quillet::systemServices(QApplication::applicationDirPath()));
    program.start();
    return QApplication::exec();
}
