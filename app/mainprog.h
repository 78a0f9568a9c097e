// The main window: parameter data, the invariance check and the classification with their
// outputs, the menu and the status bar with the record counts.
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class FieldRules;
class QLabel;
class TFInfo;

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

    // Calculation state.
    double zInv() const { return zInv_; }
    const QString& invSuffix() const { return invSuffix_; }

    // Handlers.
    void aselectChange();
    void BCalcClick();
    void QuitClick();
    void Information2Click();

    // Moves the focus to the next control of the window's focus cycle after `control` that is
    // a tab stop, enabled and visible, wrapping around.
    void FocusNext(QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void releditExit();
    void nksetExit();
    template <class Method> auto guarded(Method method);

    std::unique_ptr<Ui::TMainProg> ui;
    QLabel* statusPanel0 = nullptr; // record count of the invariance table
    QLabel* statusPanel1 = nullptr; // record count of the classification table
    FieldRules* fieldRules = nullptr;
    QList<QWidget*> focusOrder; // every control in focus order, tab stops or not
    TFInfo* FInfo = nullptr;

    double zInv_ = 1.96;
    QString invSuffix_;
};
