// The information window: a fixed text about the program and its use.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui
{
class TFInfo;
}

class TFInfo : public QWidget
{
    Q_OBJECT

public:
    explicit TFInfo(QWidget* parent = nullptr);
    ~TFInfo() override;

    void okbutClick();

private:
    std::unique_ptr<Ui::TFInfo> ui;
};
