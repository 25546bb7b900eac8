// The panel of the design's requirements: each row is the requirement, its field's text
// and --check's verdict, and follows the user's actions (a coefficient typed, undo); adding,
// editing and removing are one named step each, undone with the history and saved with the
// design; the box refuses a requirement a design file would refuse, with the same reason in
// the window's language.
#include "document/designdocument.h"
#include "requirementspanel/requirementdialog.h"
#include "requirementspanel/requirementspanel.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "support/designer.h"
#include "support/files.h"
#include "support/translator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

using namespace designer;
using designer::testing::Designer;
using designer::testing::MarkingTranslator;

namespace {

using designer::testing::fileText;

Requirement requirement(const char* text) {
    return parseRequirement(QString::fromUtf8(text));
}

QStringList texts(const std::vector<Requirement>& list) {
    QStringList out;
    for (const Requirement& r : list)
        out << r.text();
    return out;
}

// A live designer (decimal comma) with its document and the panel over them, shown; the
// panel's questions are answered from answers, in their order.
struct Fixture {
    Fixture() : form(d.start(u',')), document(form) {
        document.takeStartup();
        panel = std::make_unique<RequirementsPanel>(document, 1.0);
        panel->setAskRequirement([this](QWidget*, const std::optional<Requirement>& current) {
            asked.push_back(current);
            if (whileAsked)
                std::exchange(whileAsked, {})();
            std::optional<Requirement> answer = answers.front();
            answers.pop_front();
            return answer;
        });
        panel->show();
    }

    // The designer window's opening of a design: from start-up, as one step.
    void open(const char* name) {
        const QString text =
            fileText(QStringLiteral(UD_EXAMPLES_DIR "/") + QLatin1StringView(name));
        document.userAction({}, [&] {
            form.restoreAndShow(document.startup());
            runDesign(form, text);
        });
    }
    // The user types a field's whole text: one step.
    void type(const char* name, const QString& text) {
        TextField& field = *form.findTextField(QLatin1StringView(name));
        document.userAction({}, [&] { form.userEdit(field, text); });
    }
    QTableWidget* table() const { return panel->findChild<QTableWidget*>("requirements"); }
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    bool red(int row) const {
        return table()->item(row, 2)->foreground().color() == QColor(0xd0, 0x20, 0x20) &&
               table()->item(row, 1)->foreground().color() == QColor(0xd0, 0x20, 0x20);
    }
    void select(int row) const { table()->setCurrentCell(row, 0); }
    void click(const char* button) const { panel->findChild<QPushButton*>(button)->click(); }

    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    std::unique_ptr<RequirementsPanel> panel;
    std::deque<std::optional<Requirement>> answers;
    std::vector<std::optional<Requirement>> asked;
    std::function<void()> whileAsked; // done once, while the next question is open
};

} // namespace

class RequirementsPanelTest : public QObject {
    Q_OBJECT

private slots:
    // The assault under the built-in world holds both; a reactor coefficient typed down to
    // 3 leaves it without energy: that row turns ✗ and red with the value the window shows,
    // the other stays ✓; undo brings it back. A requirement on a field the designer lacks
    // is ✗ with no value.
    void followsTheLiveDesign() {
        Fixture f;
        f.open("assault.ud");
        // The balance shown, 202,6, meets both bounds exactly.
        f.document.setRequirements(
            {requirement("enerTotal <= 202,6"), requirement("enerTotal >= 202,6")},
            QStringLiteral("exact"));
        QCOMPARE(f.cell(0, 2), QStringLiteral("✓"));
        QCOMPARE(f.cell(1, 2), QStringLiteral("✓"));
        f.document.setRequirements({requirement("enerTotal >= 0"), requirement("buildTime <= 720")},
                                   QStringLiteral("contract"));
        QCOMPARE(f.table()->rowCount(), 2);
        QCOMPARE(f.cell(0, 0), QStringLiteral("enerTotal >= 0"));
        QCOMPARE(f.cell(0, 1), QStringLiteral("202,6"));
        QCOMPARE(f.cell(0, 2), QStringLiteral("✓"));
        QCOMPARE(f.cell(1, 1), f.form.findTextField("buildTime")->text());
        QCOMPARE(f.cell(1, 2), QStringLiteral("✓"));
        QVERIFY(!f.red(0));

        f.type("koeffReactorEnergy", QStringLiteral("3"));
        QTRY_COMPARE(f.cell(0, 2), QStringLiteral("✗"));
        QCOMPARE(f.cell(0, 1), QStringLiteral("-52,4"));
        QCOMPARE(f.panel->rows()[0].verdict, Verdict::Broken);
        QVERIFY(f.red(0));
        QCOMPARE(f.cell(1, 2), QStringLiteral("✓"));
        QVERIFY(!f.red(1));

        f.document.history().undo();
        QTRY_COMPARE(f.cell(0, 2), QStringLiteral("✓"));
        QCOMPARE(f.cell(0, 1), QStringLiteral("202,6"));
        QVERIFY(!f.red(0));

        // A hidden panel reads the fields again when it is shown.
        f.panel->hide();
        f.type("koeffReactorEnergy", QStringLiteral("3"));
        f.panel->show();
        QCOMPARE(f.cell(0, 2), QStringLiteral("✗"));

        Requirement unknown = requirement("enerTotal >= 0");
        unknown.field = QStringLiteral("noSuchField");
        f.document.setRequirements({unknown}, QStringLiteral("odd"));
        QCOMPARE(f.cell(0, 1), QStringLiteral("—"));
        QCOMPARE(f.cell(0, 2), QStringLiteral("✗"));
        QCOMPARE(f.panel->rows()[0].verdict, Verdict::NoField);
    }

    // Add, edit and remove are one named step each; undo and redo walk them back and forth;
    // an edit that changes nothing and a question the user cancels leave no step; what the
    // panel holds is the design's text and so what is saved.
    void editsAreStepsSavedWithTheDesign() {
        Fixture f;
        QUndoStack& history = f.document.history();
        const int start = history.count();

        f.answers = {requirement("bodyMaxVelocity >= 20"), requirement("buildTime <= 900")};
        f.click("add");
        f.click("add");
        QCOMPARE(history.count(), start + 2);
        QCOMPARE(history.undoText(), QStringLiteral("Требования: добавлено buildTime <= 900"));
        QCOMPARE(f.cell(1, 0), QStringLiteral("buildTime <= 900"));

        f.answers = {requirement("bodyMaxVelocity >= 25")};
        f.select(0);
        f.click("edit");
        QCOMPARE(f.asked.back()->text(), QStringLiteral("bodyMaxVelocity >= 20"));
        QCOMPARE(history.undoText(), QStringLiteral("Требования: изменено bodyMaxVelocity >= 20 → "
                                                    "bodyMaxVelocity >= 25"));

        // The same again, then a cancelled question: no step.
        f.answers = {requirement("bodyMaxVelocity >= 25"), std::nullopt, std::nullopt};
        f.select(0);
        f.click("edit");
        f.click("edit");
        f.click("add");
        QCOMPARE(history.count(), start + 3);

        // Removed through the table's context menu.
        f.select(1);
        const QList<QAction*> menu = f.table()->actions();
        const auto remove = std::find_if(menu.begin(), menu.end(), [](const QAction* a) {
            return a->objectName() == u"removeRequirement";
        });
        QVERIFY(remove != menu.end());
        (*remove)->trigger();
        QCOMPARE(history.undoText(), QStringLiteral("Требования: убрано buildTime <= 900"));
        QCOMPARE(texts(f.document.requirements()), QStringList{"bodyMaxVelocity >= 25"});
        QCOMPARE(f.table()->rowCount(), 1);

        history.undo();
        QCOMPARE(texts(f.document.requirements()),
                 (QStringList{"bodyMaxVelocity >= 25", "buildTime <= 900"}));
        QCOMPARE(f.table()->rowCount(), 2);
        history.undo();
        QCOMPARE(texts(f.document.requirements()),
                 (QStringList{"bodyMaxVelocity >= 20", "buildTime <= 900"}));
        QCOMPARE(f.cell(0, 0), QStringLiteral("bodyMaxVelocity >= 20"));
        history.redo();

        // Saved with the design and read back as they stand.
        const QString path = f.d.folder() + QStringLiteral("/contract.ud");
        QVERIFY(f.document.saveDesign(path, f.document.designText()).isEmpty());
        QCOMPARE(texts(designRequirements(fileText(path))),
                 (QStringList{"bodyMaxVelocity >= 25", "buildTime <= 900"}));
    }

    // The list changes while the box is open (an undo from elsewhere): the edit lands on the
    // requirement the box was opened for, found again by its text, and is refused when that
    // is no longer in the list.
    void anEditLandsOnTheRequirementItWasOpenedFor() {
        Fixture f;
        QUndoStack& history = f.document.history();
        f.answers = {requirement("bodyMaxVelocity >= 20"), requirement("buildTime <= 900")};
        f.click("add");
        f.click("add");
        f.select(0);
        f.click("remove");
        QCOMPARE(texts(f.document.requirements()), QStringList{"buildTime <= 900"});

        // Opened on the only row; the undo puts the removed one back before it.
        f.answers = {requirement("buildTime <= 800")};
        f.whileAsked = [&] { history.undo(); };
        f.select(0);
        f.click("edit");
        QCOMPARE(texts(f.document.requirements()),
                 (QStringList{"bodyMaxVelocity >= 20", "buildTime <= 800"}));
        QCOMPARE(history.undoText(), QStringLiteral("Требования: изменено buildTime <= 900 → "
                                                    "buildTime <= 800"));

        // Opened on the edited row; the undo turns it back to what it was: gone, refused.
        const int steps = history.count();
        f.answers = {requirement("buildTime <= 700")};
        f.whileAsked = [&] { history.undo(); };
        f.select(1);
        f.click("edit");
        QCOMPARE(texts(f.document.requirements()),
                 (QStringList{"bodyMaxVelocity >= 20", "buildTime <= 900"}));
        QCOMPARE(history.count(), steps);

        // Opened on the last row; the undo takes the row away: refused.
        history.redo();
        f.answers = {requirement("enerTotal >= 0"), requirement("enerTotal >= 1")};
        f.click("add");
        f.whileAsked = [&] { history.undo(); };
        f.select(2);
        f.click("edit");
        QCOMPARE(texts(f.document.requirements()),
                 (QStringList{"bodyMaxVelocity >= 20", "buildTime <= 800"}));
    }

    // The box takes what a design file's line takes and refuses the rest with the reason
    // the line would get, in the window's language, staying open.
    void boxRefusesWhatAFileRefuses() {
        const struct {
            const char* field;
            int op;
            const char* number;
            const char* refusal; // empty: taken
        } cases[] = {
            {"bodyMaxVelocity", 0, "20,5", ""},
            {"buildTime", 1, "900.5", ""},
            {"enerTotal", 2, " -3 ", ""},
            {"bodyMaxVelocity", 0, "2x", "неверное число '2x'"},
            {"bodyMaxVelocity", 0, "", "неверное число ''"},
            {"bodyMaxVelocity", 0, "1 2", "неверное число '1 2'"},
            {"noSuchField", 1, "1", "неизвестное поле 'noSuchField'"},
            {"", 1, "1", "неизвестное поле ''"},
        };
        Designer d;
        const TFormDesigner& form = d.start(u',');
        for (const auto& c : cases) {
            RequirementDialog box(form, 1.0);
            box.findChild<QComboBox*>("field")->setCurrentText(QString::fromUtf8(c.field));
            box.findChild<QComboBox*>("op")->setCurrentIndex(c.op);
            box.findChild<QLineEdit*>("number")->setText(QString::fromUtf8(c.number));
            box.accept();
            const QString refusal = QString::fromUtf8(c.refusal);
            QCOMPARE(box.refusal(), refusal);
            QCOMPARE(box.result() == QDialog::Accepted, refusal.isEmpty());
            QCOMPARE(box.requirement().has_value(), refusal.isEmpty());
            if (refusal.isEmpty())
                QCOMPARE(box.requirement()->text(), QString::fromUtf8(c.field) +
                                                        QStringLiteral(" ") +
                                                        (c.op == 0   ? ">= "
                                                         : c.op == 1 ? "<= "
                                                                     : "= ") +
                                                        QString::fromUtf8(c.number).trimmed());
        }

        // In the other language the reason follows, shown and switched while the box is open.
        RequirementDialog box(form, 1.0);
        box.findChild<QLineEdit*>("number")->setText(QStringLiteral("x"));
        box.accept();
        MarkingTranslator english("ScriptReasons");
        QCoreApplication::installTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(box.findChild<QLabel*>("refusal")->text(),
                 QStringLiteral("EN неверное число 'x'"));
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(box.findChild<QLabel*>("refusal")->text(), QStringLiteral("неверное число 'x'"));
    }

    // The panel's own box: a bad number keeps it open with the reason, the number put right
    // adds the requirement; editing starts from the row's requirement.
    void panelAsksWithTheBox() {
        Designer d;
        TFormDesigner& form = d.start(u',');
        DesignDocument document(form);
        document.takeStartup();
        RequirementsPanel panel(document, 1.0);
        panel.show();
        QStringList refusals;
        const auto answer = [&](const char* field, const char* number, bool retry) {
            QTimer::singleShot(0, [&, field, number, retry] {
                auto* box = dynamic_cast<RequirementDialog*>(QApplication::activeModalWidget());
                QVERIFY(box);
                box->findChild<QComboBox*>("field")->setCurrentText(QString::fromLatin1(field));
                box->findChild<QLineEdit*>("number")->setText(QString::fromLatin1(number));
                box->accept();
                refusals << box->refusal();
                if (retry) {
                    box->findChild<QLineEdit*>("number")->setText(QStringLiteral("20"));
                    box->accept();
                }
            });
        };
        answer("bodyMaxVelocity", "2x", true);
        panel.findChild<QPushButton*>("add")->click();
        QCOMPARE(refusals, QStringList{"неверное число '2x'"});
        QCOMPARE(texts(document.requirements()), QStringList{"bodyMaxVelocity >= 20"});

        QString started;
        QTimer::singleShot(0, [&] {
            auto* box = dynamic_cast<RequirementDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            started = box->findChild<QComboBox*>("field")->currentData().toString() + u' ' +
                      box->findChild<QLineEdit*>("number")->text();
            box->reject();
        });
        panel.findChild<QTableWidget*>("requirements")->setCurrentCell(0, 0);
        panel.findChild<QPushButton*>("edit")->click();
        QCOMPARE(started, QStringLiteral("bodyMaxVelocity 20"));
        QCOMPARE(texts(document.requirements()), QStringList{"bodyMaxVelocity >= 20"});
    }

    // Each sign opens the panel's box with that sign chosen, and OK writes it back: only the
    // number typed anew changes.
    void theBoxKeepsTheSign() {
        Designer d;
        TFormDesigner& form = d.start(u',');
        DesignDocument document(form);
        document.takeStartup();
        RequirementsPanel panel(document, 1.0);
        panel.show();
        const QStringList signs{QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("=")};
        std::vector<Requirement> list;
        for (const QString& sign : signs)
            list.push_back(
                parseRequirement(QStringLiteral("buildTime ") + sign + QStringLiteral(" 900")));
        document.setRequirements(list, QStringLiteral("signs"));
        for (int row = 0; row < 3; ++row) {
            QString chosen;
            QTimer::singleShot(0, [&] {
                auto* box = dynamic_cast<RequirementDialog*>(QApplication::activeModalWidget());
                QVERIFY(box);
                chosen = box->findChild<QComboBox*>("op")->currentText();
                box->findChild<QLineEdit*>("number")->setText(QStringLiteral("901"));
                box->accept();
            });
            panel.findChild<QTableWidget*>("requirements")->setCurrentCell(row, 0);
            panel.findChild<QPushButton*>("edit")->click();
            QCOMPARE(chosen, signs[row]);
            QCOMPARE(document.requirements()[static_cast<std::size_t>(row)].text(),
                     QStringLiteral("buildTime ") + signs[row] + QStringLiteral(" 901"));
        }
    }

    // By keyboard: Enter edits the chosen requirement, Delete removes it, Tab leaves the
    // table for the buttons; the arrows choose the row.
    void keys() {
        Fixture f;
        f.document.setRequirements({requirement("enerTotal >= 0"), requirement("buildTime <= 720")},
                                   QStringLiteral("contract"));
        QApplication::setActiveWindow(f.panel.get());
        QVERIFY(QTest::qWaitForWindowActive(f.panel.get()));
        QTableWidget* table = f.table();
        table->setFocus();
        f.select(0);
        QTest::keyClick(table, Qt::Key_Down);
        f.answers = {requirement("buildTime <= 700"), std::nullopt};
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(f.asked.size(), std::size_t{1});
        QCOMPARE(f.asked.back()->text(), QStringLiteral("buildTime <= 720"));
        QCOMPARE(texts(f.document.requirements()),
                 (QStringList{"enerTotal >= 0", "buildTime <= 700"}));
        QTest::keyClick(table, Qt::Key_Enter);
        QCOMPARE(f.asked.size(), std::size_t{2});

        f.select(0);
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(texts(f.document.requirements()), QStringList{"buildTime <= 700"});

        table->setFocus();
        f.select(0);
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.panel->findChild<QPushButton*>("add"));
    }

    // The box's list names each field with its caption beside it, in the window's language;
    // an item chosen is its field, and a name typed is taken as it is.
    void theBoxCaptionsItsFields() {
        Designer d;
        const TFormDesigner& form = d.start(u',');
        RequirementDialog box(form, 1.0);
        auto* field = box.findChild<QComboBox*>("field");
        const int mass = field->findData(QStringLiteral("massBody"));
        QVERIFY(mass >= 0);
        QCOMPARE(field->itemText(mass),
                 QStringLiteral("massBody — ") + controlName("massBody").text());
        QVERIFY(controlName("massBody").text() != QStringLiteral("massBody"));
        field->setCurrentIndex(mass);
        box.findChild<QLineEdit*>("number")->setText(QStringLiteral("300"));
        box.accept();
        QCOMPARE(box.requirement()->text(), QStringLiteral("massBody >= 300"));

        MarkingTranslator english("Design");
        QCoreApplication::installTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QVERIFY(field->itemText(mass).startsWith(u"massBody — EN "));
        // The chosen item stays chosen, in the language of now.
        QCOMPARE(field->currentText(), field->itemText(mass));
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);

        RequirementDialog typed(form, 1.0);
        typed.findChild<QComboBox*>("field")->setCurrentText(QStringLiteral("enerTotal"));
        typed.findChild<QLineEdit*>("number")->setText(QStringLiteral("0"));
        typed.accept();
        QCOMPARE(typed.requirement()->text(), QStringLiteral("enerTotal >= 0"));
        // Editing starts from the requirement's field, chosen in the list.
        RequirementDialog edited(form, 1.0);
        edited.setRequirement(requirement("massBody <= 200"));
        QCOMPARE(edited.findChild<QComboBox*>("field")->currentText(), field->itemText(mass));
    }

    // The texts follow a switch of language.
    void followsTheLanguage() {
        Fixture f;
        MarkingTranslator english("RequirementsPanel");
        QCoreApplication::installTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(f.panel->windowTitle(), QStringLiteral("EN Требования"));
        QCOMPARE(f.panel->findChild<QPushButton*>("add")->text(), QStringLiteral("EN Добавить…"));
        QCOMPARE(f.table()->horizontalHeaderItem(1)->text(), QStringLiteral("EN Значение"));
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(f.panel->windowTitle(), QStringLiteral("Требования"));
    }
};

QTEST_MAIN(RequirementsPanelTest)
#include "requirements_panel_test.moc"
