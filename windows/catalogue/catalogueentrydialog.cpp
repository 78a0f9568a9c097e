// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/catalogue/catalogueentrydialog.h"

#include "gui/enterpressesbutton.h"
#include "gui/errorreport.h"
#include "records/textrule.h"
#include "ui_catalogueentrydialog.h"

namespace mirelo
{

namespace
{

// Turns figures that are already known into a full catalogue entry by asking for the names that
// belong to them. Ask stores the figures, fills the window and waits; the accept button builds the
// entry from the fields and closes the window only if CheckEntry has no objection. The entry is
// then built once more as the answer, so what is returned has passed the check.
QString FieldText(const QLineEdit* field)
{
    return SingleLineText(field->text()).trimmed();
}

} // namespace

CatalogueEntryDialog::CatalogueEntryDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFKatalogEintrag>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->Aufnehmen, &QPushButton::clicked, this, &CatalogueEntryDialog::AufnehmenClick);
    connect(ui->Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    EnterPressesButton::ApplyTo(this);
}

CatalogueEntryDialog::~CatalogueEntryDialog() = default;

std::optional<CatalogueEntry> CatalogueEntryDialog::Ask(const CatalogueEntry& figures)
{
    figures_ = figures;
    // The reliability is a whole number of hundredths, padded to two digits: 87 gives "0.87" and 5
    // gives "0.05", not "0.5".
    QString values = QStringLiteral("M %1, SD %2, Reliabilität 0.%3")
                         .arg(figures.mean, figures.sd)
                         .arg(figures.reliability, 2, 10, QLatin1Char('0'));
    if (figures.sampleSize)
        values += QStringLiteral(", Stichprobengröße %1").arg(*figures.sampleSize);
    ui->LWerte->setText(values);
    // The window can be asked more than once, so texts from the previous time are removed.
    for (QLineEdit* field : {ui->ETest, ui->EUntertest, ui->EAnmerkung})
        field->clear();
    ui->EKurzname->setText(figures.shortName);
    ui->ETest->setFocus(Qt::OtherFocusReason);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return entry();
}

// Starts from the stored figures and replaces only the four text fields, so the numbers pass
// through unchanged.
CatalogueEntry CatalogueEntryDialog::entry() const
{
    CatalogueEntry entry = figures_;
    entry.test = FieldText(ui->ETest);
    entry.subtest = FieldText(ui->EUntertest);
    entry.shortName = FieldText(ui->EKurzname);
    entry.note = FieldText(ui->EAnmerkung);
    return entry;
}

void CatalogueEntryDialog::AufnehmenClick()
{
    // An empty reason means the entry is acceptable; any other text is shown and the window stays
    // open with the input kept.
    const QString reason = CheckEntry(entry());
    if (!reason.isEmpty()) {
        ShowErrorBox(this, reason);
        ui->ETest->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

} // namespace mirelo
