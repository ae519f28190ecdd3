// The splash window.
#include "frmSplash.h"

#include "resource_paths.h"

#include <quillet/build_info.h>

#include <QIcon>

namespace quillet {

using forms::Label;

namespace {
// Shows a start window that leaves by one path, whichever way it is dismissed. The constructor
// lays out the controls and wires the frame's click, the key press and the timer to closeSplash;
// load() then fills in the build's texts and starts the timer. closeSplash stops the timer,
// unloads the form and, if asked to, calls the callback from the options.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

frmSplash::frmSplash(SplashOptions options) : forms::Form(QStringLiteral("frmSplash")), m_options(std::move(options))
{
    setCaption(QString());
    // A fixed dialog frame with no title bar, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    const QIcon icon(QString::fromLatin1(resources::programIcon));
    setWindowIcon(icon);
    setFont(forms::arialFont(8.25));
    setClientArea({2355, 3165, 7635, 4110});
    client()->setAutoFillBackground(true);

    Frame1 = new forms::Frame(client(), s("Frame1"), {120, 0, 7425, 4050}, QString());
    Frame1->setFont(forms::arialFont(8.25));
    Frame1->setOnClick([this] { closeSplash(m_options.handOverOnKeyOrClick); });

    imgLogo = new forms::Image(Frame1, s("imgLogo"), {360, 795, 1815, 2385});
    imgLogo->setPicture(icon.pixmap(QSize(32, 32)));

    auto label = [this](const char *name, const forms::Twips &place, const QFont &font, Qt::Alignment alignment,
                        const QString &text, bool autoSize) {
        auto *l = new Label(Frame1, s(name), place, text, alignment);
        l->setFont(font);
        l->setAutoSize(autoSize);
        return l;
    };
    lblCompanyProduct = label("lblCompanyProduct", {2355, 705, 4395, 240}, forms::arialFont(9.75, false, true),
                              Qt::AlignLeft, s("The Sorvik and Tamrel companion software:"), true);
    lblProductName = label("lblProductName", {2760, 1200, 2535, 885}, forms::arialFont(32.25, true), Qt::AlignLeft,
                           s("Product"), true);
    lblPlatform = label("lblPlatform", {3345, 2340, 3510, 360}, forms::arialFont(15.75, true), Qt::AlignRight,
                        s("Windows 2000/XP/2003"), true);
    lblVersion =
        label("lblVersion", {5970, 2700, 885, 285}, forms::arialFont(12, true), Qt::AlignRight, s("Version"), true);
    // The copyright line's box is 113 pixels wide: "Copyright (c) Pellward Inc." takes 124 in this
    // font and would lose its start, so the line is the sign and the holder.
    lblCopyright = label("lblCopyright", {5280, 3060, 1695, 255}, forms::arialFont(8.25), Qt::AlignRight,
                         s("\u00A9 Pellward Inc."), false);
    lblCompany = label("lblCompany", {4560, 3270, 2415, 255}, forms::arialFont(8.25), Qt::AlignRight,
                       s("Pellward Inc. (PLW)"), false);
    lblWarning = label("lblWarning", {150, 3660, 6855, 195}, forms::arialFont(8.25, false, true), Qt::AlignLeft,
                       s("Warning: this program is protected by copyright law and international treaties."), false);

    Timer1 = new forms::Timer(this, s("Timer1"), 750, false);
    Timer1->setOnTimer([this] { closeSplash(true); });
    setOnKeyPress([this](const QString &) { closeSplash(m_options.handOverOnKeyOrClick); });
}

QString frmSplash::versionText()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(build::versionMajor)
        .arg(build::versionMinor)
        .arg(build::versionPatch);
}

void frmSplash::load()
{
    lblVersion->setCaption(versionText());
    lblProductName->setCaption(QString::fromUtf8(build::title));
    Timer1->setEnabled(true); // the 750 ms count starts with the load
}

void frmSplash::closeSplash(bool showMainWindow)
{
    // Once unloading has begun, a further key, click or tick ends here, so the main window is not
    // asked for twice.
    if (isUnloading())
        return;
    Timer1->setEnabled(false);
    unload();
    // m_options is read after unload(), so the form object must still exist when that call
    // returns. An empty callback is skipped, and the splash then just closes.
    if (showMainWindow && m_options.showMainWindow)
        m_options.showMainWindow();
}

} // namespace quillet
