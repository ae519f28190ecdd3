// The about screen and the four picture screens: their layouts against the tables they were drawn
// from, one window of each, the ways each one closes (and the keys that must not close it), the one
// control that takes the focus, and pictures drawn at natural size whatever the window's size.
//
// With QUILLET_SCREENSHOT_DIR set, screenshots() also writes each screen and the splash to that
// folder as PNG.
#include "HelpScreen.h"
#include "Tamrelconnector.h"
#include "Tamrellayout.h"
#include "form_slot.h"
#include "frmConnector.h"
#include "frmLEDjump.h"
#include "frmSplash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using namespace quillet;
using forms::Twips;

namespace {

forms::Form *makeScreen(const QString &name)
{
    if (name == u"HelpScreen")
        return new HelpScreen;
    if (name == u"frmConnector")
        return new frmConnector;
    if (name == u"frmLEDjump")
        return new frmLEDjump;
    if (name == u"Tamrellayout")
        return new Tamrellayout;
    if (name == u"Tamrelconnector")
        return new Tamrelconnector;
    qFatal("no screen %s", qPrintable(name));
}

using Slot = forms::FormSlot<forms::Form>;

std::unique_ptr<Slot> slotFor(const QString &name)
{
    return std::make_unique<Slot>([name] { return makeScreen(name); });
}

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// The four picture screens, their Close buttons and pictures, typed from the screens' tables.
struct PictureScreen {
    const char *window;
    const char *closeButton;
    const char *picture;
    QSize pictureSize;
};
const PictureScreen pictureScreens[] = {
    {"frmConnector", "Command1", ":/pictures/sorvik_connector.jpg", {664, 386}},
    {"frmLEDjump", "Command1", ":/pictures/sorvik_leds_jumpers.jpg", {634, 429}},
    {"Tamrellayout", "cmdexitTamrellayout", ":/pictures/tamrel_layout.bmp", {729, 487}},
    {"Tamrelconnector", "cmdcloseTamrelconnector", ":/pictures/tamrel_connector.bmp", {768, 619}},
};

// Deletes what close() left for the event loop, so that a closed window is really gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Shows the window and waits until it has the keyboard, as a window the operator just opened.
bool showActive(forms::Form *form)
{
    form->showModeless();
    return QTest::qWaitForWindowActive(form);
}

QImage clientImage(forms::Form *form)
{
    return form->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of `image` inside `region` equals the same part of `expected`.
bool sameRegion(const QImage &image, const QImage &expected, const QRect &region)
{
    return image.copy(region) == expected.copy(region);
}

} // namespace

class ScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The offscreen platform says so on every raise(); it is not what these tests look at.
        static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(u"This plugin does not support"))
                standard(type, context, message);
        });
    }

    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
        flushDeletes();
    }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("clientTwips");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPoint>("placeTwips");
        QTest::newRow("HelpScreen") << str("HelpScreen") << str("About Quillet") << QSize(4995, 6390) << true
                                    << QPoint(3630, 2295);
        QTest::newRow("frmConnector") << str("frmConnector") << str("Connector Information") << QSize(9960, 5760)
                                      << true << QPoint(1320, 2415);
        QTest::newRow("frmLEDjump") << str("frmLEDjump") << str("LEDs and Jumper settings") << QSize(9510, 6720) << true
                                    << QPoint(1440, 2250);
        QTest::newRow("Tamrellayout") << str("Tamrellayout") << str("Form1") << QSize(10905, 7200) << false << QPoint();
        QTest::newRow("Tamrelconnector") << str("Tamrelconnector") << str("Tamrel Connectors") << QSize(11505, 3090)
                                         << false << QPoint();
    }

    // Caption, client area and place, and a normal sizable top-level window of its own.
    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, clientTwips);
        QFETCH(bool, placed);
        QFETCH(QPoint, placeTwips);

        auto slot = slotFor(window);
        forms::Form *form = slot->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->objectName(), window);
        QCOMPARE(form->windowTitle(), caption);
        const Twips area = form->clientArea();
        QCOMPARE(QSize(area.width, area.height), clientTwips);
        if (placed)
            QCOMPARE(QPoint(area.left, area.top), placeTwips);

        // No owner, so it is a window of its own in the task bar, with the whole title bar.
        QVERIFY(form->parentWidget() == nullptr);
        QCOMPARE(form->windowType(), Qt::Window);
        const Qt::WindowFlags flags = form->windowFlags();
        for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            QVERIFY2(flags.testFlag(hint), qPrintable(QString::number(hint, 16)));
        QVERIFY(!form->isModal());
        // Sizable both ways, larger and smaller than its design size.
        QVERIFY(form->minimumSize().width() < form->width() && form->minimumSize().height() < form->height());
        QVERIFY(form->maximumSize().width() > form->width() && form->maximumSize().height() > form->height());
    }

    void controls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("placeTwips"); // left, top, width, height
        QTest::addColumn<QString>("text");
        const struct {
            const char *window, *control;
            int left, top, width, height;
            const char *text;
        } rows[] = {
            {"frmConnector", "Command1", 7200, 4800, 2055, 735, "Close"},
            {"frmLEDjump", "Label1", 240, 6120, 6375, 615, "LED and Jumper Functions"},
            {"frmLEDjump", "Command1", 7080, 6120, 1575, 495, "Close"},
            {"Tamrellayout", "cmdexitTamrellayout", 4665, 6720, 1575, 375, "Close"},
            {"Tamrelconnector", "cmdcloseTamrelconnector", 8160, 2400, 1695, 495, "Close"},
            {"HelpScreen", "Picture1", 630, 240, 3735, 2775, nullptr},
            {"HelpScreen", "AboutHelp", 120, 3120, 4815, 615,
             "The Sorvik and Tamrel interfaces are products developed by Pellward Inc. (PLW)"},
            {"HelpScreen", "Picture2", 1830, 4440, 1335, 1575, nullptr},
            {"HelpScreen", "Label2", 1710, 6120, 1575, 255, "Quillet Version 3.0"},
        };
        for (const auto &row : rows)
            QTest::addRow("%s.%s", row.window, row.control)
                << str(row.window) << str(row.control) << QRect(row.left, row.top, row.width, row.height)
                << (row.text ? str(row.text) : QString());
    }

    // Each control in its place, with its text; resizing the window moves none of them.
    void controls()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, placeTwips);
        QFETCH(QString, text);

        auto slot = slotFor(window);
        forms::Form *form = slot->show();
        auto *widget = form->client()->findChild<QWidget *>(control, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        const Twips expected{placeTwips.x(), placeTwips.y(), placeTwips.width(), placeTwips.height()};
        QCOMPARE(forms::twipsOf(widget), expected);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);

        form->resize(form->width() / 2, form->height() / 2);
        QCoreApplication::processEvents();
        QCOMPARE(forms::twipsOf(widget), expected);
        form->resize(form->width() * 3, form->height() * 3);
        QCoreApplication::processEvents();
        QCOMPARE(forms::twipsOf(widget), expected);
    }

    // Fonts and alignments, and that each text fits its box in the font it really gets.
    void labels()
    {
        frmLEDjump led;
        // MS Sans Serif where the system has it, else Arial, whose widths are close to it.
        const QStringList families{str("MS Sans Serif"), str("Microsoft Sans Serif"), str("Arial")};
        QVERIFY2(families.contains(led.Label1->font().family()), qPrintable(led.Label1->font().family()));
        QCOMPARE(led.Label1->font().pointSizeF(), 24.0);
        QVERIFY(led.Label1->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!led.Label1->autoFillBackground());
        QVERIFY(led.Label1->fontMetrics().horizontalAdvance(led.Label1->text()) <= led.Label1->width());
        QVERIFY(led.Label1->fontMetrics().height() <= led.Label1->height());
        // Over the lower edge of the picture, which shows through it.
        QVERIFY(led.Label1->geometry().intersects(led.FormPicture->geometry()));
        QVERIFY(led.Label1->geometry().bottom() > led.FormPicture->geometry().bottom());

        HelpScreen about;
        QCOMPARE(about.font().family(), str("Arial"));
        QCOMPARE(about.font().pointSizeF(), 8.25);
        for (forms::Label *label : {about.AboutHelp, about.Label2}) {
            QCOMPARE(label->font().family(), str("Arial"));
            QCOMPARE(label->font().pointSizeF(), 8.25);
            const QRect needed = label->fontMetrics().boundingRect(
                label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap, label->text());
            QVERIFY2(label->contentsRect().contains(needed), qPrintable(label->objectName()));
        }
        QVERIFY(about.AboutHelp->wordWrap());
        QVERIFY(about.AboutHelp->alignment() & Qt::AlignLeft);
        QVERIFY(about.Label2->alignment() & Qt::AlignHCenter);
        QCOMPARE(about.Picture1->border(), forms::PictureBox::Border::Sunken);
        QCOMPARE(about.Picture2->border(), forms::PictureBox::Border::Sunken);
    }

    // The splash's fixed-width labels are right- or left-aligned in a box of their own: a text wider
    // than its box loses its start (right-aligned) or its end. Each must fit in the font it gets.
    void splashTextsFit()
    {
        frmSplash splash{SplashOptions{}};
        QCOMPARE(splash.lblCopyright->font().family(), str("Arial"));
        QCOMPARE(splash.lblCopyright->font().pointSizeF(), 8.25);
        QCOMPARE(forms::twipsOf(splash.lblCopyright), (Twips{5280, 3060, 1695, 255}));
        QVERIFY(splash.lblCopyright->alignment() & Qt::AlignRight);
        QVERIFY(splash.lblCopyright->text().contains(u'\u00A9'));
        for (forms::Label *label : {splash.lblCopyright, splash.lblCompany, splash.lblWarning}) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(), qPrintable(QStringLiteral("%1: %2 > %3 pixels")
                                                                             .arg(label->objectName())
                                                                             .arg(needed)
                                                                             .arg(label->contentsRect().width())));
        }
    }

    void oneWindowOfEachKind_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"HelpScreen", "frmConnector", "frmLEDjump", "Tamrellayout", "Tamrelconnector"})
            QTest::newRow(name) << str(name);
    }

    // A second Show brings the same window; a window closed by its title bar comes back fresh.
    void oneWindowOfEachKind()
    {
        QFETCH(QString, window);
        auto slot = slotFor(window);
        QPointer<forms::Form> first = slot->show();
        QCOMPARE(slot->show(), first.data());
        QCOMPARE(slot->loads(), 1);
        int copies = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            copies += w->objectName() == window && w->isVisible();
        QCOMPARE(copies, 1);

        QVERIFY(first->close()); // the title bar's close box or Alt+F4
        QVERIFY(!slot->isLoaded());
        flushDeletes();
        QVERIFY(first.isNull());
        QPointer<forms::Form> second = slot->show();
        QCOMPARE(slot->loads(), 2);
        QVERIFY(second->isVisible());
    }

    void closeButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        for (const PictureScreen &screen : pictureScreens)
            QTest::newRow(screen.window) << str(screen.window) << str(screen.closeButton);
    }

    // The Close button unloads its window; the next Show loads a fresh one.
    void closeButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        auto slot = slotFor(window);
        QPointer<forms::Form> form = slot->show();
        auto *close = form->findChild<forms::CommandButton *>(button);
        QVERIFY(close);
        QCOMPARE(close->text(), str("Close"));
        QVERIFY(!close->isDefault());
        close->click();
        QVERIFY(!slot->isLoaded());
        flushDeletes();
        QVERIFY(form.isNull());

        QPointer<forms::Form> again = slot->show();
        QCOMPARE(slot->loads(), 2);
        QVERIFY(again && again->isVisible());
        QVERIFY(again->findChild<forms::CommandButton *>(button));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        for (const PictureScreen &screen : pictureScreens) {
            const QString w = str(screen.window);
            QTest::addRow("%s Return", screen.window) << w << int(Qt::Key_Return) << true;
            QTest::addRow("%s Enter", screen.window) << w << int(Qt::Key_Enter) << true;
            QTest::addRow("%s Space", screen.window) << w << int(Qt::Key_Space) << true;
            QTest::addRow("%s Esc", screen.window) << w << int(Qt::Key_Escape) << false;
            QTest::addRow("%s C", screen.window) << w << int(Qt::Key_C) << false;
        }
        for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_A, Qt::Key_F4})
            QTest::addRow("HelpScreen %s", qPrintable(QKeySequence(key).toString()))
                << str("HelpScreen") << key << false;
    }

    // Keys go where the operator's keys go: to the control with the focus, else to the window.
    void keys()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(bool, closes);
        auto slot = slotFor(window);
        forms::Form *form = slot->show();
        QVERIFY(showActive(form));
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QTest::keyClick(target, Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(!slot->isLoaded(), closes);
    }

    // Alt+F opens the File menu; C then picks its Close, which unloads the window.
    void ledMenuClosesWithAccessKeys()
    {
        forms::FormSlot<frmLEDjump> slot([] { return new frmLEDjump; });
        frmLEDjump *form = slot.show();
        QVERIFY(showActive(form));
        QCOMPARE(form->menuBar()->actions().size(), 1);
        QCOMPARE(form->mnuFile->title(), str("&File"));
        QCOMPARE(form->mnuFile->actions().size(), 1);
        QCOMPARE(form->mnuClose->text(), str("&Close"));

        QTest::keyClick(form, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), form->mnuFile);
        QVERIFY(slot.isLoaded()); // opening the menu closes nothing
        QTest::keyClick(form->mnuFile, Qt::Key_C);
        QTRY_VERIFY(!slot.isLoaded());
        flushDeletes();
        QVERIFY(slot.show());
        QCOMPARE(slot.loads(), 2);
    }

    void onlyCloseTakesFocus_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focusable"); // empty: none
        QTest::newRow("HelpScreen") << str("HelpScreen") << QString();
        for (const PictureScreen &screen : pictureScreens)
            QTest::newRow(screen.window) << str(screen.window) << str(screen.closeButton);
    }

    // The about screen has no button and no menu; a picture screen has one control that takes the
    // focus, its Close button, and it has the focus when the screen opens.
    void onlyCloseTakesFocus()
    {
        QFETCH(QString, window);
        QFETCH(QString, focusable);
        auto slot = slotFor(window);
        forms::Form *form = slot->show();
        QVERIFY(showActive(form));
        QStringList takers;
        for (QWidget *w : form->findChildren<QWidget *>())
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(form))
                takers << w->objectName();
        QCOMPARE(takers, focusable.isEmpty() ? QStringList() : QStringList{focusable});
        if (focusable.isEmpty()) {
            QVERIFY(form->findChildren<QAbstractButton *>().isEmpty());
            QVERIFY(form->menuWidget() == nullptr);
        } else {
            QCOMPARE(QApplication::focusWidget()->objectName(), focusable);
        }
    }

    void pictureAtNaturalSize_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("pictureSize");
        for (const PictureScreen &screen : pictureScreens)
            QTest::newRow(screen.window) << str(screen.window) << str(screen.picture) << screen.pictureSize;
    }

    // The picture starts at the client area's top-left corner at its own size, cut off by the client
    // area; a smaller or larger window shows the same pixels, never a rescaled picture.
    void pictureAtNaturalSize()
    {
        QFETCH(QString, window);
        QFETCH(QString, picture);
        QFETCH(QSize, pictureSize);
        const QImage source = QImage(picture).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(source.size(), pictureSize);

        auto slot = slotFor(window);
        forms::Form *form = slot->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QSize design = form->client()->size();
        // Top-left, clear of every control of the four screens.
        const QRect corner(0, 0, 300, 150);

        QImage shown = clientImage(form);
        QCOMPARE(shown.size(), design);
        QVERIFY(sameRegion(shown, source, corner));
        // The client area's last column still shows the picture: each is at least as wide as its window.
        const QPoint inside(std::min(design.width(), pictureSize.width()) - 1, 0);
        QCOMPARE(shown.pixel(inside), source.pixel(inside));

        form->resize(form->size() / 2);
        QCoreApplication::processEvents();
        shown = clientImage(form);
        QVERIFY(shown.width() < design.width());
        QVERIFY(sameRegion(shown, source, QRect(QPoint(0, 0), shown.size()).intersected(corner)));

        const int menu = form->height() - form->client()->height();
        form->resize(pictureSize.width() + 40, pictureSize.height() + 40 + menu);
        QCoreApplication::processEvents();
        shown = clientImage(form);
        QVERIFY(shown.width() > pictureSize.width() && shown.height() > pictureSize.height());
        // All of the picture now shows at its own size (controls aside): below the design height
        // this reveals what the first size cut off, as the Tamrel connector's pin tables.
        const QRect below(0, design.height(), 300, pictureSize.height() - design.height());
        if (!below.isEmpty())
            QVERIFY(sameRegion(shown, source, below));
        QVERIFY(sameRegion(shown, source, corner));
        // Beyond the picture, the window's background, not more picture.
        const QColor background = form->client()->palette().color(QPalette::Window);
        QCOMPARE(shown.pixelColor(pictureSize.width() + 5, pictureSize.height() + 5), background);
        QCOMPARE(shown.pixelColor(pictureSize.width() + 5, 5), background);
    }

    void ledBackgroundIsWhite()
    {
        frmLEDjump led;
        QCOMPARE(led.client()->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(led.client()->autoFillBackground());
        frmConnector connector;
        QCOMPARE(connector.client()->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
    }

    // The about screen's pictures start inside each box's sunken border and are cut off at the box.
    void aboutPictures()
    {
        HelpScreen about;
        about.showModeless();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const struct {
            forms::PictureBox *box;
            const char *picture;
            QSize size;
        } rows[] = {{about.Picture1, ":/pictures/sorvik_photo.jpg", {250, 185}},
                    {about.Picture2, ":/pictures/pellward_logo.gif", {85, 101}}};
        for (const auto &row : rows) {
            const QImage source = QImage(str(row.picture)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(source.size(), row.size);
            QCOMPARE(row.box->picture().size(), row.size);
            const QImage shown = row.box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect inside = row.box->contentsRect();
            const QRect visible = QRect(QPoint(0, 0), row.size).intersected(QRect(QPoint(0, 0), inside.size()));
            QVERIFY(visible.width() > 40 && visible.height() > 40);
            QVERIFY2(shown.copy(visible.translated(inside.topLeft())) == source.copy(visible), row.picture);
        }
    }

    // The screens do not belong to the main window: closing it leaves them open and working, and
    // the program ends only when the last of them closes.
    void screensOutliveTheMainWindow()
    {
        auto &registry = forms::FormRegistry::instance();
        QCOMPARE(registry.loadedCount(), 0);
        int ended = 0;
        registry.setOnLastFormGone([&ended] { ++ended; });
        auto *mainWindow = new forms::Form(str("frmQuillet"));
        mainWindow->showModeless();
        auto connector = slotFor(str("frmConnector"));
        auto about = slotFor(str("HelpScreen"));
        forms::Form *shown = connector->show();
        about->show();

        mainWindow->close();
        flushDeletes();
        QCOMPARE(ended, 0);
        QVERIFY(shown->isVisible());
        QCOMPARE(connector->show(), shown);
        shown->findChild<forms::CommandButton *>(str("Command1"))->click();
        flushDeletes();
        QCOMPARE(ended, 0); // the about screen is still open
        about->form()->close();
        flushDeletes();
        QCOMPARE(ended, 1);
        registry.setOnLastFormGone({});
    }

    // Writes each screen at its design size (and the Tamrel connector screen made taller) when
    // QUILLET_SCREENSHOT_DIR names a folder; otherwise does nothing.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("QUILLET_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("QUILLET_SCREENSHOT_DIR is not set");
        QDir().mkpath(folder);
        for (const char *name : {"HelpScreen", "frmConnector", "frmLEDjump", "Tamrellayout", "Tamrelconnector"}) {
            auto slot = slotFor(str(name));
            forms::Form *form = slot->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QVERIFY(form->grab().save(folder + QLatin1Char('/') + str(name) + QStringLiteral(".png")));
            if (str(name) == u"Tamrelconnector") {
                form->resize(form->width(), 640);
                QCoreApplication::processEvents();
                QVERIFY(form->grab().save(folder + QStringLiteral("/Tamrelconnector-taller.png")));
            }
        }
        forms::FormSlot<frmSplash> splash([] { return new frmSplash(SplashOptions{}); });
        QVERIFY(QTest::qWaitForWindowExposed(splash.show()));
        QVERIFY(splash.form()->grab().save(folder + QStringLiteral("/frmSplash.png")));
    }
};

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
