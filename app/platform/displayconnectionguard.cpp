// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platform/displayconnectionguard.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QList>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace mirelo
{

namespace
{

// The platform the toolkit will start: "-platform NAME" (also with two dashes) wins over
// QT_QPA_PLATFORM; empty for the built-in default.
QByteArray ChosenPlatform(int argc, char** argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            platform = argv[i + 1];
        }
    }
    return platform;
}

bool NeedsDisplayServer(const QByteArray& platform)
{
    if (platform.isEmpty()) {
        return true;
    }
    // A list "wayland;xcb" is tried in order; each entry may carry options after ':'.
    for (const QByteArray& entry : platform.split(';')) {
        const QByteArray name = entry.split(':').constFirst().trimmed();
        if (name != "xcb" && !name.startsWith("wayland")) {
            return false;
        }
    }
    return true;
}

void WriteLine(const QByteArray& line)
{
    std::fputs(line.constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// "NAME=\"value\"", or "NAME (nicht gesetzt)".
QByteArray Setting(const char* name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty()) {
        return QByteArray(name) + " (nicht gesetzt)";
    }
    return QByteArray(name) + "=\"" + value + '"';
}

// A message of the toolkit, kept until it may be passed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

void PassOn(const HeldMessage& message)
{
    const QMessageLogContext context(message.file.constData(), message.line,
                                     message.function.constData(), message.category.constData());
    previousHandler(message.type, context, message.text);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    HeldMessage message{type, context.file, context.line, context.function, context.category, text};
    if (type != QtFatalMsg) {
        heldMessages.push_back(std::move(message));
        return;
    }
    // The toolkit's last word when no platform plugin could be started.
    if (text.contains(QLatin1String("platform plugin"))) {
        WriteLine("mirelo: Keine Anzeige gefunden: Mit " + Setting("DISPLAY") + " und " +
                  Setting("WAYLAND_DISPLAY") + " ist keine Anzeige erreichbar.");
        std::_Exit(kExitNoDisplay);
    }
    // Any other fatal error goes its usual way, after what came before it.
    for (const HeldMessage& held : heldMessages) {
        PassOn(held);
    }
    heldMessages.clear();
    PassOn(message);
}

// The names of the platforms whose plugins the toolkit can find: the "platforms" folders of
// its plugin folder, of QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH. Reading a plugin's
// names does not load it.
QStringList KnownPlatforms()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                        QLatin1String("/platforms")};
    for (const QString& path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << path + QLatin1String("/platforms");
    }
    if (const QString path = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !path.isEmpty()) {
        folders << path;
    }
    QStringList names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QPluginLoader plugin(dir.filePath(file));
            const QJsonArray keys = plugin.metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue& key : keys) {
                names << key.toString().toLower();
            }
        }
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

std::optional<QByteArray> UnknownPlatform(int argc, char** argv)
{
    const QByteArray platform = ChosenPlatform(argc, argv);
    if (platform.isEmpty()) {
        return std::nullopt;
    }
    const QStringList known = KnownPlatforms();
    if (known.isEmpty()) {
        return std::nullopt; // nothing to compare with: the toolkit decides
    }
    // The toolkit tries the entries of a list in order; one it knows is enough.
    QByteArray unknown;
    for (const QByteArray& entry : platform.split(';')) {
        const QByteArray name = entry.split(':').constFirst().trimmed();
        if (known.contains(QString::fromLocal8Bit(name).toLower())) {
            return std::nullopt;
        }
        if (unknown.isEmpty()) {
            unknown = name;
        }
    }
    const bool fromArgument = platform != qgetenv("QT_QPA_PLATFORM");
    return "mirelo: Die Plattform „" + unknown + "“ " +
           (fromArgument ? QByteArray("(-platform)") : QByteArray("(QT_QPA_PLATFORM)")) +
           " gibt es nicht; vorhanden sind: " + known.join(QLatin1String(", ")).toLocal8Bit() + '.';
}

int ReportUnknownPlatform(const QByteArray& message)
{
    WriteLine(message);
    return kExitNoDisplay;
}

bool DisplayMissing(int argc, char** argv)
{
    return NeedsDisplayServer(ChosenPlatform(argc, argv)) && qgetenv("DISPLAY").isEmpty() &&
           qgetenv("WAYLAND_DISPLAY").isEmpty();
}

int ReportDisplayMissing()
{
    WriteLine("mirelo: Keine Anzeige gefunden: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.");
    return kExitNoDisplay;
}

DisplayConnectionGuard::DisplayConnectionGuard()
{
    previousHandler = qInstallMessageHandler(Hold);
}

DisplayConnectionGuard::~DisplayConnectionGuard()
{
    End();
}

void DisplayConnectionGuard::End()
{
    if (!watching_) {
        return;
    }
    watching_ = false;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        PassOn(held);
    }
    heldMessages.clear();
}

} // namespace mirelo
