// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the windows ask: an installed asker sees every box and answers it at once; the
// program's own asker shows the box the message describes and answers the button chosen.
#include "gui/asker.h"
#include "tests/support/testsupport.h"

#include <QTest>

using namespace mirelo;

namespace
{

// Puts one question to both kinds of asker and checks which one answers. Question() builds the
// same message for every case. Answering keeps the name of each message it is given and returns a
// fixed role, so a test can tell which asker was reached and how often. ScopedAsker installs an
// asker for the length of a block, and blocks may nest; with none installed, Ask shows a real box,
// and a BoxAnswerer made beforehand presses the button and keeps what the box showed.
struct Answering : Asker {
    explicit Answering(QMessageBox::ButtonRole reply) : answer(reply) {}
    QMessageBox::ButtonRole Ask(QWidget*, const Message& message) override
    {
        seen << message.name;
        return answer;
    }
    QMessageBox::ButtonRole answer;
    QStringList seen;
};

// The default and the escape role are both AcceptRole, so Enter and Escape must lead to the same
// answer; only a press on "Verwerfen" gives DestructiveRole.
Message Question()
{
    return {QStringLiteral("RestoreQuestion"),
            QMessageBox::Question,
            QStringLiteral("Mirelo"),
            QStringLiteral("Ergebnisse der letzten Sitzung wiederherstellen?"),
            QStringLiteral("Gesichert sind: 2 Zeilen"),
            {{QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole},
             {QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole}},
            QMessageBox::AcceptRole,
            QMessageBox::AcceptRole};
}

} // namespace

class AskerTest : public QObject
{
    Q_OBJECT

private slots:
    void installedAskerAnswers();
    void boxAsker_data();
    void boxAsker();
};

void AskerTest::installedAskerAnswers()
{
    Answering outer(QMessageBox::DestructiveRole);
    {
        ScopedAsker first(outer);
        QCOMPARE(Ask(nullptr, Question()), QMessageBox::DestructiveRole);
        Answering inner(QMessageBox::AcceptRole);
        {
            ScopedAsker second(inner);
            QCOMPARE(Ask(nullptr, Question()), QMessageBox::AcceptRole);
        }
        // The inner asker lives one block longer than its ScopedAsker, so its list can still be
        // read here.
        QCOMPARE(inner.seen, QStringList{"RestoreQuestion"});
        // The one installed before is back.
        QCOMPARE(Ask(nullptr, Question()), QMessageBox::DestructiveRole);
    }
    // Two of the three questions came here, one before and one after the nested block.
    QCOMPARE(outer.seen, (QStringList{"RestoreQuestion", "RestoreQuestion"}));
}

void AskerTest::boxAsker_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<QMessageBox::ButtonRole>("answer");

    QTest::newRow("a button") << "Verwerfen" << QMessageBox::DestructiveRole;
    QTest::newRow("Enter: the default button") << "Enter" << QMessageBox::AcceptRole;
    QTest::newRow("Escape: the escape button") << "Escape" << QMessageBox::AcceptRole;
}

void AskerTest::boxAsker()
{
    QFETCH(QString, press);
    QFETCH(QMessageBox::ButtonRole, answer);

    // This must stand before Ask, which returns only once the box has been answered.
    BoxAnswerer box(press);
    QCOMPARE(Ask(nullptr, Question()), answer);
    QCOMPARE(box.seen, QStringList{"RestoreQuestion"});
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.text, QStringLiteral("Ergebnisse der letzten Sitzung wiederherstellen?"));
    QCOMPARE(box.informative, QStringLiteral("Gesichert sind: 2 Zeilen"));
    // The names are compared in alphabetical order, not in the order Question() gives them.
    QCOMPARE(box.buttons, (QStringList{"Verwerfen", "Wiederherstellen"}));
    QCOMPARE(box.defaultButton, QStringLiteral("Wiederherstellen"));
    QCOMPARE(box.escapeButton, QStringLiteral("Wiederherstellen"));
}

QTEST_MAIN(AskerTest)
#include "asker_test.moc"
