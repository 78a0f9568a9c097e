// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform.h"

#include "fonts.h"
#include "style.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace mirelo
{

namespace
{
// Counts and sounds beeps, switches Num Lock on through the X server, and sets the style, font and
// German texts of Qt. The Num Lock and look functions need an existing application object.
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
    // The toolkit's own connection to the X server: a second one would cost start-up time.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return NumLockState::NotAvailable;
    }
    // The keyboard mapping decides which modifier bit Num Lock has; 0 means that none carries it.
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    XkbStateRec state{};
    if (mask == 0 || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return NumLockState::NotAvailable;
    }
    if ((state.locked_mods & mask) != 0) {
        return NumLockState::AlreadyOn;
    }
    // Mask and value are the same bit, so other locks such as Caps Lock keep their state.
    if (!XkbLockModifiers(display, XkbUseCoreKbd, mask, mask)) {
        return NumLockState::NotAvailable;
    }
    // Xlib buffers requests: this sends the change and waits until the server has processed it.
    XSync(display, False);
    return NumLockState::SwitchedOn;
}

void ApplyAppLook(QApplication& app)
{
    QApplication::setStyle(new GroupFrameStyle);
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kDefaultFontPixels);
    QApplication::setFont(font);

    // Installing does not transfer ownership: the application, as parent, deletes the translator,
    // which must outlive this function.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace mirelo
