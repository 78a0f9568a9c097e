// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/catalogueactions.h"

#include "gui/asker.h"
#include "gui/busycursor.h"
#include "gui/confirmation.h"
#include "gui/errorreport.h"
#include "gui/filedialogs.h"
#include "records/catalogue/catalogueimport.h"
#include "records/report/wording.h"

#include <QFileInfo>

#include <algorithm>

namespace mirelo
{

namespace
{

// Runs the catalogue's menu items against one list of entries, store_. Picking, exporting and the
// search for duplicates read store_.Entries(), while additions and imports are written through
// model_, which stands over the same store and feeds the edit window. An import goes from Import,
// which reads the file, to TakeImport, which settles bad rows and duplicates with the user, and on
// to Save. Failed reads and writes end in an error box, and a confirmation appears only after a
// write has succeeded.
const QString kTitle = QStringLiteral("Testkatalog");
// The bad rows named in the question; the rest are counted.
constexpr std::size_t kProblemsShown = 15;

// Asks `text` with the two answers; true for `yes`.
bool AskYesNo(QWidget* parent, const QString& name, const QString& text, const QString& informative,
              const QString& yes, const QString& no, QMessageBox::Icon icon = QMessageBox::Question)
{
    Message question = Notice(name, icon, text, informative);
    question.title = kTitle;
    question.buttons = {{yes, QMessageBox::AcceptRole}, {no, QMessageBox::RejectRole}};
    question.defaultButton = QMessageBox::AcceptRole;
    question.escapeButton = QMessageBox::RejectRole;
    // Closing the box with Escape counts as the second answer, while Enter takes the first.
    // Callers therefore word `yes` as the action and `no` as leaving things alone.
    return Ask(parent, question) == QMessageBox::AcceptRole;
}

// A message with one OK button, titled as the catalogue's boxes are.
void Tell(QWidget* parent, const QString& name, const QString& text,
          const QString& informative = {})
{
    Message message = Notice(name, QMessageBox::Warning, text, informative);
    message.title = kTitle;
    Ask(parent, message);
}

} // namespace

// The order of the members matters here: model_ is built over store_, so store_ must be declared
// before it. The editor is given model_ and is declared last, so it is destroyed before the model
// it uses.
CatalogueActions::CatalogueActions(QString folder, TMainProg& main)
    : store_(std::move(folder)), model_(store_), main_(main),
      picker_([this] { return std::make_unique<CataloguePicker>(&main_); }),
      entryWindow_([this] { return std::make_unique<CatalogueEntryDialog>(&main_); }),
      editor_([this] {
          // The editor's import and export come back to this object with the editor's own parent
          // widget, so their dialogs appear over the window that asked and not over the main
          // window.
          return std::make_unique<CatalogueEditor>(
              model_, [this](QWidget* parent) { Import(parent); },
              [this](QWidget* parent) { Export(parent); });
      })
{
    // model_ was built while the store was still unread, so its rows have to be refreshed after
    // loading. A problem is reported last, when store and model are ready for use.
    store_.Load();
    model_.Refresh();
    if (!store_.Problem().isEmpty())
        Tell(&main_, QStringLiteral("CatalogueProblem"), store_.Problem());
}

void CatalogueActions::Run(CatalogueCommand command)
{
    switch (command) {
    case CatalogueCommand::Pick:
        Pick();
        break;
    case CatalogueCommand::AddCurrent:
        AddCurrent();
        break;
    case CatalogueCommand::Edit:
        Edit();
        break;
    case CatalogueCommand::Import:
        Import(&main_);
        break;
    case CatalogueCommand::Export:
        Export(&main_);
        break;
    }
}

void CatalogueActions::Pick()
{
    // Nothing picked leaves the main window's fields as they are.
    const std::optional<CatalogueEntry> picked = Picker().Pick(store_.Entries());
    if (picked)
        main_.FillFromCatalogue(*picked);
}

void CatalogueActions::AddCurrent()
{
    CatalogueEntry figures = main_.CurrentFigures();
    // The figures first: the names are asked only for figures the catalogue can keep.
    CatalogueEntry check = figures;
    // Only the copy gets this name, so that a name not yet entered cannot be the reason for a
    // refusal. The figures go on to the entry window without it.
    check.test = QStringLiteral("Test");
    if (const QString reason = CheckEntry(check); !reason.isEmpty()) {
        ShowErrorBox(&main_, QStringLiteral("Die Angaben können nicht in den Katalog: ") + reason);
        return;
    }
    const std::optional<CatalogueEntry> entry = EntryWindow().Ask(figures);
    if (!entry)
        return;
    const std::vector<CatalogueEntry>& entries = store_.Entries();
    const auto present = std::find_if(entries.begin(), entries.end(), [&](const CatalogueEntry& e) {
        return SameSubtest(e, *entry);
    });
    // Kept as a bool because `present` points into the store's entries, which Put may change.
    // After Put, neither the iterator nor what it points to may be used, which is why the
    // confirmation names *entry.
    const bool replacing = present != entries.end();
    if (replacing &&
        !AskYesNo(&main_, QStringLiteral("CatalogueReplaceEntry"),
                  QStringLiteral("„%1“ steht schon im Katalog.").arg(DisplayName(*present)),
                  QStringLiteral("Sollen die neuen Angaben die alten ersetzen?"),
                  QStringLiteral("Ersetzen"), QStringLiteral("Behalten")))
        return;
    const FileResult result = model_.Put(*entry);
    if (!result) {
        ShowErrorBox(&main_, result.reason);
        return;
    }
    Confirm((replacing ? QStringLiteral("%1 im Katalog ersetzt")
                       : QStringLiteral("%1 in den Katalog aufgenommen"))
                .arg(Quoted(DisplayName(*entry))));
}

void CatalogueActions::Edit()
{
    CatalogueEditor& editor = Editor();
    // Refreshed at each call, since the editor is kept between calls. Showing a window that is
    // already open does not bring it forward, hence raise and activateWindow as well.
    model_.Refresh();
    editor.show();
    editor.raise();
    editor.activateWindow();
}

void CatalogueActions::Import(QWidget* parent)
{
    const std::optional<QString> name =
        AskFileName(parent, OpenQuestion(QStringLiteral("Testkatalog importieren"),
                                         {{QStringLiteral("CSV-Dateien (*.csv *.txt)"),
                                           {QStringLiteral("csv"), QStringLiteral("txt")}},
                                          {QStringLiteral("Alle Dateien (*)"), {}}}));
    if (!name)
        return;
    const CsvFileImport file = ReadCatalogueCsvFile(*name);
    // This is for a file that could not be read at all. Single bad rows do not end the import
    // here; they travel on in the result's problems.
    if (!file.read) {
        ShowErrorBox(parent, file.reason);
        return;
    }
    TakeImport(parent, *file.read);
}

// Nothing is written until both questions are settled: refusing the good rows leaves at once, and
// the merged list is built beside the store and saved in one step.
bool CatalogueActions::TakeImport(QWidget* parent, const CsvImport& read)
{
    if (!read.problems.empty()) {
        QStringList lines;
        for (std::size_t i = 0; i < read.problems.size() && i < kProblemsShown; ++i)
            lines << QStringLiteral("Zeile %1: %2")
                         .arg(read.problems[i].line)
                         .arg(read.problems[i].reason);
        // With 18 bad rows, 15 are listed and the last line reads "… und 3 weitere."; with exactly
        // 15 no such line is added.
        if (read.problems.size() > kProblemsShown)
            lines << QStringLiteral("… und %1 weitere.").arg(read.problems.size() - kProblemsShown);
        const QString text =
            read.problems.size() == 1
                ? QStringLiteral("Eine Zeile der Datei kann nicht übernommen werden:")
                : QStringLiteral("%1 Zeilen der Datei können nicht übernommen werden:")
                      .arg(read.problems.size());
        // Without a good row there is nothing to choose, so the user is told and not asked.
        if (read.entries.empty()) {
            Tell(parent, QStringLiteral("CatalogueImportNothing"), text,
                 lines.join(u'\n') + QStringLiteral("\n\nDie Datei enthält keine gute Zeile."));
            return false;
        }
        if (!AskYesNo(parent, QStringLiteral("CatalogueImportSome"), text, lines.join(u'\n'),
                      QStringLiteral("%1 gute übernehmen").arg(read.entries.size()),
                      QStringLiteral("Keine übernehmen"), QMessageBox::Warning))
            return false;
    }
    // Counted before the merge is saved: afterwards the imported entries would be in the store
    // themselves, and the count would no longer tell old from new. The closing message uses it
    // again.
    const int present = CountPresent(store_.Entries(), read.entries);
    bool replace = false;
    if (present > 0)
        replace = AskYesNo(
            parent, QStringLiteral("CatalogueImportReplace"),
            present == 1
                ? QStringLiteral("Ein Test der Datei steht schon im Katalog.")
                : QStringLiteral("%1 Tests der Datei stehen schon im Katalog.").arg(present),
            QStringLiteral("Gleicher Test und Untertest: sollen die Angaben der Datei "
                           "die des Katalogs ersetzen oder sollen diese bleiben?"),
            QStringLiteral("Ersetzen"), QStringLiteral("Behalten"));
    CatalogueMerge merge = MergeImport(store_.Entries(), read.entries, replace);
    // Nothing to take, for instance when all entries are present and the user keeps the old ones:
    // the catalogue is not rewritten and no confirmation appears.
    if (merge.taken == 0)
        return false;
    const int taken = merge.taken;
    if (!Save(parent, std::move(merge.entries)))
        return false;
    QString text = Counted(taken, QStringLiteral("Eintrag"), QStringLiteral("Einträge")) +
                   QStringLiteral(" importiert");
    // With 3 taken and 2 present, the message ends in ", 2 schon vorhandene behalten" if the old
    // ones stay and in ", 2 ersetzt" if they were replaced.
    if (present > 0) {
        text += replace ? QStringLiteral(", %1 ersetzt").arg(present)
                        : QStringLiteral(", %1 schon vorhandene behalten").arg(present);
    }
    Confirm(text);
    return true;
}

void CatalogueActions::Export(QWidget* parent)
{
    const std::optional<QString> name = AskFileName(
        parent, SaveQuestion({{QStringLiteral("CSV-Datei (*.csv)"), {QStringLiteral("csv")}}}));
    if (!name)
        return;
    // Held in an optional so that it can be ended by hand: the busy cursor must be gone before the
    // error box or the confirmation appears, not at the end of the method.
    std::optional<BusyCursor> busy(std::in_place);
    const FileResult result = WriteFileReplacing(*name, CatalogueCsv(store_.Entries()));
    busy.reset();
    if (!result) {
        ShowErrorBox(parent, result.reason);
        return;
    }
    Confirm(QStringLiteral("%1 als %2 exportiert")
                .arg(Counted(static_cast<qsizetype>(store_.Entries().size()),
                             QStringLiteral("Eintrag"), QStringLiteral("Einträge")),
                     Quoted(QFileInfo(*name).fileName())));
}

// `entries` is the whole new catalogue, not an addition: what is missing from it is dropped.
// TakeImport therefore passes the merged list.
bool CatalogueActions::Save(QWidget* parent, std::vector<CatalogueEntry> entries)
{
    const FileResult result = model_.Replace(std::move(entries));
    if (!result)
        ShowErrorBox(parent, result.reason);
    return result.ok;
}

} // namespace mirelo
