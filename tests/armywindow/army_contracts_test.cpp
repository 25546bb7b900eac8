// The army's contracts: the column "Требования" says what the contracts' check of the same
// designs under the same world says, under world.ini as read and after a coefficient edit in
// the designer window; its text, colour, tool tip and sorting, and the filter of the broken
// ones.
#include "armywindow/armywindow.h"
#include "contracts/contracts.h"
#include "document/designdocument.h"
#include "script/requirement.h"
#include "support/designer.h"

#include <QCheckBox>
#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace designer;
using designer::testing::Designer;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("can't read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
}

// An example design with requirement lines after its comment header.
QByteArray withRequirements(const QString& name, const QByteArray& lines) {
    const QByteArray text = fileBytes(QStringLiteral(UD_EXAMPLES_DIR "/") + name);
    qsizetype at = 0;
    while (at < text.size() && text[at] == '#')
        at = text.indexOf('\n', at) + 1;
    return text.left(at) + lines + text.mid(at);
}

// The examples with contracts: the assault unit's energy balance (202,6 MJ/s) turns
// negative when the reactor gives 5 MJ/s a tonne instead of 20, the scout has no reactor and
// keeps its contract, the heavy tank carries none.
struct Fixture {
    Fixture() : form(d.start()), document(form) {
        document.takeStartup();
        writeFile(folder.filePath(QStringLiteral("assault.ud")),
                  withRequirements(QStringLiteral("assault.ud"),
                                   "require enerTotal >= 0\nrequire massTotal <= 400\n"));
        writeFile(folder.filePath(QStringLiteral("scout.ud")),
                  withRequirements(QStringLiteral("scout.ud"),
                                   "require bodyMaxVelocity >= 0,5\nrequire massTotal <= 200\n"));
        writeFile(folder.filePath(QStringLiteral("heavy-tank.ud")),
                  fileBytes(QStringLiteral(UD_EXAMPLES_DIR "/heavy-tank.ud")));
        window = std::make_unique<ArmyWindow>(
            document, pool, 1.0, nullptr,
            ArmyWindow::Options{settings.filePath(QStringLiteral("army.ini"))});
        window->chooseFolder(folder.path());
    }
    ArmyModel& model() { return window->model(); }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!model().busy(), 20000); }
    void edit(TextField& field, const QString& text) {
        DesignDocument::Step step{2, [] { return QStringLiteral("edit"); },
                                  [&field] { return field.text(); }};
        document.userAction(step, [&] { form.userEdit(field, text); });
    }
    QString cell(const char* file, int role = Qt::DisplayRole) {
        const int row = model().rowOf(QString::fromLatin1(file));
        return model().index(row, model().contractsColumn()).data(role).toString();
    }
    // The contracts' check of the folder's designs under the world, one per design file in
    // the order of the names.
    std::vector<ContractCheck> check(const IniDocument& world) {
        auto contracts = std::make_shared<std::vector<Contract>>();
        for (int row = 0; row < model().rowCount(); ++row) {
            const QString path = model().index(row, 0).data(ArmyModel::PathRole).toString();
            const QString text = QString::fromUtf8(fileBytes(path));
            contracts->push_back(makeContract(path, text, designRequirements(text)));
        }
        return *checkContracts(pool, contracts, world, u',');
    }
    // The column equals the check, requirement for requirement.
    void compareWithCheck(const IniDocument& world) {
        const std::vector<ContractCheck> checks = check(world);
        QCOMPARE(checks.size(), std::size_t(3));
        for (int row = 0; row < model().rowCount(); ++row) {
            const ContractCheck& expected = checks[static_cast<std::size_t>(row)];
            const std::vector<RequirementCheck>& shown = model().requirementChecks(row);
            QCOMPARE(shown.size(), expected.requirements.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                QCOMPARE(shown[i].verdict, expected.requirements[i].verdict);
                QCOMPARE(shown[i].shown, expected.requirements[i].shown);
            }
            QCOMPARE(model().brokenRequirements(row), static_cast<int>(expected.broken()));
        }
    }

    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    QTemporaryDir folder;
    QTemporaryDir settings;
    WorkerPool pool;
    std::unique_ptr<ArmyWindow> window;
};

} // namespace

class ArmyContractsTest : public QObject {
    Q_OBJECT

private slots:
    void theColumnEqualsTheCheckUnderTwoWorlds();
    void sortingAndTheFilterOfTheBroken();
};

void ArmyContractsTest::theColumnEqualsTheCheckUnderTwoWorlds() {
    Fixture f;
    f.settle();
    const IniDocument asRead(f.d.readFile());
    f.compareWithCheck(asRead);
    QCOMPARE(f.cell("assault.ud"), QStringLiteral("✓ 2"));
    QCOMPARE(f.cell("scout.ud"), QStringLiteral("✓ 2"));
    QCOMPARE(f.cell("heavy-tank.ud"), QString());
    QVERIFY(!f.model()
                 .index(f.model().rowOf(QStringLiteral("assault.ud")), f.model().contractsColumn())
                 .data(Qt::ForegroundRole)
                 .isValid());
    QCOMPARE(f.cell("assault.ud", Qt::ToolTipRole), QString());

    // An edit in the designer window, not saved: the assault unit breaks its energy
    // requirement, 202,6 - 15 * (20 - 5) = -22,4.
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5"));
    f.settle();
    IniDocument edited(f.d.readFile());
    edited.setValue(u"main", u"koeffReactorEnergy", u"5");
    f.compareWithCheck(edited);
    QCOMPARE(f.cell("assault.ud"), QStringLiteral("✗ 1 из 2"));
    QCOMPARE(f.cell("assault.ud", Qt::ToolTipRole), QStringLiteral("enerTotal >= 0: -22,4"));
    const QModelIndex assault =
        f.model().index(f.model().rowOf(QStringLiteral("assault.ud")), f.model().contractsColumn());
    const QColor colour = assault.data(Qt::ForegroundRole).value<QColor>();
    QVERIFY(colour.red() > 2 * colour.green());
    QVERIFY(assault.data(ArmyModel::ChangedRole).toBool());
    QCOMPARE(f.cell("scout.ud"), QStringLiteral("✓ 2"));
    QCOMPARE(f.cell("heavy-tank.ud"), QString());

    // Undone: the contract holds again.
    f.document.history().undo();
    f.settle();
    QCOMPARE(f.cell("assault.ud"), QStringLiteral("✓ 2"));
}

void ArmyContractsTest::sortingAndTheFilterOfTheBroken() {
    Fixture f;
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5"));
    f.settle();
    ArmyFilter& proxy = f.window->filter();
    const int column = f.model().contractsColumn();
    // No contract, then by the requirements broken.
    proxy.sort(column, Qt::AscendingOrder);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("heavy-tank.ud"));
    QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("assault.ud"));
    proxy.sort(column, Qt::DescendingOrder);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("assault.ud"));

    auto* brokenOnly = f.window->findChild<QCheckBox*>(QStringLiteral("brokenOnly"));
    QVERIFY(brokenOnly);
    brokenOnly->setChecked(true);
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("assault.ud"));
    // The filter follows the coefficients: mended, the row goes.
    f.document.history().undo();
    f.settle();
    QCOMPARE(proxy.rowCount(), 0);
    brokenOnly->setChecked(false);
    QCOMPARE(proxy.rowCount(), 3);
}

QTEST_MAIN(ArmyContractsTest)
#include "army_contracts_test.moc"
