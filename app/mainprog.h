// The main window: parameter data, the invariance check and the classification with their
// outputs, the menu and the status bar with the record counts.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

#include "tabrecord.h"

class FieldRules;
class QLabel;
class TFInfo;

namespace mirelo
{
class TFTabelle;
}

namespace Ui
{
class TMainProg;
}

class TMainProg : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainProg(QWidget* parent = nullptr);
    ~TMainProg() override;

    // The secondary windows, created after the main window.
    void setInfoWindow(TFInfo* info) { FInfo = info; }
    // The invariance table and the classification table.
    void setTableWindows(mirelo::TFTabelle* invariance, mirelo::TFTabelle* classification);
    // Asked before the program ends by "Beenden" or the close button; false keeps it running.
    void setQuitGuard(std::function<bool()> mayQuit) { mayQuit_ = std::move(mayQuit); }

    // Calculation state.
    double zInv() const { return zInv_; }
    const QString& invSuffix() const { return invSuffix_; }
    double zKl() const { return zKl_; }
    int nksDigit() const { return nksDigit_; }
    const QString& klVerdict() const { return klVerdict_; }

    // Handlers.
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
    void FormActivate();
    void QuitClick();
    void Information2Click();

    // Moves the focus to the next control of the window's focus cycle after `control` that is
    // a tab stop, enabled and visible, wrapping around.
    void FocusNext(QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void releditExit();
    void nksetExit();
    template <class Method> auto guarded(Method method);
    void addPendingRecord(mirelo::TFTabelle* table);
    void showRecordCounts();
    void recordsRestored();

    std::unique_ptr<Ui::TMainProg> ui;
    QLabel* statusPanel0 = nullptr; // record count of the invariance table
    QLabel* statusPanel1 = nullptr; // record count of the classification table
    FieldRules* fieldRules = nullptr;
    QList<QWidget*> focusOrder; // every control in focus order, tab stops or not
    TFInfo* FInfo = nullptr;
    mirelo::TFTabelle* FTabelle = nullptr;  // invariance table
    mirelo::TFTabelle* FTabelle2 = nullptr; // classification table
    mirelo::TTabRecord pendingRecord;       // the record being put together by an add
    std::function<bool()> mayQuit_;

    double zInv_ = 1.96;
    QString invSuffix_;
    double zKl_ = 0.0;
    int nksDigit_ = 0;  // minus the number of decimals of the classification bounds
    QString klVerdict_; // the verdict of the last classification, kept between calculations
};
