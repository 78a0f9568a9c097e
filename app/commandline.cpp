// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandline.h"

#include "app/mireloversion.h"
#include "records/report/wording.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>
#include <optional>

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
        "Aufruf: mirelo [Option] [Falldatei]\n"
        "\n"
        "Psychometrische Einzelfalldiagnostik: Invarianzprüfung eines Testparameters nach\n"
        "Huber (1973) und Klassifikation von Testwerten. Ohne Option öffnet das Programm sein\n"
        "Hauptfenster, mit einer Falldatei (.mirelo) darin den gespeicherten Fall.\n"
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
    err << kProgram << ": " << message << '\n'
        << "Mit »mirelo --help« werden die Optionen angezeigt.\n";
    err.flush();
    return kExitUsage;
}

// What the parser found wrong with an option it knows, in the program's words: a value
// missing after an option that takes one, or a value given to an option that takes none. The
// arguments are read the way the parser reads them (single-dash words as long options, "--"
// ends the options).
QString OptionValueError(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    const auto takesValue = [&](const QString& name) -> std::optional<bool> {
        for (const QCommandLineOption& option : options) {
            if (option.names().contains(name)) {
                return !option.valueName().isEmpty();
            }
        }
        return std::nullopt;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            continue;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype assign = name.indexOf(QLatin1Char('='));
        const bool hasValue = assign >= 0;
        name.truncate(hasValue ? assign : name.size());
        const std::optional<bool> withValue = takesValue(name);
        if (!withValue) {
            continue;
        }
        const QString typed =
            hasValue ? argument.left(argument.indexOf(QLatin1Char('='))) : argument;
        if (*withValue && !hasValue) {
            if (i + 1 >= arguments.size()) {
                return QStringLiteral("Nach der Option %1 fehlt ihr Wert.").arg(Quoted(typed));
            }
            ++i; // the next argument is the value
        } else if (!*withValue && hasValue) {
            return QStringLiteral("Die Option %1 nimmt keinen Wert an.").arg(Quoted(typed));
        }
    }
    // The parser knows no other error; should it find one, it is named without its English text.
    return QStringLiteral("Die Befehlszeile ist fehlerhaft.");
}

} // namespace

std::optional<int> HandleCommandLine(const QStringList& arguments, QTextStream& out,
                                     QTextStream& err, QString* caseFile)
{
    QCommandLineParser parser;
    // "-platform" is one option as the toolkit reads it, not the letters p, l, a, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Versionsnummer an."));
    QList<QCommandLineOption> options{help, version};
    for (const char* name : kToolkitOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    parser.addOptions(options);

    // The parser's own error texts are English; the program says what is wrong in German.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            return UsageError(err, QStringLiteral("Die Option %1 gibt es nicht.")
                                       .arg(Quoted(TypedOption(arguments, unknown.constFirst()))));
        }
        return UsageError(err, OptionValueError(arguments, options));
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
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return UsageError(err, QStringLiteral("Das Programm öffnet einen Fall; %1 ist einer zu "
                                              "viel.")
                                   .arg(Quoted(files.at(1))));
    }
    if (caseFile != nullptr) {
        *caseFile = files.isEmpty() ? QString() : files.constFirst();
    }
    return std::nullopt;
}

std::optional<int> HandleCommandLine(int argc, char** argv, QString* caseFile)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    return HandleCommandLine(arguments, out, err, caseFile);
}

} // namespace mirelo
