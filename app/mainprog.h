// The main window: parameter data, the invariance check and the classification with their
// outputs, the menu and the status bar with the record counts.
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QLabel;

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

    // Calculation state.
    double zInv() const { return zInv_; }
    const QString& invSuffix() const { return invSuffix_; }

    // Handlers.
    void aselectChange();
    void BCalcClick();
    void QuitClick();

private:
    void FormCreate();
    template <class Method> auto guarded(Method method);

    std::unique_ptr<Ui::TMainProg> ui;
    QLabel* statusPanel0 = nullptr; // record count of the invariance table
    QLabel* statusPanel1 = nullptr; // record count of the classification table

    double zInv_ = 1.96;
    QString invSuffix_;
};
