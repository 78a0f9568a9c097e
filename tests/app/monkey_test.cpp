// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey on the real windows: a long random sequence of keystrokes, clicks, scale and
// alpha changes, row selections, deletions, closed table windows and exports, with the program's
// invariants checked after every single event.
//
// MIRELO_MONKEY_SEED picks one seed (otherwise a few fixed seeds run), MIRELO_MONKEY_STEPS the
// number of events per seed, MIRELO_MONKEY_TRACE=1 prints every event. A failure names the seed
// and the event, so that the run can be replayed exactly. scripts/monkey runs it long (a run of
// more than five minutes needs QTEST_FUNCTION_TIMEOUT raised, which the script does).
#include "app/intspinfield.h"
#include "tests/support/testwindows.h"
#include "windows/tabelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <vector>

using mirelo::IntSpinField;
using mirelo::TMainProg;

using mirelo::TabRecord;

namespace
{

// checkTable appends the expected count to this prefix and compares the whole label text, so the
// trailing space is part of the match.
const QString kCountText = QStringLiteral("Anzahl der Datensätze in Tabelle: ");
// Compared for equality in dialogShown. A box with any other wording during a classification is
// reported as unexpected.
const QString kMalformedInput = QStringLiteral("Fehlerhafte Eingabe");
// endAdd demands exactly one box with exactly this text when the table is full, so a changed
// wording in the program has to be changed here as well.
const QString kTableFull = QStringLiteral("Tabelle hat nur maximal 100 Zeilen!");

// splitmix64: the same seed gives the same run with every compiler and library.
class Rng
{
public:
    explicit Rng(quint64 seed) : state_(seed) {}

    // Advances the state by a constant and scrambles a copy of it. The arithmetic is unsigned and
    // wraps modulo 2^64 by definition, which is what keeps the sequence the same everywhere.
    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number in 0..n-1. With n <= 0 the result is 0 and no random number is used up, so the rest
    // of the sequence stays where it was. A caller that indexes with the result must have a
    // non-empty list.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<quint64>(n)); }
    // below(100) gives 0..99, so percent(40) holds for 0..39; percent(0) is never true and
    // percent(100) always is.
    bool percent(int p) { return below(100) < p; }
    // An index chosen with the given weights.
    int weighted(const std::vector<int>& weights)
    {
        // The weights are relative and need no particular sum. For {6, 4, 1} the total is 11: a
        // draw of 0..5 gives index 0, 6..9 gives index 1 and 10 gives index 2. An entry of weight
        // 0 is never chosen by the loop, because r does not drop below 0.
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return static_cast<int>(i);
            // Makes r relative to the next entry: a draw of 7 against {6, 4, 1} fails 7 < 6,
            // becomes 1, and 1 < 4 picks index 1.
            r -= weights[i];
        }
        // With non-negative weights this is reached only if they sum to 0; the last index is
        // returned then, even though its weight is 0. An empty list gives -1, so callers must pass
        // at least one weight.
        return static_cast<int>(weights.size()) - 1;
    }

private:
    quint64 state_;
};

// One keystroke as the window system delivers it, or a character an input method composes
// (a dead key followed by a letter).
struct KeyStroke {
    // Qt::Key_unknown for characters without a key code of their own here; the receiving field
    // then has only the text to go by.
    Qt::Key key;
    // What the event types. It is empty for the arrow keys and a control character for Enter, Tab,
    // Backspace and Ctrl+A; the Monkey constructor sorts the keys into word characters and others
    // by it.
    QString text;
    Qt::KeyboardModifiers modifiers;
    // Relative to the other keys, not a percentage.
    int weight;
    QString label;
    // Such a character reaches the field as an input method's commit, without any key event;
    // pressKey branches on this.
    bool composed = false;
};

// The position in this list is what a draw returns, and the weight vectors of Monkey run parallel
// to it. Adding, removing, reordering or reweighting a key therefore changes what an already known
// seed plays.
std::vector<KeyStroke> MonkeyKeys()
{
    std::vector<KeyStroke> keys;
    // Relies on Qt numbering Key_A to Key_Z and, further down, Key_0 to Key_9 consecutively.
    for (int i = 0; i < 26; ++i) {
        const QChar letter(u'a' + i);
        keys.push_back({Qt::Key(Qt::Key_A + i), letter, Qt::NoModifier, 1, letter});
    }
    keys.push_back({Qt::Key_E, QStringLiteral("E"), Qt::ShiftModifier, 2, QStringLiteral("E")});
    for (int i = 0; i < 10; ++i) {
        const QString digit = QString::number(i);
        // The weights of the whole list sum to 294. The ten digits with 8 + 5 each take 130 of
        // them, so about 44 percent of freely drawn keys are digits, while the three Enter
        // variants take 42, one key in seven.
        keys.push_back({Qt::Key(Qt::Key_0 + i), digit, Qt::NoModifier, 8, digit});
        keys.push_back({Qt::Key(Qt::Key_0 + i), digit, Qt::KeypadModifier, 5, "keypad " + digit});
    }
    // Enter, Tab and Backspace carry control characters as their text. These lie below the space,
    // so the constructor gives them weight 0 in the word lists, and a word being typed does not
    // move on or erase itself through them.
    const QString enter = QStringLiteral("\r");
    keys.push_back({Qt::Key_Comma, QStringLiteral(","), Qt::NoModifier, 8, QStringLiteral(",")});
    keys.push_back({Qt::Key_Period, QStringLiteral("."), Qt::NoModifier, 8, QStringLiteral(".")});
    keys.push_back({Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier, 2, "keypad ,"});
    keys.push_back({Qt::Key_Minus, QStringLiteral("-"), Qt::NoModifier, 5, QStringLiteral("-")});
    keys.push_back({Qt::Key_Return, enter, Qt::NoModifier, 25, QStringLiteral("Enter")});
    keys.push_back({Qt::Key_Enter, enter, Qt::KeypadModifier, 15, QStringLiteral("keypad Enter")});
    keys.push_back({Qt::Key_Return, enter, Qt::ShiftModifier, 2, QStringLiteral("Shift+Enter")});
    keys.push_back({Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, 15, QStringLiteral("Tab")});
    keys.push_back({Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier, 8, "Backtab"});
    keys.push_back({Qt::Key_Up, QString(), Qt::NoModifier, 8, QStringLiteral("Up")});
    keys.push_back({Qt::Key_Down, QString(), Qt::NoModifier, 8, QStringLiteral("Down")});
    keys.push_back({Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier, 10, "Backspace"});
    // The one entry whose modifiers are exactly Control, which is how the constructor finds it for
    // selectAllWeights_. A second Ctrl shortcut would be drawn there too and needs another test.
    keys.push_back({Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier, 6, "Ctrl+A"});
    keys.push_back(
        {Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, 4, QStringLiteral("Space")});
    // Characters that the export must escape or encode.
    const std::array<std::pair<Qt::Key, const char16_t*>, 10> special = {{
        {Qt::Key_Adiaeresis, u"ä"},
        {Qt::Key_Odiaeresis, u"Ö"},
        {Qt::Key_ssharp, u"ß"},
        {Qt::Key_Ampersand, u"&"},
        {Qt::Key_Less, u"<"},
        {Qt::Key_Greater, u">"},
        {Qt::Key_NumberSign, u"#"},
        {Qt::Key_unknown, u"€"},
        {Qt::Key_unknown, u"Ω"},
        {Qt::Key_unknown, u"😀"},
    }};
    for (const auto& [key, text] : special) {
        // A string of UTF-16 units up to its terminator. The emoji becomes two units, yet it is
        // delivered as the text of a single event.
        const QString s = QString::fromUtf16(text);
        keys.push_back({key, s, Qt::NoModifier, 1, s});
    }
    for (const char16_t* text : {u"é", u"ê"}) {
        const QString s = QString::fromUtf16(text);
        keys.push_back({Qt::Key_unknown, s, Qt::NoModifier, 1, "composed " + s, true});
    }
    return keys;
}

// The Windows-1252 bytes 0x80-0x9F; 0 marks the five bytes without a character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Text of the exported page back to what it stands for: Windows-1252 bytes, with "&amp;",
// "&lt;", "&gt;" and "&#N;" decoded. Markup characters, control characters and bytes without a
// character are errors: they would mean the page does not hold the text it should.
std::optional<QString> DecodePageText(QByteArrayView bytes, QString* why)
{
    // Reads one byte at a time and either translates it directly or takes a whole reference
    // beginning with an ampersand. `why` must point to a string; it is written only when the
    // result is nullopt.
    QString decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uchar>(bytes[i]);
        // Line breaks fall under this as well, so the caller must hand over text from within a
        // single line.
        if (byte == '<' || byte == '>' || byte < 0x20 || byte == 0x7F) {
            *why = QStringLiteral("raw byte 0x%1 at %2")
                       .arg(uint(byte), 2, 16, QLatin1Char('0'))
                       .arg(i);
            return std::nullopt;
        }
        if (byte >= 0x80 && byte <= 0x9F) {
            // The index runs from 0 for 0x80 to 31 for 0x9F: 0x80 gives the euro sign, 0x9F gives
            // Ÿ, and 0x81 hits a 0 and is refused.
            const char16_t c = kCp1252High[byte - 0x80];
            if (c == 0) {
                *why = QStringLiteral("byte 0x%1 has no character").arg(uint(byte), 2, 16);
                return std::nullopt;
            }
            decoded += QChar(c);
            continue;
        }
        if (byte != '&') {
            decoded += QChar(char16_t(byte)); // 0x00-0x7F and 0xA0-0xFF are Latin-1
            continue;
        }
        const QByteArrayView rest = bytes.sliced(i);
        // Counted from the ampersand, which is rest[0]. For "&amp;" the semicolon is at 4 and the
        // name is the 3 bytes from 1. Without a semicolon indexOf gives -1, and "&;" gives 1; both
        // leave the name empty and end in the error branch.
        const qsizetype end = rest.indexOf(';');
        const QByteArrayView name = end > 1 ? rest.sliced(1, end - 1) : QByteArrayView();
        if (name == "amp") {
            decoded += u'&';
        } else if (name == "lt") {
            decoded += u'<';
        } else if (name == "gt") {
            decoded += u'>';
        } else if (name.size() > 1 && name.front() == '#') {
            bool ok = false;
            // Decimal digits only: toUInt works in base 10, so a hexadecimal reference such as
            // "&#x3A9;" sets ok to false.
            const uint codePoint = name.sliced(1).toByteArray().toUInt(&ok);
            // Zero, values past the last Unicode code point and lone surrogate halves stand for no
            // character, so the page must not hold them.
            if (!ok || codePoint == 0 || codePoint > 0x10FFFF || QChar::isSurrogate(codePoint)) {
                *why = "bad character reference &" + name.toByteArray() + ';';
                return std::nullopt;
            }
            // Goes through UTF-32 because a code point above 0xFFFF needs two UTF-16 units: 128512
            // becomes a surrogate pair, which a single QChar could not hold.
            const char32_t ucs4 = codePoint;
            decoded += QString::fromUcs4(&ucs4, 1);
        } else {
            *why = QStringLiteral("unescaped & at %1").arg(i);
            // Well-formed names outside the three handled ones end here too, "&nbsp;" among them.
            return std::nullopt;
        }
        // Moves to the semicolon, and the loop's own increment steps past it. For "&amp;" at 10, i
        // becomes 14 and the next byte read is 15.
        i += end;
    }
    return decoded;
}

// The first `n` characters of `text`, a character being a code point.
QString FirstCharacters(const QString& text, int n)
{
    // Counting code points instead of UTF-16 units keeps a cut from splitting a surrogate pair:
    // the first 45 of 46 emojis are 90 units, not 45. `n` must not be negative, since fromUcs4
    // takes a length of -1 as "up to the terminator".
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() <= n)
        return text;
    // toUcs4 delivers uint and fromUcs4 wants char32_t; both are 32 bits wide, so the same data is
    // read under the other type.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), n);
}

// The pages written by an export and read back.
struct ExpectedPage {
    // The full path as it was handed to the program, not just the last part; the page's TITLE has
    // to hold all of it.
    QString fileName;
    QString title;
    QStringList headers;
    // Copied from the program while it is asking for the file name, before anything is written.
    std::vector<TabRecord> records;
    // The fixed stamp the window was given, so that the last line of the page can be predicted.
    mirelo::ExportStamp stamp;
};

// Empty when `page` is the export of `expected`; otherwise the first difference.
QString ComparePage(const QByteArray& page, const ExpectedPage& expected)
{
    if (!page.endsWith("\r\n"))
        return QStringLiteral("the page does not end with CR LF");
    // The final CR LF is cut off first so that splitting leaves no empty last line: "A CR LF B CR
    // LF" becomes "A CR" and "B". Every line but the last must therefore still end in CR, which is
    // checked and removed below.
    QList<QByteArray> lines = page.chopped(2).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && !lines[i].endsWith('\r'))
            return QStringLiteral("line %1 ends in LF without CR").arg(i + 1);
        if (i + 1 < lines.size())
            lines[i].chop(1);
        // The CR that belongs to the line end is already gone, so any that remains stands inside
        // the line.
        if (lines[i].contains('\r'))
            return QStringLiteral("line %1 holds a lone CR").arg(i + 1);
    }
    // Fixed parts are 5 lines up to the header row's <TR>, 8 headers, its </TR> and 2 closing
    // lines, together 16. A record takes <TR>, 8 cells and </TR>, so 2 records give 36 lines.
    // Checking the count first is what allows the code below to read lines[at++] without a range
    // check; a change in the number of columns must change both numbers.
    const qsizetype wantLines = 16 + 10 * static_cast<qsizetype>(expected.records.size());
    if (lines.size() != wantLines)
        return QStringLiteral("%1 lines instead of %2").arg(lines.size()).arg(wantLines);

    qsizetype at = 0;
    QString why;
    // The next line must be `prefix`, a text that decodes to `want`, then `suffix`.
    auto text = [&](const QByteArray& prefix, const QString& want, const QByteArray& suffix) {
        // After the increment `at` is the 1-based number of the line just taken, which is why the
        // messages can use it as it stands.
        const QByteArray& line = lines[at++];
        // The length test matters for short lines, where prefix and suffix could match overlapping
        // bytes; the slice below would then get a negative length.
        if (!line.startsWith(prefix) || !line.endsWith(suffix) ||
            line.size() < prefix.size() + suffix.size()) {
            why = QStringLiteral("line %1 is %2").arg(at).arg(QString::fromLatin1(line));
            return false;
        }
        // Only the variable part is decoded. The "&nbsp;" around a cell belongs to prefix and
        // suffix, because DecodePageText refuses that name.
        const QByteArrayView inner =
            QByteArrayView(line).sliced(prefix.size(), line.size() - prefix.size() - suffix.size());
        QString problem;
        const std::optional<QString> decoded = DecodePageText(inner, &problem);
        if (!decoded) {
            why = QStringLiteral("line %1: %2").arg(at).arg(problem);
            return false;
        }
        if (*decoded != want) {
            why = QStringLiteral("line %1 holds \"%2\" instead of \"%3\"")
                      .arg(at)
                      .arg(*decoded, want);
            return false;
        }
        return true;
    };
    // For lines without variable text: compared byte for byte, nothing decoded. `at` has already
    // moved on when the message is built, hence lines[at - 1].
    auto fixed = [&](const QByteArray& want) {
        if (lines[at++] == want)
            return true;
        why = QStringLiteral("line %1 is %2").arg(at).arg(QString::fromLatin1(lines[at - 1]));
        return false;
    };

    // The order of the conditions is the order of the lines, as each call consumes one. The first
    // mismatch stops the chain, so `why` describes the earliest difference.
    if (!text("<HTML><HEAD><TITLE>", expected.fileName, "</TITLE></HEAD>") ||
        !fixed("<BODY TEXT=\"000000\" BGCOLOR=\"FFFFFF\"> <font face=\"Arial\">") ||
        !text("<p><b>Ausgabe der Ergebnisse von Mirelo V0.95 - ", expected.title, ":</b></p>") ||
        !fixed("<TABLE BORDER=2 CELLSPACING=0 CELLPADDING=0>") || !fixed("<TR>"))
        return why;
    for (const QString& header : expected.headers) {
        if (!text("<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><b>&nbsp;", header,
                  "&nbsp;</b></TD></font>"))
            return why;
    }
    if (!fixed("</TR>"))
        return why;
    // One table row per record, in the order of the store; a page with the right rows in another
    // order fails at the first differing cell.
    for (const TabRecord& record : expected.records) {
        if (!fixed("<TR>"))
            return why;
        for (const QString& cell : record) {
            if (!text("<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><center>&nbsp;", cell,
                      "&nbsp;</center></TD></font>"))
                return why;
        }
        if (!fixed("</TR>"))
            return why;
    }
    if (!fixed("</TABLE></font></BODY>") ||
        !text("<p><font face = \"Arial\"><font size=2> Zeitpunkt der Berechnung: ",
              expected.stamp.date + u' ' + expected.stamp.time, "</font></font></p></HTML>"))
        return why;
    return QString();
}

// Every entry below `dir` with the bytes of its files.
QMap<QString, QByteArray> Snapshot(const QString& dir)
{
    // Keys are paths relative to `dir`, values the bytes, so comparing two maps finds added,
    // missing and changed entries at once. The prepared folder appears as "Ordner.htm" with
    // "<dir>" and as "Ordner.htm/inhalt.txt" with its content.
    QMap<QString, QByteArray> entries;
    // Hidden and system entries are included so that a leftover temporary file would show up as a
    // difference.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes("<dir>");
        if (!it.fileInfo().isDir()) {
            QFile file(path);
            // A file that cannot be opened keeps its entry with a marker instead of vanishing from
            // the comparison.
            bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        entries.insert(QDir(dir).relativeFilePath(path), bytes);
    }
    return entries;
}

// The program's windows of `windows`, created; their main window.
TMainProg& CreatedMainWindow(TestWindows& windows)
{
    // Creating and fetching are one call so that Monkey can bind its reference member main_ in an
    // initializer; the windows have to exist before MainProg is asked for.
    windows.Create();
    return windows.MainProg();
}

// Closes every modal dialog as soon as it shows, after telling `seen` about it, so that the run
// never blocks.
class DialogCloser : public QObject
{
public:
    // Installed on the application object, the filter sees the events of every object in the GUI
    // thread, so it also catches dialogs the program creates itself and the test has no pointer
    // to.
    explicit DialogCloser(std::function<void(QDialog*)> seen) : seen_(std::move(seen))
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~DialogCloser() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            // Only a dialog that is a window of its own counts, not one embedded in another
            // widget.
            if (dialog != nullptr && dialog->isWindow()) {
                // Reported before it is closed, while its text, icon and buttons can still be
                // read.
                seen_(dialog);
                // The Show event arrives before the dialog waits for an answer, so done() is
                // queued and runs from the dialog's own event loop. Using the dialog as the
                // context drops the call if the dialog is destroyed first.
                QMetaObject::invokeMethod(
                    dialog, [dialog] { dialog->done(QMessageBox::Ok); }, Qt::QueuedConnection);
            }
        }
        // The event is only observed; returning true would swallow it and keep the dialog from
        // handling its own showing.
        return false;
    }

private:
    std::function<void(QDialog*)> seen_;
};

// How a "Speichern unter" is answered.
enum class ExportKind { NewFile, Overwrite, Directory, MissingFolder, Cancel };

const char* ExportKindName(ExportKind kind)
{
    switch (kind) {
    case ExportKind::NewFile:
        return "new file";
    case ExportKind::Overwrite:
        return "overwrite";
    case ExportKind::Directory:
        return "directory";
    case ExportKind::MissingFolder:
        return "missing folder";
    case ExportKind::Cancel:
        return "cancel";
    }
    return "?";
}

// What the monkey leans towards for a while: typing, filling the tables, thinning them out, or a
// bit of everything.
enum class Phase { Typing, Filling, Pruning, Mixed };

// run casts a drawn index to this type, so the order of the enumerators must be the order of the
// columns in Weights.
enum class Action {
    Key,
    ClickButton,
    ClickField,
    ChooseEntry,
    ToggleAuto,
    Add,
    ClickRow,
    Delete,
    CloseTable,
    Export,
    Activate,
};

// Each row is weighed against its own sum, which need not be 100: Typing sums to 104, so a key
// comes in 70 of 104 free draws, while Pruning sums to 100 and presses delbut in 18 of them. A new
// Action needs a number at the same place in all four rows.
std::vector<int> Weights(Phase phase)
{
    // Key, ClickButton, ClickField, ChooseEntry, ToggleAuto, Add, ClickRow, Delete, CloseTable,
    // Export, Activate
    switch (phase) {
    case Phase::Typing:
        return {70, 6, 12, 3, 2, 4, 2, 1, 1, 1, 2};
    case Phase::Filling:
        return {12, 6, 5, 4, 1, 60, 2, 1, 1, 2, 1};
    case Phase::Pruning:
        return {12, 8, 3, 2, 1, 10, 30, 18, 4, 8, 4};
    case Phase::Mixed:
        return {35, 10, 8, 5, 2, 15, 10, 5, 3, 4, 3};
    }
    // A single weight always yields index 0, Action::Key.
    return {1};
}

const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::Typing:
        return "typing";
    case Phase::Filling:
        return "filling";
    case Phase::Pruning:
        return "pruning";
    case Phase::Mixed:
        return "mixed";
    }
    return "?";
}

// The program and what the monkey expects of it.
class Monkey
{
public:
    Monkey(quint64 seed, const QString& folder);
    ~Monkey();

    // Runs `steps` events; empty when every invariant held after each of them, otherwise the
    // seed, the event and what went wrong.
    QString run(int steps);
    QString statistics() const;

private:
    // One table window with the controls of the main window that serve it, and the model the
    // monkey keeps of it.
    struct Table {
        QString name;
        // This and the other widget pointers are borrowed; the widgets belong to the windows held
        // in windows_.
        mirelo::TFTabelle* window = nullptr;
        QTableView* grid = nullptr;
        QPushButton* calc = nullptr;
        QPushButton* add = nullptr;
        QPushButton* show = nullptr;
        QLabel* panel = nullptr;
        QPushButton* close = nullptr;
        QPushButton* save = nullptr;
        QPushButton* del = nullptr;
        // The position counts: endCalc reads the verdict of the invariance check at 3 and that of
        // the classification at 2.
        QList<QLineEdit*> outputs;
        // Read once at the start. checkTable holds the grid to it later, and the exported page
        // must show the same texts.
        QStringList headers;

        std::vector<TabRecord> store; // what the table must hold
        // This flag and the next two are expectations, set by the handlers below and compared with
        // the real widgets in checkTable. Their starting values describe the program right after
        // it starts.
        bool visible = false;
        bool showEnabled = false;
        bool addEnabled = false;
        int panelCount = 0; // the count the status panel must show
        // The classification as it was calculated: the texts of TWedit, Medit and SDedit it
        // read, and its verdict. An add records these, whatever the fields show by then.
        QStringList calculatedInputs;
        QString calculatedVerdict;
    };

    // Filled in answerSaveDialog, when the program asks for a name, and judged in endExport, once
    // the program's click handler is done.
    struct Export {
        ExportKind kind = ExportKind::Cancel;
        QString path;
        // The folder right before the write, the yardstick for what an export may touch.
        QMap<QString, QByteArray> before;
        ExpectedPage page;
    };

    // The button click in progress, from its press to the end of its handlers.
    struct Click {
        QAbstractButton* button = nullptr;
        int table = 0;
        // Has to be taken at the press: by the time endAdd and endDelete run, the program has
        // already changed the number of records.
        int countBefore = 0;
        // The texts of the message boxes shown during this click, in order of appearance;
        // dialogShown adds them.
        QStringList boxes;
        QList<int> deleteRows; // the highlighted records at the press, 1-based, ascending
        // Stays empty unless the program asks for a file name, which is how endExport notices that
        // the question never came.
        std::optional<Export> exportJob;
    };

    void hook(int t);
    void beginClick(QAbstractButton* button, int t);
    void endCalc(int t);
    void endAdd(int t);
    void endDelete(int t);
    void endExport(int t);
    void dialogShown(QDialog* dialog);
    std::optional<QString> answerSaveDialog(int t);
    void mainActivated();

    QString act(Action action);
    QString pressKey(const std::vector<int>& weights);
    QString clickButton();
    QString clickField();
    QString chooseEntry();
    QString toggleAuto();
    QString addResult();
    QString clickRow();
    QString deleteRows();
    QString closeTable();
    QString exportTable();
    QString activate();
    QString popupKey();

    void mouseClick(QWidget* widget, QPoint pos = {}, Qt::KeyboardModifiers mods = {});
    void ensureActive(QWidget* window);
    void settle();
    void check();
    void checkTable(Table& table);
    void checkFields();
    std::vector<Table*> visibleTables();
    void fail(const QString& what);
    QString name(const QWidget* widget) const;

    // The single source of chance for the whole run. One additional draw anywhere shifts all that
    // follow, so an edit that adds or removes a draw gives known seeds a different course.
    Rng rng_;
    quint64 seed_;
    QString folder_;
    TestWindows windows_;
    // Members are initialised in the order of their declaration, so windows_ has to stay above
    // this line.
    TMainProg& main_ = CreatedMainWindow(windows_);
    std::array<Table, 2> tables_;
    std::vector<KeyStroke> keys_ = MonkeyKeys();
    // Parallel to keys_, like the three lists below. Keys that do not belong to a list keep a 0
    // there, so a drawn index fits keys_ directly.
    std::vector<int> keyWeights_;
    std::vector<int> characterWeights_; // the keys that type a character
    std::vector<int> numberWeights_;    // the keys that type digits, points and commas
    std::vector<int> selectAllWeights_; // Ctrl+A alone
    int wordLeft_ = 0;                  // characters still to type into the focused field
    // Chooses between numberWeights_ and characterWeights_ while wordLeft_ counts down.
    bool wordIsNumber_ = false;
    bool wordReplaces_ = false; // the word starts with Ctrl+A and replaces the text
    Phase phase_ = Phase::Mixed;
    int fillTarget_ = 0; // the table a filling phase mostly adds to
    // Set at a button's press and cleared by the handler at the end of its click. It must be empty
    // again when check runs after the event.
    std::optional<Click> click_;
    std::unique_ptr<DialogCloser> closer_;
    // Answers the save dialog's question on behalf of the monkey, for the table that asks.
    FileDialogAnswerer fileNames_{[this](QWidget* parent, const mirelo::FileQuestion&) {
        for (int t = 0; t < int(tables_.size()); ++t) {
            // The question carries its parent window, and that identifies the table; a question
            // with any other parent is a failure and is answered like a cancel.
            if (tables_[t].window == parent)
                return answerSaveDialog(t);
        }
        fail(QStringLiteral("a file name was asked for outside a table window"));
        return std::optional<QString>();
    }};
    class ActivationSpy;
    std::unique_ptr<QObject> activationSpy_;
    // Empty as long as all went well; holds the first failure and is not overwritten.
    QString failure_;
    // The last 40 events at most, printed with a failure.
    std::deque<QString> recent_;
    std::map<QString, int> stats_;
    // Raised with each new name, so the name of a NewFile export has not been used before in the
    // run.
    int nextFileNumber_ = 1;
    bool trace_ = false;
};

class Monkey::ActivationSpy : public QObject
{
public:
    explicit ActivationSpy(Monkey* monkey) : monkey_(monkey) {}

protected:
    // Installed on the main window alone, so an activation of a table window does not come through
    // here. The filter runs before the window handles the event itself and passes it on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            monkey_->mainActivated();
        return false;
    }

private:
    Monkey* monkey_;
};

Monkey::Monkey(quint64 seed, const QString& folder) : rng_(seed), seed_(seed), folder_(folder)
{
    trace_ = qEnvironmentVariableIntValue("MIRELO_MONKEY_TRACE") != 0;
    for (const KeyStroke& key : keys_) {
        keyWeights_.push_back(key.weight);
        // Text of at least a space and no Ctrl: letters, digits, punctuation, the space and the
        // special characters pass, while arrows, Enter, Tab, Backspace and Ctrl+A get 0.
        const bool character = !key.text.isEmpty() && key.text.front() >= u' ' &&
                               !(key.modifiers & Qt::ControlModifier);
        characterWeights_.push_back(character ? key.weight : 0);
        // Digits of both key blocks, points and commas. The minus sign is left out, so numbers
        // typed as words are not negative; a minus still comes from freely drawn keys.
        const bool number = character && !key.composed &&
                            (key.text.front().isDigit() || key.text == u"." || key.text == u",");
        numberWeights_.push_back(number ? key.weight : 0);
        selectAllWeights_.push_back(key.modifiers == Qt::ControlModifier ? 1 : 0);
    }

    tables_[0].name = QStringLiteral("FTabelle");
    tables_[0].window = &windows_.FTabelle();
    tables_[0].calc = Control<QPushButton>(&main_, "BCalc");
    tables_[0].add = Control<QPushButton>(&main_, "BAddToTable");
    tables_[0].show = Control<QPushButton>(&main_, "BTabelle");
    tables_[0].panel = Control<QLabel>(&main_, "StatusPanel0");
    // EOutputInv has to stay at position 3, where endCalc looks for the verdict.
    for (const char* output : {"EOutputLG", "EOutputRG", "EOutputKint", "EOutputInv"})
        tables_[0].outputs << Control<QLineEdit>(&main_, output);
    tables_[1].name = QStringLiteral("FTabelle2");
    tables_[1].window = &windows_.FTabelle2();
    tables_[1].calc = Control<QPushButton>(&main_, "Klcalc");
    tables_[1].add = Control<QPushButton>(&main_, "kladd");
    tables_[1].show = Control<QPushButton>(&main_, "kltable");
    tables_[1].panel = Control<QLabel>(&main_, "StatusPanel1");
    // klf has to stay at position 2; endCalc reads the classification's verdict there.
    for (const char* output : {"klb", "krb", "klf"})
        tables_[1].outputs << Control<QLineEdit>(&main_, output);
    // Only after both tables have their main window buttons, because hook connects to calc, add
    // and show.
    for (int t = 0; t < 2; ++t)
        hook(t);

    // A folder where every export fails, with something inside that must survive.
    QDir(folder_).mkpath(QStringLiteral("Ordner.htm"));
    // The file becomes part of each snapshot, so losing or changing it shows up as a changed
    // folder after an export.
    QFile inside(folder_ + QStringLiteral("/Ordner.htm/inhalt.txt"));
    if (inside.open(QIODevice::WriteOnly))
        inside.write("bleibt\r\n");

    closer_ = std::make_unique<DialogCloser>([this](QDialog* dialog) { dialogShown(dialog); });
    activationSpy_ = std::make_unique<ActivationSpy>(this);
    main_.installEventFilter(activationSpy_.get());
}

Monkey::~Monkey()
{
    main_.removeEventFilter(activationSpy_.get());
}

void Monkey::hook(int t)
{
    Table& table = tables_[t];
    // Finishes the table's entry with the controls of its own window, then ties the six buttons to
    // the model. A click is followed through signals, not through the mouse code, so a button
    // pressed from the keyboard is modelled in the same way.
    table.grid = Control<QTableView>(table.window, "STabelle");
    table.close = Control<QPushButton>(table.window, "BClose");
    table.save = Control<QPushButton>(table.window, "BSave");
    table.del = Control<QPushButton>(table.window, "delbut");
    for (int c = 0; c < table.grid->model()->columnCount(); ++c)
        table.headers << table.grid->model()->headerData(c, Qt::Horizontal).toString();

    // Connected after the program's own handlers, so these run once the program is done.
    for (QPushButton* button :
         {table.calc, table.add, table.show, table.close, table.save, table.del}) {
        // `pressed` comes before `clicked`, so beginClick still sees the state the program's click
        // handlers are about to change.
        QObject::connect(button, &QAbstractButton::pressed, button,
                         [this, button, t] { beginClick(button, t); });
    }
    QObject::connect(table.calc, &QAbstractButton::clicked, table.calc, [this, t] { endCalc(t); });
    QObject::connect(table.add, &QAbstractButton::clicked, table.add, [this, t] { endAdd(t); });
    // Opening and closing need no check here. The handlers only move the expectation, and
    // checkTable compares it with the real window after the event.
    QObject::connect(table.show, &QAbstractButton::clicked, table.show, [this, t] {
        tables_[t].visible = true;
        click_.reset();
    });
    QObject::connect(table.close, &QAbstractButton::clicked, table.close, [this, t] {
        tables_[t].visible = false;
        click_.reset();
    });
    QObject::connect(table.del, &QAbstractButton::clicked, table.del, [this, t] { endDelete(t); });
    QObject::connect(table.save, &QAbstractButton::clicked, table.save,
                     [this, t] { endExport(t); });
}

void Monkey::beginClick(QAbstractButton* button, int t)
{
    Table& table = tables_[t];
    // Starts with no boxes, no rows and no export; these are filled in while the program handles
    // the click.
    click_ = Click{button, t, table.window->RecordCount(), {}, {}, std::nullopt};
    // An empty table still has one empty row in its grid, which may be highlighted. Without this
    // guard it would be noted as a record to delete.
    if (button == table.del && table.window->RecordCount() > 0) {
        // The rows the grid highlights: the delete button deletes exactly these.
        for (const QModelIndex& index : table.grid->selectionModel()->selectedRows())
            click_->deleteRows << index.row() + 1;
        // selectedRows promises no order, while endDelete takes the first and last entry as the
        // range and walks backwards from the highest row.
        std::sort(click_->deleteRows.begin(), click_->deleteRows.end());
    }
}

// Runs after the program's handler and decides whether the add button must now be enabled: for the
// invariance check in any case, for the classification only if no message box appeared.
void Monkey::endCalc(int t)
{
    Table& table = tables_[t];
    if (!click_ || click_->button != table.calc)
        return fail(name(table.calc) + " clicked without being pressed");
    if (t == 0) {
        // The invariance check always ends with a verdict.
        if (table.outputs[3]->text().isEmpty())
            fail(QStringLiteral("BCalc left EOutputInv empty"));
        table.addEnabled = true;
    } else if (click_->boxes.isEmpty()) {
        // A classification without "Fehlerhafte Eingabe" succeeded.
        table.addEnabled = true;
        // Copied now because the fields can be edited between this calculation and the add, and
        // the new row must show what was calculated.
        table.calculatedInputs.clear();
        for (const char* field : {"TWedit", "Medit", "SDedit"})
            table.calculatedInputs.append(Control<QLineEdit>(&main_, field)->text());
        table.calculatedVerdict = table.outputs[2]->text();
        if (table.calculatedVerdict.isEmpty())
            fail(QStringLiteral("a classification without an error left klf empty"));
    } else {
        // A failed classification leaves nothing to add.
        table.addEnabled = false;
    }
    stats_[t == 0 ? "calculations, invariance" : "calculations, classification"]++;
    click_.reset();
}

// The count at the press decides which outcome is right: one more record and no box, or an
// unchanged full table and the full-table message. Whatever the outcome, the output fields must be
// empty afterwards.
void Monkey::endAdd(int t)
{
    Table& table = tables_[t];
    if (!click_ || click_->button != table.add)
        return fail(name(table.add) + " clicked without being pressed");
    const int before = click_->countBefore;
    const int now = table.window->RecordCount();
    if (before < mirelo::kMaxRecords) {
        if (!click_->boxes.isEmpty())
            fail(QStringLiteral("an add to a table of %1 records showed \"%2\"")
                     .arg(before)
                     .arg(click_->boxes.join(" | ")));
        if (now != before + 1) {
            fail(QStringLiteral("an add to %1 records left %2").arg(before).arg(now));
        } else {
            // Records are numbered from 1 and a new one goes to the end, so its number is the new
            // count.
            const TabRecord& added = table.window->Records().Record(now);
            // Taken over as the program stored it; the cells that can be predicted are checked
            // below. From here on checkTable requires the whole record to stay unchanged.
            table.store.push_back(added);
            // The number is the count plus one, not one more than the highest number present:
            // after deleting row 2 of 5, four records remain and the next is numbered 5.
            if (t == 0 && added[0] != QString::number(before + 1))
                fail("the new invariance row is numbered \"" + added[0] + '"');
            if (t == 1 && added[6] != QStringLiteral("P-M-K"))
                fail("the new classification row has the method \"" + added[6] + '"');
            // The typed texts, which the add leaves in their fields, are stored cut to their
            // first 45 characters.
            // The name is taken at the add; a classification's inputs and verdict are those
            // of its calculation.
            std::vector<std::pair<int, QString>> cells{
                {t == 0 ? 1 : 0, Control<QLineEdit>(&main_, "EInputName")->text()}};
            if (t == 1) {
                // The three inputs belong in columns 1 to 3 and the verdict in column 7. The name
                // is in column 0 here, but in column 1 of the invariance table, whose column 0
                // holds the row number.
                for (int k = 0; k < static_cast<int>(table.calculatedInputs.size()); ++k)
                    cells.emplace_back(k + 1, table.calculatedInputs[k]);
                cells.emplace_back(7, table.calculatedVerdict);
            }
            // A map keeps references to its values valid, and a missing entry starts at 0. The
            // length is in UTF-16 units, so an emoji counts as two.
            int& longest = stats_["longest name at an add"];
            longest =
                std::max<int>(longest, Control<QLineEdit>(&main_, "EInputName")->text().size());
            for (const auto& [column, text] : cells) {
                const QString want = FirstCharacters(text, mirelo::kMaxTabCellLength);
                if (added[column] != want)
                    fail(QStringLiteral("column %1 of the new row holds \"%2\" instead of \"%3\"")
                             .arg(column)
                             .arg(added[column], want));
            }
        }
        stats_[t == 0 ? "adds, invariance" : "adds, classification"]++;
    } else {
        if (click_->boxes != QStringList{kTableFull})
            fail("an add to a full table showed [" + click_->boxes.join(" | ") +
                 "] instead of the full-table message once");
        stats_["adds refused, table full"]++;
    }
    // Holds for a refused add as well, since this stands after both branches.
    for (const QLineEdit* output : table.outputs) {
        if (!output->text().isEmpty())
            fail(name(output) + " not cleared by the add: " + output->text());
    }
    // These three also apply to a refused add: a full table can be shown, and the outputs are
    // gone, so a new calculation is needed before the next add.
    table.showEnabled = true;
    table.addEnabled = false;
    table.panelCount = now;
    click_.reset();
}

void Monkey::endDelete(int t)
{
    Table& table = tables_[t];
    if (!click_ || click_->button != table.del)
        return fail(QStringLiteral("delbut clicked without being pressed"));
    // With nothing highlighted or no records the click must change nothing. The model stays as it
    // is, and checkTable would find any difference.
    if (click_->countBefore > 0 && !click_->deleteRows.isEmpty()) {
        const int top = click_->deleteRows.front();
        const int bottom = click_->deleteRows.back();
        // From the highest row down, so that an erased entry does not shift those still to come:
        // for rows 2 and 5, entry 5 goes first and entry 2 is still in its place.
        for (auto k = click_->deleteRows.crbegin(); k != click_->deleteRows.crend(); ++k) {
            if (*k <= static_cast<int>(table.store.size()))
                table.store.erase(table.store.begin() + (*k - 1));
        }
        // The row now standing where the range began, or the last row, is current and the only
        // one highlighted.
        const int want = std::min(top, std::max(static_cast<int>(table.store.size()), 1)) - 1;
        const QModelIndexList selected = table.grid->selectionModel()->selectedRows();
        if (table.grid->currentIndex().row() != want || selected.size() != 1 ||
            selected.front().row() != want)
            fail(QStringLiteral("after deleting rows %1..%2 of %3 the current row is %4 and %5 "
                                "rows are highlighted, not row %6 alone")
                     .arg(top)
                     .arg(bottom)
                     .arg(table.name)
                     .arg(table.grid->currentIndex().row() + 1)
                     .arg(selected.size())
                     .arg(want + 1));
        stats_["rows deleted"] += static_cast<int>(click_->deleteRows.size());
        // Rows 2 and 5 are 2 entries over a span of 4, so the selection had a gap; such a
        // selection comes from Ctrl clicks.
        if (click_->deleteRows.size() != bottom - top + 1)
            stats_["deletions of a broken range"]++;
        stats_["deletions"]++;
        if (table.store.empty())
            stats_["tables emptied"]++;
    }
    if (!click_->boxes.isEmpty())
        fail("deleting rows showed " + click_->boxes.join(" | "));
    click_.reset();
}

// Called in the middle of the click on BSave, while the program waits for a name. It picks the
// outcome, records the folder and the page that must result, and returns the path, or nullopt for
// a cancel.
std::optional<QString> Monkey::answerSaveDialog(int t)
{
    Table& table = tables_[t];
    if (!click_ || click_->button != table.save) {
        fail(QStringLiteral("the file name was asked for outside \"Speichern unter\""));
        return std::nullopt;
    }
    Export job;
    job.before = Snapshot(folder_);
    QStringList files;
    // Only files directly in the folder can be overwritten, so inhalt.txt is not among them. The
    // map is sorted by path, which gives a replay the same list in the same order.
    for (auto it = job.before.cbegin(); it != job.before.cend(); ++it) {
        if (it.value() != "<dir>" && !it.key().contains(u'/'))
            files << it.key();
    }
    // The weights follow the order of ExportKind and sum to 100: new file 35, overwrite 30,
    // directory 15, missing folder 10, cancel 10.
    job.kind = static_cast<ExportKind>(rng_.weighted({35, 30, 15, 10, 10}));
    // Without a file there is nothing to overwrite, and from 30 files on no new ones are made,
    // which bounds the cost of the two snapshots per export. Both changes cannot apply to one
    // export, as the second needs at least 30 files.
    if (job.kind == ExportKind::Overwrite && files.isEmpty())
        job.kind = ExportKind::NewFile;
    if (job.kind == ExportKind::NewFile && files.size() >= 30)
        job.kind = ExportKind::Overwrite;
    // The names hold characters the page's TITLE has to escape or encode, since the path appears
    // there.
    static const QStringList stems = {
        QStringLiteral("Ergebnisse"),   QStringLiteral("Prüfung & Test"),
        QStringLiteral("<Klasse> 7a"),  QStringLiteral("Größe €"),
        QStringLiteral("Ω Tabelle #2"), QStringLiteral("a"),
    };
    switch (job.kind) {
    case ExportKind::NewFile:
        job.path = folder_ + u'/' + stems[rng_.below(static_cast<int>(stems.size()))] + u' ' +
                   QString::number(nextFileNumber_++) + QStringLiteral(".htm");
        break;
    case ExportKind::Overwrite:
        job.path = folder_ + u'/' + files[rng_.below(static_cast<int>(files.size()))];
        break;
    case ExportKind::Directory:
        job.path = folder_ + QStringLiteral("/Ordner.htm");
        break;
    case ExportKind::MissingFolder:
        job.path = folder_ + QStringLiteral("/fehlt/neu.htm");
        break;
    case ExportKind::Cancel:
        break;
    }
    // Fixed stamps stand in for the clock, so the page's last line is known in advance; two of
    // them again hold characters that need escaping or a reference.
    static const std::array<mirelo::ExportStamp, 3> stamps = {{
        {QStringLiteral("16.12.24"), QStringLiteral("14:05:09 MEZ")},
        {QStringLiteral("1.2.2025"), QStringLiteral("<früh> & spät")},
        {QStringLiteral("Ω"), QStringLiteral("€ 😀")},
    }};
    const mirelo::ExportStamp stamp = stamps[rng_.below(static_cast<int>(stamps.size()))];
    // The stamp is captured by value because the program uses this function after answerSaveDialog
    // has returned.
    table.window->SetStampSource([stamp] { return stamp; });
    // The page must show the records the program holds at export time.
    job.page = {job.path, table.window->Title(), table.headers, {}, stamp};
    for (int k = 1; k <= table.window->RecordCount(); ++k)
        job.page.records.push_back(table.window->Records().Record(k));
    // Copied out first, as `job` is moved into click_ before the two values are needed for the
    // answer.
    const ExportKind kind = job.kind;
    const QString path = job.path;
    click_->exportJob = std::move(job);
    stats_[QStringLiteral("exports, ") + ExportKindName(kind)]++;
    if (kind == ExportKind::Cancel)
        return std::nullopt;
    return path;
}

// Compares the folder, the message boxes and the window with what the chosen kind demands: a
// written page hides the window without a box, a failed write shows one box and leaves all else as
// it was, a cancel does nothing.
void Monkey::endExport(int t)
{
    Table& table = tables_[t];
    if (!click_ || click_->button != table.save)
        return fail(QStringLiteral("BSave clicked without being pressed"));
    if (!click_->exportJob) {
        click_.reset();
        return fail(QStringLiteral("\"Speichern unter\" did not ask for a file name"));
    }
    // A reference into click_, so click_ may be reset only after the last use of it.
    const Export& job = *click_->exportJob;
    const QString what = QStringLiteral("export (%1) of %2 to \"%3\": ")
                             .arg(QLatin1String(ExportKindName(job.kind)), table.name, job.path);
    const QMap<QString, QByteArray> after = Snapshot(folder_);
    switch (job.kind) {
    case ExportKind::NewFile:
    case ExportKind::Overwrite: {
        if (!click_->boxes.isEmpty())
            fail(what + "showed " + click_->boxes.join(" | "));
        if (table.window->isVisible())
            fail(what + "the window stayed open");
        table.visible = false;
        const QString file = QDir(folder_).relativeFilePath(job.path);
        // The expected folder is the old one with this single entry replaced by what is there now.
        // The comparison thus covers every other entry, while the content of the file itself is
        // left to ComparePage.
        QMap<QString, QByteArray> expected = job.before;
        expected.insert(file, after.value(file));
        if (after != expected)
            fail(what + "the folder holds [" + after.keys().join(", ") + "] instead of [" +
                 expected.keys().join(", ") + ']');
        if (!after.contains(file)) {
            fail(what + "no file written");
        } else if (const QString diff = ComparePage(after.value(file), job.page); !diff.isEmpty()) {
            fail(what + diff);
        }
        break;
    }
    case ExportKind::Directory:
    case ExportKind::MissingFolder:
        // Both kinds must fail visibly, once; whether the box names the right path has been
        // checked in dialogShown.
        if (click_->boxes.size() != 1)
            fail(what +
                 QStringLiteral("%1 message boxes instead of one").arg(click_->boxes.size()));
        if (!table.window->isVisible())
            fail(what + "the window was hidden although nothing was written");
        if (after != job.before)
            fail(what + "the folder changed: [" + after.keys().join(", ") + ']');
        break;
    case ExportKind::Cancel:
        if (!click_->boxes.isEmpty())
            fail(what + "showed " + click_->boxes.join(" | "));
        if (!table.window->isVisible())
            fail(what + "the window was hidden");
        if (after != job.before)
            fail(what + "the folder changed");
        break;
    }
    click_.reset();
}

// Called by DialogCloser while the dialog is showing. Besides judging the box it adds the text to
// the current click, from which endCalc, endAdd and endExport later tell success from refusal.
void Monkey::dialogShown(QDialog* dialog)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (box == nullptr)
        return fail("an unexpected dialog showed: " + dialog->windowTitle());
    const QString text = box->text();
    // Cut to 30 characters so that messages differing only in a later part are counted together.
    stats_["message box: " + text.left(30)]++;
    if (box->icon() != QMessageBox::Critical || box->buttons().size() != 1)
        fail("a message box not of the error kind with one button: " + text);
    if (!click_)
        return fail("a message box outside any button click: " + text);
    click_->boxes << text;
    const Table& table = tables_[click_->table];
    // Three boxes are legitimate: malformed input from Klcalc, a full table from an add button,
    // and a failed write from BSave that names the path in the platform's notation. BCalc, the
    // show and close buttons and delbut have none.
    const bool expected = (click_->button == tables_[1].calc && text == kMalformedInput) ||
                          (click_->button == table.add && text == kTableFull) ||
                          (click_->button == table.save && click_->exportJob &&
                           (click_->exportJob->kind == ExportKind::Directory ||
                            click_->exportJob->kind == ExportKind::MissingFolder) &&
                           text.contains(QDir::toNativeSeparators(click_->exportJob->path)));
    if (!expected)
        fail("unexpected message box during a click on " + name(click_->button) + ": " + text);
}

void Monkey::mainActivated()
{
    // The main window refreshes both counts and disables the table buttons of empty tables.
    for (Table& table : tables_) {
        // showEnabled is cleared only here and set only by endAdd. Deleting the last record
        // therefore leaves the show button enabled and the panel's count unchanged until the main
        // window is activated again.
        table.panelCount = table.window->RecordCount();
        if (table.panelCount == 0)
            table.showEnabled = false;
    }
    stats_["main window activations"]++;
}

// Each step chooses one event, lets the program finish it, and checks all invariants. It stops at
// the first failure, because later events would start from a model that no longer fits.
QString Monkey::run(int steps)
{
    main_.show();
    QCoreApplication::processEvents();
    // Keys are sent to the window that has the focus, so nothing below would work without an
    // active window.
    if (QApplication::activeWindow() != &main_)
        return QStringLiteral("the main window did not become active at start");
    // The starting state has to meet the invariants too, before any event.
    check();

    int phaseLeft = 0;
    for (int step = 1; step <= steps; ++step) {
        // Starts a phase at the first step, since 0 is decremented to -1. A length of 50 covers
        // exactly 50 events: the one that sets it and the 49 that count it down to 1.
        if (--phaseLeft <= 0) {
            phase_ = static_cast<Phase>(rng_.weighted({3, 3, 2, 3}));
            phaseLeft = 50 + rng_.below(400);
            // Drawn for every phase, but read by addResult only while filling.
            fillTarget_ = rng_.below(2);
            if (trace_)
                qInfo("phase %s for %d events", PhaseName(phase_), phaseLeft);
        }
        // An open drop-down list takes every key and click until it closes.
        QString what;
        // The order of the branches matters: an open list comes first, then the Ctrl+A that begins
        // a replacing word, then the rest of the word, and a free action only when none of these
        // is pending.
        if (QApplication::activePopupWidget() != nullptr) {
            what = popupKey();
        } else if (wordReplaces_) {
            wordReplaces_ = false;
            what = pressKey(selectAllWeights_);
        } else if (wordLeft_ > 0) {
            --wordLeft_;
            what = pressKey(wordIsNumber_ ? numberWeights_ : characterWeights_);
        } else {
            what = act(static_cast<Action>(rng_.weighted(Weights(phase_))));
        }
        // Noted before the check so that the event that caused a failure is the last one in the
        // printed list.
        recent_.push_back(QStringLiteral("%1: %2").arg(step).arg(what));
        if (recent_.size() > 40)
            recent_.pop_front();
        if (trace_)
            qInfo("%s", qPrintable(recent_.back()));
        // Queued events have to be handled before the check, or it would look at a half-finished
        // state.
        settle();
        check();
        // The replay line names the failing step as the number of events. That is enough, because
        // the sequence depends on the seed and not on how many steps are asked for.
        if (!failure_.isEmpty()) {
            QStringList lines{QStringLiteral("seed %1, event %2 of %3: %4")
                                  .arg(seed_)
                                  .arg(step)
                                  .arg(steps)
                                  .arg(failure_),
                              QStringLiteral("replay: MIRELO_MONKEY_SEED=%1 MIRELO_MONKEY_STEPS=%2 "
                                             "MIRELO_MONKEY_TRACE=1")
                                  .arg(seed_)
                                  .arg(step),
                              QStringLiteral("the last events:")};
            for (const QString& line : recent_)
                lines << "  " + line;
            return lines.join(u'\n');
        }
    }
    return QString();
}

QString Monkey::statistics() const
{
    QStringList lines;
    for (const auto& [what, count] : stats_)
        lines << QStringLiteral("  %1: %2").arg(what).arg(count);
    return lines.join(u'\n');
}

// Actions on a table window turn into another action when none is open, so a drawn step still does
// something.
QString Monkey::act(Action action)
{
    switch (action) {
    case Action::Key:
        return pressKey(keyWeights_);
    case Action::ClickButton:
        return clickButton();
    case Action::ClickField:
        return clickField();
    case Action::ChooseEntry:
        return chooseEntry();
    case Action::ToggleAuto:
        return toggleAuto();
    case Action::Add:
        return addResult();
    case Action::ClickRow:
        return clickRow();
    case Action::Delete:
        return deleteRows();
    case Action::CloseTable:
        return closeTable();
    case Action::Export:
        return exportTable();
    case Action::Activate:
        return activate();
    }
    return QString();
}

// Sends the key to wherever the focus is, which may be a field, a button or a grid. Enter or Space
// can thus press a button, and the hooks then follow that click as they do one of the mouse.
QString Monkey::pressKey(const std::vector<int>& weights)
{
    const KeyStroke& key = keys_[rng_.weighted(weights)];
    if (QGuiApplication::focusWindow() == nullptr)
        ensureActive(&main_);
    QWindow* target = QGuiApplication::focusWindow();
    // Taken before the key is sent, since the key may move the focus or hide the window.
    const QString to = name(QApplication::focusWidget());
    if (key.composed) {
        QInputMethodEvent commit;
        commit.setCommitString(key.text);
        // An input method's text goes to the focus object directly; a key event would take the
        // other path through the field.
        if (QObject* focus = QGuiApplication::focusObject())
            QApplication::sendEvent(focus, &commit);
    } else {
        // Sent to the window instead of the widget, so that Qt does its own routing, focus changes
        // by Tab included.
        QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, key.modifiers);
    }
    stats_["keys"]++;
    return "key " + key.label + " to " + to;
}

// Collects the buttons a user could press at this moment, those of the main window first and then
// those of the open table windows. A disabled button is left out, as a click on it would do
// nothing.
QString Monkey::clickButton()
{
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : main_.findChildren<QPushButton*>()) {
        if (button->isEnabled() && button->isVisible())
            buttons.push_back(button);
    }
    for (Table* table : visibleTables()) {
        for (QPushButton* button : {table->close, table->save, table->del}) {
            if (button->isEnabled())
                buttons.push_back(button);
        }
    }
    QPushButton* button = buttons[rng_.below(static_cast<int>(buttons.size()))];
    // The name is taken before the click, which may hide the button's window.
    const QString what = "click " + name(button);
    mouseClick(button);
    stats_["button clicks"]++;
    return what;
}

QString Monkey::clickField()
{
    std::vector<QWidget*> fields;
    for (const char* field : {"EInputName", "reledit", "Spnedit", "TWedit", "Medit", "SDedit",
                              "nkset", "aselect", "skala", "klasel"}) {
        QWidget* widget = Control<QWidget>(&main_, field);
        // Medit and SDedit are disabled under a preset scale, and nkset while "auto" is on; they
        // drop out of the choice then.
        if (widget->isEnabled())
            fields.push_back(widget);
    }
    QWidget* field = fields[rng_.below(static_cast<int>(fields.size()))];
    ensureActive(&main_);
    auto* spin = qobject_cast<IntSpinField*>(field);
    if (qobject_cast<QComboBox*>(field) != nullptr) {
        // A click on a drop-down list opens its popup; the focus is what matters here.
        field->setFocus(Qt::MouseFocusReason);
    } else if (spin != nullptr && rng_.percent(25)) {
        // One of the arrow buttons.
        const bool up = rng_.percent(50);
        // The option is filled by hand because the spin box's own initStyleOption is protected. It
        // has to describe the same buttons and frame as the widget, or the style would place the
        // arrows elsewhere and the click would miss.
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.buttonSymbols = spin->buttonSymbols();
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                             QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        option.frame = spin->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect arrow = spin->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
        const QString before = spin->text();
        mouseClick(spin, arrow.center());
        // An arrow at the end of the range changes nothing; that is counted, not reported.
        stats_[spin->text() == before ? "arrow clicks without change" : "arrow clicks"]++;
        return QStringLiteral("click the %1 arrow of %2").arg(up ? "up" : "down", name(spin));
    } else {
        const QPoint centre = field->rect().center();
        // A spin field's centre is covered by its inner line edit, and a real click would land
        // there. The position is converted to that child's coordinates.
        QWidget* under = field->childAt(centre);
        mouseClick(under ? under : field, under ? under->mapFrom(field, centre) : centre);
        // Often a word or a number follows, long names included, in place of the text or after
        // it.
        if (rng_.percent(40)) {
            wordIsNumber_ = rng_.percent(50);
            // Free text in a line edit gets 1 to 70 characters, everything else 1 to 6. The upper
            // range lies beyond the 45 characters a table cell keeps, so the cutting of long names
            // is exercised.
            wordLeft_ = 1 + rng_.below(qobject_cast<QLineEdit*>(field) && !wordIsNumber_ ? 70 : 6);
            // Half of the words replace the old text through Ctrl+A first; the others are typed
            // into what is there. run carries this out in the following steps.
            wordReplaces_ = rng_.percent(50);
        }
    }
    stats_["field clicks"]++;
    return "click into " + name(field);
}

QString Monkey::chooseEntry()
{
    static const std::array<const char*, 3> lists = {"skala", "aselect", "klasel"};
    auto* list = Control<QComboBox>(&main_, lists[rng_.below(3)]);
    const int entry = rng_.below(list->count());
    ensureActive(&main_);
    list->setFocus(Qt::MouseFocusReason);
    // Set directly, without opening the list. The drawn entry may be the current one, in which
    // case nothing changes.
    list->setCurrentIndex(entry);
    stats_["list entries chosen"]++;
    return QStringLiteral("choose \"%1\" in %2").arg(list->itemText(entry), name(list));
}

QString Monkey::toggleAuto()
{
    auto* box = Control<QCheckBox>(&main_, "nksauto");
    QStyleOptionButton option;
    option.initFrom(box);
    // Clicks the indicator itself, because the middle of the widget may lie beside the label if
    // the layout makes the box wider than its content.
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const bool before = box->isChecked();
    mouseClick(box, indicator.center());
    if (box->isChecked() == before)
        fail(QStringLiteral("a click on nksauto did not toggle it"));
    stats_["nksauto toggles"]++;
    return QStringLiteral("toggle nksauto to %1").arg(box->isChecked() ? "on" : "off");
}

QString Monkey::addResult()
{
    // While filling, 80 percent go to the chosen table and the rest are split evenly, so about 90
    // percent reach it. In other phases percent() is not called and uses up no random number.
    Table& table =
        tables_[phase_ == Phase::Filling && rng_.percent(80) ? fillTarget_ : rng_.below(2)];
    // An add needs a fresh calculation, and each add disables its button again. A record therefore
    // takes at least two of these events, first the calculation and then the add.
    QPushButton* button = table.add->isEnabled() ? table.add : table.calc;
    mouseClick(button);
    return "click " + name(button) + " (towards an add)";
}

QString Monkey::clickRow()
{
    const std::vector<Table*> shown = visibleTables();
    if (shown.empty())
        return pressKey(keyWeights_);
    Table* table = shown[rng_.below(static_cast<int>(shown.size()))];
    QTableView* grid = table->grid;
    // At least 1, because an empty table shows one empty row; rows - 1 below is thus a valid
    // index.
    const int rows = grid->model()->rowCount();
    // Plain, Shift and Ctrl clicks at 6 : 4 : 1. A plain click prefers the first row and the
    // others the last, so a plain click followed by a Shift click often selects everything.
    const int kind = rng_.weighted({6, 4, 1});
    // The first and the last row often, so that whole tables get selected and deleted.
    const int row = rng_.percent(30) ? (kind == 0 ? 0 : rows - 1) : rng_.below(rows);
    const int column = rng_.below(grid->model()->columnCount());
    const Qt::KeyboardModifiers mods = kind == 0   ? Qt::NoModifier
                                       : kind == 1 ? Qt::ShiftModifier
                                                   : Qt::ControlModifier;
    ensureActive(table->window);
    const QModelIndex index = grid->model()->index(row, column);
    // A row outside the visible part has no place that could be clicked, so it is scrolled into
    // view before its rectangle is asked for.
    grid->scrollTo(index);
    // The viewport is the widget that receives a table view's mouse events, and visualRect is in
    // its coordinates.
    mouseClick(grid->viewport(), grid->visualRect(index).center(), mods);
    stats_["row clicks"]++;
    return QStringLiteral("%1click row %2 of %3")
        .arg(kind == 0   ? ""
             : kind == 1 ? "Shift+"
                         : "Ctrl+")
        .arg(row + 1)
        .arg(table->name);
}

QString Monkey::deleteRows()
{
    const std::vector<Table*> shown = visibleTables();
    // Without an open table the step works towards an add instead, so that there will be something
    // to delete later.
    if (shown.empty())
        return addResult();
    Table* table = shown[rng_.below(static_cast<int>(shown.size()))];
    mouseClick(table->del);
    return "click delbut of " + table->name;
}

QString Monkey::closeTable()
{
    const std::vector<Table*> shown = visibleTables();
    if (shown.empty())
        return clickButton();
    Table* table = shown[rng_.below(static_cast<int>(shown.size()))];
    mouseClick(table->close);
    return "click BClose of " + table->name;
}

QString Monkey::exportTable()
{
    const std::vector<Table*> shown = visibleTables();
    if (shown.empty())
        return clickButton();
    Table* table = shown[rng_.below(static_cast<int>(shown.size()))];
    // The whole export happens inside this call: beginClick at the press, answerSaveDialog when
    // the program asks for the name, endExport after the program's own handler.
    mouseClick(table->save);
    return "click BSave of " + table->name;
}

QString Monkey::activate()
{
    std::vector<QWidget*> windows{&main_};
    for (Table* table : visibleTables())
        windows.push_back(table->window);
    QWidget* window = windows[rng_.below(static_cast<int>(windows.size()))];
    // Does nothing if the window is already active. Switching to the main window makes it refresh
    // its counts, which mainActivated mirrors.
    ensureActive(window);
    return "activate " + name(window);
}

QString Monkey::popupKey()
{
    static const std::array<std::pair<Qt::Key, const char*>, 5> keys = {{
        {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},
        {Qt::Key_Return, "Enter"},
        {Qt::Key_Escape, "Escape"},
        {Qt::Key_Tab, "Tab"},
    }};
    const auto& [key, label] = keys[rng_.weighted({3, 3, 2, 2, 1})];
    QWidget* popup = QApplication::activePopupWidget();
    // Read before the key, as Enter, Escape or Tab may close the list.
    const QString to = name(popup);
    // Goes to the popup's own window, since an open list takes the keys instead of the field it
    // belongs to.
    QTest::sendKeyEvent(QTest::Click, popup->window()->windowHandle(), key,
                        key == Qt::Key_Return ? QStringLiteral("\r") : QString(), Qt::NoModifier);
    stats_["keys to an open list"]++;
    return QStringLiteral("key %1 to the open list of %2").arg(QLatin1String(label), to);
}

void Monkey::mouseClick(QWidget* widget, QPoint pos, Qt::KeyboardModifiers mods)
{
    // A click into an inactive window activates it first, as the window manager does.
    ensureActive(widget->window());
    // QPoint(0, 0) is the null point and means the centre here, so the exact top left corner of a
    // widget cannot be asked for.
    QTest::mouseClick(widget, Qt::LeftButton, mods, pos.isNull() ? widget->rect().center() : pos);
}

void Monkey::ensureActive(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    // The activation arrives as an event. Only once it is processed has the main window refreshed
    // its counts and the active window really changed.
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != window)
        fail("the window manager could not activate " + name(window));
}

// Brings the program to rest after an event, which includes choosing a new active window if the
// old one was hidden, for example by BClose or a finished export.
void Monkey::settle()
{
    QCoreApplication::processEvents();
    // When the active window hides, the window manager makes another window active; the main
    // window is always there.
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr || !active->isVisible()) {
        // The main window is listed twice: it is chosen in 2 of 3 cases with one table open and in
        // half of them with two.
        std::vector<QWidget*> windows{&main_, &main_};
        for (Table* table : visibleTables())
            windows.push_back(table->window);
        ensureActive(windows[rng_.below(static_cast<int>(windows.size()))]);
    }
}

void Monkey::check()
{
    // Each handler at the end of a click resets click_, so one still set here had a press without
    // a completed click. It is cleared so that the next event starts fresh.
    if (click_) {
        fail(name(click_->button) + " was pressed but its click never ended");
        click_.reset();
    }
    // DialogCloser should have closed any dialog by now; one still open would block the following
    // events.
    if (QWidget* modal = QApplication::activeModalWidget())
        fail("a modal window is still open: " + modal->windowTitle());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The one window besides the three is the list of a drop-down opened by Space.
        if (top->isVisible() && top != &main_ && top != tables_[0].window &&
            top != tables_[1].window && top != QApplication::activePopupWidget())
            fail("an unexpected window is open: " + name(top) + " " + top->windowTitle());
    }
    for (Table& table : tables_)
        checkTable(table);
    checkFields();
}

void Monkey::checkFields()
{
    // A spin field the focus has left holds what its exit rule and its range make of the typed
    // text: reledit a value of 1 or 10..99, Spnedit nothing or a value in 4..9999999, nkset one
    // digit 0..5.
    const QWidget* focus = main_.focusWidget();
    auto leftField = [&](const char* field, const QRegularExpression& allowed, int min, int max) {
        const auto* spin = Control<IntSpinField>(&main_, field);
        // The focus may sit on the field's inner line edit, so the field's children count as the
        // field.
        if (focus == spin || spin->isAncestorOf(focus))
            return;
        const QString text = spin->text();
        const QRegularExpressionMatch match = allowed.match(text);
        // An empty text can match, as for Spnedit, but has no value to hold against the range.
        const bool digits = !text.isEmpty() && match.hasMatch();
        // Twelve digits fit easily into 64 bits, so the conversion cannot overflow.
        const qlonglong value = text.left(12).toLongLong();
        // Both the form and the range must hold: "3" in Spnedit has the right form but lies below
        // 4.
        if (!match.hasMatch() || (digits && (value < min || value > max)))
            fail(QStringLiteral("%1 shows \"%2\" after the focus left it").arg(field, text));
    };
    // Leading zeros are allowed before two digits: "1", "10" and "010" pass, while "7", "00" and
    // "100" do not.
    static const QRegularExpression relAllowed(QStringLiteral("^(1|0*[1-9][0-9])$"));
    static const QRegularExpression sampleAllowed(QStringLiteral("^[0-9]{0,12}$"));
    static const QRegularExpression decimalsAllowed(QStringLiteral("^[0-5]$"));
    leftField("reledit", relAllowed, 1, 99);
    leftField("Spnedit", sampleAllowed, 4, 9999999);
    leftField("nkset", decimalsAllowed, 0, 5);

    // A typed comma arrives as a point.
    for (const char* field : {"TWedit", "Medit", "SDedit"}) {
        if (Control<QLineEdit>(&main_, field)->text().contains(u','))
            fail(QStringLiteral("%1 holds a comma").arg(field));
    }

    // A preset scale fixes the mean and the deviation; only "benutzerdefiniert" lets the user
    // type them.
    static const std::array<std::pair<const char*, const char*>, 5> presets = {
        {{"0", "0"}, {"50", "10"}, {"100", "15"}, {"100", "10"}, {"5", "2"}}};
    // The position in the list is also the index into the presets, where entry 0 is a placeholder
    // that is not compared. A new entry in skala needs its pair at the same position.
    const int scale = Control<QComboBox>(&main_, "skala")->currentIndex();
    const auto* mean = Control<QLineEdit>(&main_, "Medit");
    const auto* sd = Control<QLineEdit>(&main_, "SDedit");
    if (mean->isEnabled() != (scale == 0) || sd->isEnabled() != (scale == 0))
        fail(QStringLiteral("Medit or SDedit enabled wrongly for scale %1").arg(scale));
    if (scale > 0 && (mean->text() != QLatin1String(presets[scale].first) ||
                      sd->text() != QLatin1String(presets[scale].second)))
        fail(QStringLiteral("scale %1 shows M \"%2\" and SD \"%3\"")
                 .arg(scale)
                 .arg(mean->text(), sd->text()));

    // With "auto" the decimals field follows the characters after the mean's first point.
    const auto* autoBox = Control<QCheckBox>(&main_, "nksauto");
    const auto* decimals = Control<IntSpinField>(&main_, "nkset");
    // The two states must be opposite, so being equal is the error: with "auto" on the field is
    // locked, with it off it is free.
    if (decimals->isEnabled() == autoBox->isChecked())
        fail(QStringLiteral("nkset is %1 with auto %2")
                 .arg(decimals->isEnabled() ? "enabled" : "disabled",
                      autoBox->isChecked() ? "on" : "off"));
    if (autoBox->isChecked()) {
        const QList<uint> text = mean->text().toUcs4();
        // Only the first point counts. "12.345" gives 6 - 2 - 1 = 3, "1.2.3" gives 5 - 1 - 1 = 3,
        // "100" has no point and gives 0, and "1.2345678" gives 7, which is capped at 5.
        const qsizetype point = text.indexOf(uint(u'.'));
        const qsizetype after = point < 0 ? 0 : text.size() - point - 1;
        const QString want = QString::number(std::min<qsizetype>(after, 5));
        if (decimals->text() != want)
            fail("nkset shows \"" + decimals->text() + "\" for the mean \"" + mean->text() + '"');
    }
}

// Goes from the records to the grid to the controls, and returns early where a later comparison
// would rest on a failed one: the cells, for instance, are only read once the number of rows is
// known to be right.
void Monkey::checkTable(Table& table)
{
    const QString in = " (" + table.name + ')';
    const int count = table.window->RecordCount();
    if (count < 0 || count > mirelo::kMaxRecords)
        return fail(QStringLiteral("%1 records").arg(count) + in);
    int& largest = stats_["largest " + table.name];
    largest = std::max(largest, count);

    // The store changes only by adds and deletions, exactly as they say.
    if (count != static_cast<int>(table.store.size())) {
        return fail(QStringLiteral("%1 records instead of %2").arg(count).arg(table.store.size()) +
                    in);
    }
    // The program numbers records from 1 and the model's vector starts at 0, hence k and k - 1.
    for (int k = 1; k <= count; ++k) {
        if (table.window->Records().Record(k) != table.store[k - 1])
            return fail(QStringLiteral("record %1 changed: \"%2\" instead of \"%3\"")
                            .arg(k)
                            .arg(QStringList(table.window->Records().Record(k).begin(),
                                             table.window->Records().Record(k).end())
                                     .join(u'|'),
                                 QStringList(table.store[k - 1].begin(), table.store[k - 1].end())
                                     .join(u'|')) +
                        in);
    }

    // The grid shows the store: one row per record, or one empty row.
    const QAbstractItemModel* grid = table.grid->model();
    if (grid->rowCount() != std::max(count, 1))
        return fail(
            QStringLiteral("the grid has %1 rows for %2 records").arg(grid->rowCount()).arg(count) +
            in);
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int c = 0; c < mirelo::kTabColumns; ++c) {
            const QString shown = grid->index(row, c).data().toString();
            // The empty table's single row lies past the last record and must show empty cells.
            const QString want = row < count ? table.store[row][c] : QString();
            if (shown != want)
                return fail(QStringLiteral("grid cell (%1, %2) shows \"%3\" instead of \"%4\"")
                                .arg(row + 1)
                                .arg(c)
                                .arg(shown, want) +
                            in);
        }
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->headerData(c, Qt::Horizontal).toString() != table.headers[c])
            return fail(QStringLiteral("header %1 changed").arg(c) + in);
    }
    // A shown grid, which selects whole rows, always has a current row.
    if (table.window->isVisible() && !table.grid->currentIndex().isValid())
        return fail(QStringLiteral("the grid has no current row") + in);

    if (table.window->isVisible() != table.visible)
        fail(QStringLiteral("the table window is %1").arg(table.visible ? "hidden" : "shown") + in);
    if (table.show->isEnabled() != table.showEnabled)
        fail(name(table.show) + (table.showEnabled ? " is disabled" : " is enabled") + in);
    if (table.add->isEnabled() != table.addEnabled)
        fail(name(table.add) + (table.addEnabled ? " is disabled" : " is enabled") + in);
    // Compared with the count last announced and not with the current one, as the panel may lag
    // behind after a deletion until the main window is activated.
    const QString panel = kCountText + QString::number(table.panelCount);
    if (table.panel->text() != panel)
        fail(name(table.panel) + " shows \"" + table.panel->text() + "\" instead of \"" + panel +
             '"');
}

std::vector<Monkey::Table*> Monkey::visibleTables()
{
    std::vector<Table*> shown;
    for (Table& table : tables_) {
        // Asks the window itself and not the model's `visible` flag, since the monkey can only
        // click what is really there. The pointers lead into tables_, a fixed array that lives as
        // long as the monkey.
        if (table.window->isVisible())
            shown.push_back(&table);
    }
    return shown;
}

void Monkey::fail(const QString& what)
{
    // Keeps the first message, because later ones may be mere consequences. The event itself runs
    // on; run looks at the result after check.
    if (failure_.isEmpty())
        failure_ = what;
}

QString Monkey::name(const QWidget* widget) const
{
    // The two table windows go by the names the monkey gave them, whatever their object names are.
    for (const Table& table : tables_) {
        if (widget == table.window)
            return table.name;
    }
    // Climbs to the nearest ancestor with a name of its own, skipping Qt's internal children such
    // as a spin box's line edit, so messages name the field. A null widget skips the loop and
    // becomes "nothing".
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    }
    return widget ? QString::fromLatin1(widget->metaObject()->className())
                  : QStringLiteral("nothing");
}

// Drops the offscreen platform's notes on what it cannot do (raise a window, grab the keyboard),
// which would otherwise flood a long run; every other message goes on to the test's handler.
class PlatformNoteFilter
{
public:
    // A message handler is a plain function without an object, so the one it replaces is kept in a
    // static. Only one filter may therefore exist at a time: a second would store Filter itself as
    // `previous` and call itself endlessly.
    PlatformNoteFilter() { previous = qInstallMessageHandler(&Filter); }
    ~PlatformNoteFilter() { qInstallMessageHandler(previous); }
    PlatformNoteFilter(const PlatformNoteFilter&) = delete;
    PlatformNoteFilter& operator=(const PlatformNoteFilter&) = delete;

private:
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!message.startsWith(QLatin1String("This plugin does not support ")))
            previous(type, context, message);
    }
    static inline QtMessageHandler previous = nullptr;
};

} // namespace

// Qt Test calls each slot once per row of the table that the slot of the same name with "_data"
// builds. The first two pairs are small fixed tests, the last one is the monkey.
class MonkeyTest : public QObject
{
    Q_OBJECT

private slots:
    void spinFieldDropsEveryOtherCharacter_data();
    void spinFieldDropsEveryOtherCharacter();
    void pageTextDecoding_data();
    void pageTextDecoding();
    void randomRun_data();
    void randomRun();
};

// Found by the monkey: the integer fields let a character through that is not one UTF-16 unit
// (an emoji, typed or picked) or that an input method composes (a dead key on a German keyboard
// followed by a letter gives "é"). The field then shows it, reads as its minimum, and no
// longer corrects itself when left.
void MonkeyTest::spinFieldDropsEveryOtherCharacter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("composed");
    QTest::addColumn<QString>("character");
    for (const char* field : {"reledit", "Spnedit", "nkset"}) {
        QTest::addRow("%s: emoji typed", field) << field << false << QStringLiteral("😀");
        QTest::addRow("%s: é composed", field) << field << true << QStringLiteral("é");
    }
}

void MonkeyTest::spinFieldDropsEveryOtherCharacter()
{
    QFETCH(QString, field);
    QFETCH(bool, composed);
    QFETCH(QString, character);
    TestWindows windows;
    windows.Create();
    TMainProg& main = windows.MainProg();
    main.show();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &main);
    Control<QCheckBox>(&main, "nksauto")->setChecked(false); // so that nkset takes keys
    auto* spin = Control<IntSpinField>(&main, qPrintable(field));
    spin->setFocus(Qt::MouseFocusReason);
    // Makes sure the character really goes to the field; otherwise an unchanged text would prove
    // nothing.
    QCOMPARE(QApplication::focusWidget(), spin);
    const QString before = spin->text();
    // The counter keeps running, so the test looks at the difference and not at the value.
    const int beeps = mirelo::BeepCount();

    if (composed) {
        QInputMethodEvent commit;
        commit.setCommitString(character);
        QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    } else {
        QTest::sendKeyEvent(QTest::Click, main.windowHandle(), Qt::Key_unknown, character,
                            Qt::NoModifier);
    }
    QCOMPARE(spin->text(), before);
    // Only the typed character must beep, and exactly once; for a composed one nothing is required
    // about the sound.
    if (!composed)
        QCOMPARE(mirelo::BeepCount(), beeps + 1);
}

// The monkey's own reader of the exported page must be right, or it would hide faults.
void MonkeyTest::pageTextDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    // The literal is split after \xFC because the f that follows is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    QTest::newRow("escapes") << QByteArray("Pr\xFC"
                                           "fung &amp; &lt;Test&gt;")
                             << true << QStringLiteral("Prüfung & <Test>");
    QTest::newRow("Windows-1252 high block")
        << QByteArray("\x80 \x84\x93\x9F") << true << QStringLiteral("€ „“Ÿ");
    // 937 is 0x3A9 and fits one UTF-16 unit; 128512 is 0x1F600 and needs two, so the row covers
    // both cases.
    QTest::newRow("character references")
        << QByteArray("&#937;&#128512;") << true << QStringLiteral("Ω😀");
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("byte without a character") << QByteArray("a\x81") << false << QString();
    QTest::newRow("raw less-than") << QByteArray("a<b") << false << QString();
    QTest::newRow("unknown entity") << QByteArray("&nbsp;") << false << QString();
    // No semicolon is found, so the name stays empty and the ampersand counts as unescaped.
    QTest::newRow("unterminated") << QByteArray("&amp") << false << QString();
    // 55357 is 0xD83D, the first half of a surrogate pair, which is no character on its own.
    QTest::newRow("surrogate reference") << QByteArray("&#55357;") << false << QString();
    QTest::newRow("control character") << QByteArray("a\tb") << false << QString();
}

void MonkeyTest::pageTextDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    QString why;
    const std::optional<QString> decoded = DecodePageText(bytes, &why);
    QCOMPARE(decoded.has_value(), valid);
    // The text column means nothing for the invalid rows; there only the refusal is tested.
    if (valid)
        QCOMPARE(*decoded, text);
}

void MonkeyTest::randomRun_data()
{
    QTest::addColumn<quint64>("seed");
    const QString given = qEnvironmentVariable("MIRELO_MONKEY_SEED");
    if (!given.isEmpty()) {
        bool ok = false;
        const quint64 seed = given.toULongLong(&ok);
        // Ends the program at once. Returning without a row would not tell the user that the seed
        // was unreadable.
        if (!ok)
            qFatal("MIRELO_MONKEY_SEED is not a number: %s", qPrintable(given));
        QTest::addRow("seed %llu", seed) << seed;
        return;
    }
    // Seeds whose short runs fill each kind of table to its limit and empty tables by deleting
    // rows.
    for (const quint64 seed : {6ULL, 9ULL, 10ULL})
        QTest::addRow("seed %llu", seed) << seed;
}

void MonkeyTest::randomRun()
{
    QFETCH(quint64, seed);
    // A value that is not a number is read as 0 and is then refused by the check below, just like
    // 0 itself.
    const int steps = qEnvironmentVariableIsSet("MIRELO_MONKEY_STEPS")
                          ? qEnvironmentVariableIntValue("MIRELO_MONKEY_STEPS")
                          : 2000;
    QVERIFY2(steps > 0, "MIRELO_MONKEY_STEPS must be a positive number");
    // A warning of the toolkit (an item set twice, a bad index, ...) is a fault as well; the
    // offscreen platform's notes on what it cannot do are dropped.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Declared before the monkey, so it is still in place while the monkey's windows are taken
    // down.
    const PlatformNoteFilter filter;

    // Also outlives the monkey, and removes the exported files with itself at the end.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Monkey monkey(seed, folder.path());
    const QString failure = monkey.run(steps);
    // Printed before the verdict, because a failing QVERIFY2 leaves the function and the counts
    // would be lost.
    qInfo("seed %llu, %d events:\n%s", seed, steps, qPrintable(monkey.statistics()));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

MIRELO_WINDOW_TEST_MAIN(MonkeyTest)

#include "monkey_test.moc"
