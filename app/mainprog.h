// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: parameter data, the invariance check and the classification with their
// outputs, the menu and the status bar with the record counts.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "calc/classification.h"
#include "calc/invariance.h"
#include "records/recordstore.h"

class QLabel;
class QLineEdit;

namespace Ui
{
class TMainProg;
}

namespace mirelo
{

class FieldRules;
class RecordModel;
struct CatalogueEntry;

// The case items of the "Datei" menu.
enum class CaseCommand { New, Open, Save, SaveAs };

// The items of the "Testkatalog" menu.
enum class CatalogueCommand { Pick, AddCurrent, Edit, Import, Export };

class TMainProg : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainProg(QWidget* parent = nullptr);
    ~TMainProg() override;

    // The information window, asked for when it is to be shown (it may be built then).
    void setInfoWindow(std::function<QWidget*()> info) { FInfo_ = std::move(info); }
    // The invariance table and the classification table: their rows, and their windows, asked
    // for when they are to be shown.
    void setTables(RecordModel& invariance, RecordModel& classification,
                   std::function<QWidget*()> invarianceWindow,
                   std::function<QWidget*()> classificationWindow);
    // Carries out the items of the "Testkatalog" menu; the catalogue is read on first use.
    void setCatalogueCommands(std::function<void(CatalogueCommand)> run)
    {
        catalogueCommands_ = std::move(run);
    }
    // Fills the fields from a catalogue entry as if it were typed, each through its own rules:
    // the name, the reliability, the sample size when known, and the scale (its preset when M
    // and SD are exactly a preset's, else "benutzerdefiniert" with M and SD). The focus then
    // goes to the test score.
    void FillFromCatalogue(const CatalogueEntry& entry);
    // The figures the fields hold now, as an entry without test and subtest: the name as its
    // short name, M, SD, the reliability and the sample size (only one the user typed or picked:
    // the field's starting value is nobody's).
    CatalogueEntry CurrentFigures() const;

    // Carries out the case items of the "Datei" menu; they also add the open case to the title.
    void setCaseCommands(std::function<void(CaseCommand)> run) { caseCommands_ = std::move(run); }
    // The window's title without a case: the program, its version and its subject.
    static QString Caption();

    // Asked before the program ends by "Beenden" or the close button; false keeps it running.
    void setQuitGuard(std::function<bool()> mayQuit) { mayQuit_ = std::move(mayQuit); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Handlers, named after control and event.
    void FormCreate();
    void FormActivate();
    void aselectChange();
    void BCalcClick();
    void skalaChange();
    void klaselChange();
    void Updatenks();
    void MeditChange();
    void NksautoClick();
    void KlcalcClick();
    void BAddToTableClick();
    void kladdClick();
    void BTabelleClick();
    void kltableClick();
    void QuitClick();
    void Information2Click();
    void releditExit();
    void nksetExit();

    // Moves the focus to the next control of the window's focus cycle after `control` that is
    // a tab stop, enabled and visible, wrapping around.
    void FocusNext(QWidget* control);

    template <class Method> auto guarded(Method method);
    // Ends a classification that could not be made: its output fields cleared, no result to
    // add, the error box, and then the focus in `field` (the first field that could not be
    // read) with its text selected; without a field the focus stays where it was.
    void classificationFailed(QLineEdit* field);
    void addPendingRecord(RecordModel* table,
                          const std::optional<ClassificationSource>& source = std::nullopt);
    void showRecordCounts();
    void recordsRestored();
    // "Ergebnis kopieren": the sentence of the result shown last (while it is still shown).
    void ErgebnisKopierenClick();
    // The interval picture and "Ergebnis kopieren" follow the results shown.
    void showResultState();

    std::unique_ptr<Ui::TMainProg> ui_;
    QLabel* statusPanel0_ = nullptr; // record count of the invariance table
    QLabel* statusPanel1_ = nullptr; // record count of the classification table
    FieldRules* fieldRules_ = nullptr;
    QList<QWidget*> focusOrder_; // every control in focus order, tab stops or not
    std::function<QWidget*()> FInfo_;
    RecordModel* invarianceRecords_ = nullptr;     // the invariance table's rows
    RecordModel* classificationRecords_ = nullptr; // the classification table's rows
    std::function<QWidget*()> invarianceWindow_;
    std::function<QWidget*()> classificationWindow_;
    TabRecord pendingRecord_; // the record being put together by an add
    std::function<bool()> mayQuit_;
    std::function<void(CatalogueCommand)> catalogueCommands_;
    std::function<void(CaseCommand)> caseCommands_;

    // The error probabilities selected for the next calculation (zInv with invSuffix, zKl).
    SignificanceLevel invLevel_ = kSignificanceLevels[kDefaultSignificanceLevel];
    ErrorProbability klLevel_ = kErrorProbabilities[kDefaultErrorProbability];
    int nksDigit_ = 0;         // minus the number of decimals of the classification bounds
    bool sampleGiven_ = false; // the sample size was typed or picked, not the field's default

    // The last successful calculation of each kind as its output fields show it, with what it
    // was computed from; "Hinzufügen" records exactly this. Empty once the fields are cleared
    // by an add or the calculation failed.
    std::optional<InvarianceCheck> shownInvariance_;
    std::optional<ClassificationCheck> shownClassification_;
    bool classificationShownLast_ = false; // of the two results, the classification came last
};

} // namespace mirelo
