#include "platform.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>

namespace mirelo
{

namespace
{
int beepCount = 0;
} // namespace

void Beep()
{
    ++beepCount;
    QApplication::beep();
}

int BeepCount()
{
    return beepCount;
}

NumLockState EnsureNumLockOn()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return NumLockState::NotAvailable;
    }
    // A connection of our own keeps this independent of the toolkit's internals.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        return NumLockState::NotAvailable;
    }
    const unsigned int mask = XkbKeysymToModifiers(display.get(), XK_Num_Lock);
    XkbStateRec state{};
    if (mask == 0 || XkbGetState(display.get(), XkbUseCoreKbd, &state) != Success) {
        return NumLockState::NotAvailable;
    }
    if ((state.locked_mods & mask) != 0) {
        return NumLockState::AlreadyOn;
    }
    if (!XkbLockModifiers(display.get(), XkbUseCoreKbd, mask, mask)) {
        return NumLockState::NotAvailable;
    }
    XSync(display.get(), False);
    return NumLockState::SwitchedOn;
}

void ApplyAppLook(QApplication& app)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kDefaultFontPixels);
    QApplication::setFont(font);

    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace mirelo
