// The design as a document: each user action is one step of the history, undo and redo put
// the designer's whole state back without running a handler, steps of one control merge
// until the merge ends, the clean state follows what was opened, saved or started, and
// start-up then a design's lines is one step, run as one action of the user.
#include "document/designdocument.h"
#include "script/design.h"
#include "support/designer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace designer;
using designer::testing::Designer;

namespace {

struct History : ::testing::Test {
    History() : form(d.start()), document(form) { document.takeStartup(); }

    DesignDocument::Step step(int control, const QString& what, const Slider& slider) {
        return {control, [what] { return what; },
                [&slider] { return QString::number(slider.position()); }};
    }
    void slide(Slider& slider, int position, int control = 1) {
        document.userAction(step(control, QStringLiteral("slider"), slider),
                            [&] { form.userSlide(slider, position); });
    }

    Designer d;
    TFormDesigner& form;
    DesignDocument document;
};

TEST_F(History, UndoAndRedoPutTheWholeStateBackWithoutHandlers) {
    const TFormDesigner::Snapshot start = form.snapshot();
    slide(form.tbReactor, 20, 1);
    const TFormDesigner::Snapshot reactor = form.snapshot();
    // A step that ends in an error box: undo takes the error state back, redo brings it.
    document.userAction(
        {2, [] { return QStringLiteral("gun range"); }, [&] { return form.koeffGunRange.text(); }},
        [&] { form.userEdit(form.koeffGunRange, QString()); });
    ASSERT_EQ(d.errors().size(), 1);
    const TFormDesigner::Snapshot error = form.snapshot();
    ASSERT_EQ(document.history().count(), 2);

    document.history().undo();
    EXPECT_TRUE(form.snapshot() == reactor);
    document.history().undo();
    EXPECT_TRUE(form.snapshot() == start);
    document.history().redo();
    document.history().redo();
    EXPECT_TRUE(form.snapshot() == error);
    // Neither undo nor redo ran a handler that could show a box.
    EXPECT_TRUE(d.errors().isEmpty());
}

TEST_F(History, StepsOfOneControlMergeUntilTheMergeEnds) {
    // A drag: many positions, one step named by where it began and ended.
    for (int position = 1; position <= 30; ++position)
        slide(form.tbReactor, position);
    ASSERT_EQ(document.history().count(), 1);
    EXPECT_EQ(document.history().undoText(), QStringLiteral("slider: 0 → 30"));
    // Another control is a step of its own, and so is the same control after the merge ended.
    slide(form.tbRadar, 5, 2);
    slide(form.tbReactor, 31);
    EXPECT_EQ(document.history().count(), 3);
    document.endMerge();
    slide(form.tbReactor, 32);
    EXPECT_EQ(document.history().count(), 4);
    // An action that changed nothing leaves no step (a drag's release at its last place).
    document.endMerge();
    slide(form.tbReactor, 32);
    EXPECT_EQ(document.history().count(), 4);
}

TEST_F(History, ADragBackToItsStartLeavesNothingToUndo) {
    slide(form.tbReactor, 10);
    slide(form.tbReactor, 0);
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_FALSE(document.isModified());
}

TEST_F(History, TheCleanStateFollowsWhatWasSaved) {
    EXPECT_FALSE(document.isModified());
    slide(form.tbReactor, 10);
    EXPECT_TRUE(document.isModified());
    document.markSaved(QStringLiteral("/designs/scout.ud"));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.path(), QStringLiteral("/designs/scout.ud"));
    // Steps after a save never merge into the saved one.
    slide(form.tbReactor, 12);
    EXPECT_TRUE(document.isModified());
    document.history().undo();
    EXPECT_FALSE(document.isModified());
    document.history().undo();
    EXPECT_TRUE(document.isModified());
    document.history().redo();
    EXPECT_FALSE(document.isModified());
}

TEST_F(History, AThousandStepsGoBackToStartUp) {
    const TFormDesigner::Snapshot start = form.snapshot();
    Slider* sliders[] = {&form.tbReactor, &form.tbAkk, &form.tbRadar};
    for (int i = 0; i < 1000; ++i) {
        document.endMerge();
        slide(*sliders[i % 3], 1 + i % 7, 1 + i % 3);
    }
    ASSERT_EQ(document.history().count(), 1000);
    while (document.history().canUndo())
        document.history().undo();
    EXPECT_TRUE(form.snapshot() == start);
    EXPECT_FALSE(document.isModified());
}

TEST_F(History, AWholeStateIsOneStep) {
    slide(form.tbReactor, 20);
    const TFormDesigner::Snapshot before = form.snapshot();
    document.replaceState(document.startup(), [] { return QStringLiteral("new design"); });
    EXPECT_TRUE(form.snapshot() == document.startup());
    EXPECT_EQ(document.history().undoText(), QStringLiteral("new design"));
    document.history().undo();
    EXPECT_TRUE(form.snapshot() == before);
}

// Start-up, then a design's lines, is one step from wherever the unit stood: it leaves what
// the lines leave from start-up, undo puts back the state before it, and the file in use
// stays. The lines run as an action of the user: no other starts meanwhile.
TEST_F(History, StartUpThenTheLinesIsOneStepAndOneAction) {
    slide(form.tbReactor, 20);
    const QString lines = designText(form);
    const TFormDesigner::Snapshot designed = form.snapshot();
    document.markSaved(QStringLiteral("/designs/in use.ud"));
    slide(form.tbReactor, 5);
    slide(form.tbBodyMass, 300, 2);
    const TFormDesigner::Snapshot before = form.snapshot();

    int refused = 0;
    int ran = 0;
    const int listener = form.addActionListener([&] {
        EXPECT_TRUE(document.acting());
        if (!document.act([&] { ++ran; }))
            ++refused;
    });
    const int steps = document.history().count();
    document.runFromStartup(document.startup(), lines, [] { return QStringLiteral("replay"); });
    form.removeActionListener(listener);

    EXPECT_GT(refused, 0);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(document.acting());
    EXPECT_TRUE(form.snapshot() == designed);
    EXPECT_EQ(document.history().count(), steps + 1);
    EXPECT_EQ(document.history().undoText(), QStringLiteral("replay"));
    EXPECT_EQ(document.path(), QStringLiteral("/designs/in use.ud"));
    document.history().undo();
    EXPECT_TRUE(form.snapshot() == before);
    // Outside an action, an action runs.
    EXPECT_TRUE(document.act([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

// The contract is part of the document: an edit of it is one step that undo takes back,
// an opened design brings its own, a new design has none, and the goal dialog's answer
// (start-up then lines that carry none) keeps the one in place.
TEST_F(History, TheRequirementsAreStepsOfTheDocument) {
    int told = 0;
    QObject::connect(&document, &DesignDocument::requirementsChanged, [&] { ++told; });
    const auto named = [] { return QStringLiteral("requirements"); };
    const std::vector<Requirement> contract{
        parseRequirement(QStringLiteral("bodyMaxVelocity >= 20")),
        parseRequirement(QStringLiteral("enerTotal >= 0"))};
    document.setRequirements(contract, named);
    EXPECT_EQ(document.requirements(), contract);
    EXPECT_EQ(document.history().count(), 1);
    EXPECT_FALSE(document.history().isClean());
    // The same list again leaves no step.
    document.setRequirements(contract, named);
    EXPECT_EQ(document.history().count(), 1);
    EXPECT_TRUE(document.designText().contains(QStringLiteral("\nrequire enerTotal >= 0\n")));

    slide(form.tbReactor, 20);
    document.history().undo();
    EXPECT_EQ(document.requirements(), contract);
    document.history().undo();
    EXPECT_TRUE(document.requirements().empty());
    document.history().redo();
    EXPECT_EQ(document.requirements(), contract);
    EXPECT_EQ(told, 3);

    document.runFromStartup(document.startup(), QStringLiteral("slide tbAkk 3\ndump\n"), named);
    EXPECT_EQ(document.requirements(), contract);
    document.openDesign(QStringLiteral("/designs/scout.ud"),
                        QStringLiteral("require buildTime <= 900\nslide tbRadar 5\ndump\n"));
    ASSERT_EQ(document.requirements().size(), 1U);
    EXPECT_EQ(document.requirements()[0].text(), QStringLiteral("buildTime <= 900"));
    EXPECT_EQ(form.tbRadar.position(), 5);
    document.history().undo();
    EXPECT_EQ(document.requirements(), contract);
    document.history().redo();
    document.startNew();
    EXPECT_TRUE(document.requirements().empty());
}

// A design file as an editor may write it, with a byte-order mark before its first line,
// carriage returns and a comment after a requirement, opens with its contract and its unit.
TEST_F(History, ADesignAsEditorsWriteItOpens) {
    const QString path = QDir(d.folder()).filePath(QStringLiteral("edited.ud"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFrequire buildTime <= 900 # one factory\r\nslide tbRadar 5\r\ndump\r\n");
    file.close();
    const DesignDocument::DesignFile read = DesignDocument::readDesign(path);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.english().toStdString();
    document.openDesign(path, read.text);
    ASSERT_EQ(document.requirements().size(), 1U);
    EXPECT_EQ(document.requirements()[0].text(), QStringLiteral("buildTime <= 900"));
    EXPECT_EQ(document.requirements()[0].line, 1);
    EXPECT_EQ(form.tbRadar.position(), 5);
}

// A design and its CSV are written as every file is: a named pipe in the file's place is
// refused with its kind, stays a pipe and leaves the design unsaved; a link is written
// through and stays a link.
TEST_F(History, ADesignIsNeverSavedOverANamedPipe) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("scout.ud"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    slide(form.tbReactor, 10);
    const QString text = designText(form);
    const QString refused = document.saveDesign(pipe, text).text();
    EXPECT_EQ(refused, QStringLiteral("Не удалось сохранить проект %1: это именованный канал, а "
                                      "не обычный файл")
                           .arg(pipe));
    EXPECT_TRUE(document.exportCsv(pipe).text().contains(QStringLiteral("именованный канал")));
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    EXPECT_TRUE(document.isModified());

    const QString real = folder.filePath(QStringLiteral("real.ud"));
    const QString link = folder.filePath(QStringLiteral("link.ud"));
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_TRUE(document.saveDesign(link, text).isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile saved(real);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text);
    EXPECT_FALSE(document.isModified());
}

// The file questions start in the folder of the design in use, or in the current one.
TEST_F(History, TheFolderIsTheDesignsOrTheCurrentOne) {
    EXPECT_EQ(document.folder(), QDir::currentPath());
    document.markSaved(QStringLiteral("/designs/army/tank.ud"));
    EXPECT_EQ(document.folder(), QStringLiteral("/designs/army"));
    document.markSaved(QString());
    EXPECT_EQ(document.folder(), QDir::currentPath());
}

} // namespace
