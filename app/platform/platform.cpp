// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platform/platform.h"

#include "gui/fonts.h"
#include "gui/groupframestyle.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <mutex>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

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
    // The toolkit's own connection to the X server: a second one would cost start-up time.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return NumLockState::NotAvailable;
    }
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    XkbStateRec state{};
    if (mask == 0 || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return NumLockState::NotAvailable;
    }
    if ((state.locked_mods & mask) != 0) {
        return NumLockState::AlreadyOn;
    }
    if (!XkbLockModifiers(display, XkbUseCoreKbd, mask, mask)) {
        return NumLockState::NotAvailable;
    }
    XSync(display, False);
    return NumLockState::SwitchedOn;
}

namespace
{

// The toolkit's own German texts (file dialog, message box buttons, key names), read from its
// catalogue when the first of them is asked for: the main window's first frame needs none, so
// the program starts without reading the catalogue.
class ToolkitTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override
    {
        // The toolkit's texts belong to its classes, whose names all start with Q; the
        // program's forms ask for their own class names.
        if (context == nullptr || context[0] != 'Q') {
            return {};
        }
        // Installing a translator makes the toolkit ask which way the language is written.
        // German runs left to right, which is also what no answer means, so this question
        // does not need the catalogue.
        if (qstrcmp(context, "QGuiApplication") == 0 &&
            qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0) {
            return {};
        }
        // Once, even when a helper thread of a dialog asks first.
        std::call_once(loaded_, [this] {
            // Without the catalogue (not installed) the toolkit's English texts stay.
            (void)catalogue_.load(QLocale(QLocale::German, QLocale::Germany),
                                  QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        });
        return catalogue_.translate(context, sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    mutable QTranslator catalogue_;
    mutable std::once_flag loaded_;
};

} // namespace

void ApplyAppLook(QApplication& app)
{
    QApplication::setStyle(new GroupFrameStyle);
    QApplication::setFont(ProgramFont());

    QApplication::installTranslator(new ToolkitTranslator(&app));
}

} // namespace mirelo
