// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include "mireloversion.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>

namespace mirelo
{

namespace
{

const QString kProgram = QStringLiteral("mirelo");

// The options the toolkit reads itself when the application object is made: with a value, and
// without one.
const char* const kToolkitOptionsWithValue[] = {"platform",
                                                "platformpluginpath",
                                                "platformtheme",
                                                "plugin",
                                                "qwindowgeometry",
                                                "qwindowicon",
                                                "qwindowtitle",
                                                "display",
                                                "geometry",
                                                "title",
                                                "name",
                                                "icon",
                                                "visual",
                                                "style",
                                                "stylesheet",
                                                "session",
                                                "qmljsdebugger"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString HelpText()
{
    return QStringLiteral(
        "Aufruf: mirelo [Option]\n"
        "\n"
        "Psychometrische Einzelfalldiagnostik: Invarianzprüfung eines Testparameters nach\n"
        "Huber (1973) und Klassifikation von Testwerten. Ohne Option öffnet das Programm sein\n"
        "Hauptfenster.\n"
        "\n"
        "Optionen:\n"
        "  -h, --help     Zeigt diese Hilfe an und beendet das Programm.\n"
        "  -v, --version  Zeigt die Versionsnummer an und beendet das Programm.\n");
}

// The argument as typed for an option the parser did not know (it reports names only).
QString TypedOption(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-'))) {
            bare.remove(0, 1);
        }
        bare = bare.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1Char('-')) && bare == name) {
            return argument;
        }
    }
    return QStringLiteral("--") + name;
}

int UsageError(QTextStream& err, const QString& message)
{
    err << kProgram << ": " << message << '\n' << "Die möglichen Optionen zeigt: mirelo --help\n";
    err.flush();
    return kExitUsage;
}

} // namespace

std::optional<int> HandleCommandLine(const QStringList& arguments, QTextStream& out,
                                     QTextStream& err)
{
    QCommandLineParser parser;
    // "-platform" is one option as the toolkit reads it, not the letters p, l, a, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Versionsnummer an."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kToolkitOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return UsageError(err, QStringLiteral("unbekannte Option \"%1\"")
                                       .arg(TypedOption(arguments, unknown.constFirst())));
        }
        return UsageError(err, parser.errorText());
    }
    if (parser.isSet(help)) {
        out << HelpText();
        out.flush();
        return 0;
    }
    if (parser.isSet(version)) {
        out << kProgram << ' ' << kVersion << '\n';
        out.flush();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(err, QStringLiteral("unerwartetes Argument \"%1\": Das Programm liest "
                                              "keine Dateien.")
                                   .arg(parser.positionalArguments().constFirst()));
    }
    return std::nullopt;
}

std::optional<int> HandleCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return HandleCommandLine(arguments, out, err);
}

} // namespace mirelo
