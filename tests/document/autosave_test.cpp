// The autosave's bytes and the work left behind: a state comes back to the bit, bytes that
// are not the whole autosave of this designer are refused rather than restored half, the
// newest work is offered, and work that can't be read stays on disk for the user.
#include "document/autosave.h"
#include "document/designdocument.h"
#include "support/designer.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string_view>

using namespace designer;
using designer::testing::Designer;

namespace {

const QByteArray someWorld(32, 'w');

} // namespace

TEST(AutosaveBytes, AStateComesBackToTheBit) {
    Designer d;
    TFormDesigner& form = d.start();
    form.userSlide(form.tbBodyMass, 400);
    form.userSlide(form.tbReactor, 20);
    // An error state and an unsaved coefficient.
    form.userEdit(form.koeffGunRange, QStringLiteral("x"));
    const TFormDesigner::Snapshot state = form.snapshot();
    const QString path = QStringLiteral("/проекты/юнит.ud");

    const QByteArray saved = designDigest(QStringLiteral("select 4\n"));
    // Whatever of it was unsaved: the unit, the coefficients, both.
    for (const UnsavedWork unsaved :
         {UnsavedWork{true, false}, UnsavedWork{false, true}, UnsavedWork{true, true}}) {
        const std::optional<DecodedWork> back =
            decodeWork(encodeWork(state, path, someWorld, {}, saved, unsaved), form);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->state == state);
        EXPECT_EQ(back->designPath, path);
        EXPECT_EQ(back->world, someWorld);
        EXPECT_EQ(back->savedDesign, saved);
        EXPECT_TRUE(back->unsaved == unsaved);
    }

    // Work of the versions before windows told what was unsaved reads as work whose unit was
    // unsaved; before the design file's saved text was kept, as work whose saved text is not
    // known either.
    const QByteArray bytes = encodeWork(state, path, someWorld, {}, saved, {false, true});
    const qsizetype pathEnd = 8 + 4 + path.size() * 2;
    const qsizetype savedEnd = pathEnd + 4 + saved.size();
    QByteArray third = bytes.left(savedEnd) + bytes.mid(savedEnd + 1);
    third[7] = char(3);
    QByteArray second = bytes.left(pathEnd) + bytes.mid(savedEnd + 1);
    second[7] = char(2);
    for (const auto& [older, savedText] :
         {std::pair{third, saved}, std::pair{second, QByteArray()}}) {
        const std::optional<DecodedWork> old = decodeWork(older, form);
        ASSERT_TRUE(old);
        EXPECT_TRUE(old->state == state);
        EXPECT_EQ(old->designPath, path);
        EXPECT_EQ(old->world, someWorld);
        EXPECT_EQ(old->savedDesign, savedText);
        EXPECT_TRUE((old->unsaved == UnsavedWork{true, false}));
    }
}

// The contract comes back with the state; work kept before designs had one reads as work
// without any.
TEST(AutosaveBytes, TheRequirementsComeBackWithTheState) {
    Designer d;
    TFormDesigner& form = d.start();
    const std::vector<Requirement> contract{
        parseRequirement(QStringLiteral("bodyMaxVelocity >= 2,5")),
        parseRequirement(QStringLiteral("buildTime = 900"))};
    const std::optional<DecodedWork> back =
        decodeWork(encodeWork(form.snapshot(), QString(), someWorld, contract), form);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->requirements, contract);
    const std::optional<DecodedWork> none =
        decodeWork(encodeWork(form.snapshot(), QString(), someWorld), form);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->requirements.empty());

    // A list of lines that are not all requirements is damage.
    QByteArray damaged = encodeWork(form.snapshot(), QString(), someWorld);
    QDataStream out(&damaged, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << QStringList{QStringLiteral("require buildTime = 900"), QStringLiteral("slide tbGun 3")};
    EXPECT_FALSE(decodeWork(damaged, form));
    // A count of lines beyond the bytes left is refused before any room is taken for them.
    QByteArray huge = encodeWork(form.snapshot(), QString(), someWorld);
    QDataStream count(&huge, QIODevice::Append);
    count << quint32(1500000000) << QStringLiteral("require buildTime = 900");
    EXPECT_FALSE(decodeWork(huge, form));
}

TEST(AutosaveBytes, AnythingButAWholeAutosaveIsRefused) {
    Designer d;
    TFormDesigner& form = d.start();
    const QByteArray bytes = encodeWork(form.snapshot(), QString(), someWorld);
    QByteArray newerVersion = bytes;
    newerVersion[7] = char(5);
    // Work is kept only while something of it is unsaved, and only the unit and the
    // coefficients are told: another byte of what was unsaved is damage.
    ASSERT_EQ(bytes[8 + 4 + 4], char(1)); // the unit, after an empty path and saved text
    QByteArray nothingUnsaved = bytes;
    nothingUnsaved[8 + 4 + 4] = char(0);
    QByteArray unknownUnsaved = bytes;
    unknownUnsaved[8 + 4 + 4] = char(5);
    // The same state as the first version wrote it: no digest of the saved design nor of
    // the world after the design file's path (an empty path and an empty digest are four
    // bytes each).
    QByteArray previousVersion = bytes.left(12) + bytes.mid(12 + 4 + 4 + someWorld.size());
    previousVersion[7] = char(1);
    TFormDesigner::Snapshot closing = form.snapshot();
    closing.state = TFormDesigner::State::Closed;
    TFormDesigner::Snapshot fewer = form.snapshot();
    fewer.texts.pop_back();
    fewer.colors.pop_back();
    TFormDesigner::Snapshot beyond = form.snapshot();
    beyond.sliders[0].position = beyond.sliders[0].max + 1;
    TFormDesigner::Snapshot inverted = form.snapshot();
    inverted.sliders[1].min = inverted.sliders[1].max + 1;

    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"cut", bytes.left(bytes.size() - 1)},
        {"longer", bytes + QByteArray(1, '\0')},
        {"a newer version", newerVersion},
        {"nothing unsaved", nothingUnsaved},
        {"something else unsaved", unknownUnsaved},
        {"the first version", previousVersion},
        {"not an autosave", QByteArray("select 4\nslide tbReactor 20\n")},
        {"a closed window", encodeWork(closing, QString(), someWorld)},
        {"other controls", encodeWork(fewer, QString(), someWorld)},
        {"a slider beyond its maximum", encodeWork(beyond, QString(), someWorld)},
        {"a slider's range upside down", encodeWork(inverted, QString(), someWorld)},
        {"a cut digest of the world", encodeWork(form.snapshot(), QString(), someWorld.left(31))},
        {"a cut digest of the saved design",
         encodeWork(form.snapshot(), QString(), someWorld, {}, someWorld.left(31))},
    };
    for (const auto& [name, input] : cases)
        EXPECT_FALSE(decodeWork(input, form)) << name;
}

// The selector always stands on one of the seven body types; any other index is damage.
TEST(AutosaveBytes, OnlyTheSevenBodyTypesAreRestored) {
    Designer d;
    TFormDesigner& form = d.start();
    const std::pair<int, bool> cases[] = {{INT_MIN, false}, {-1, false}, {0, true},
                                          {6, true},        {7, false},  {INT_MAX, false}};
    for (const auto& [body, accepted] : cases) {
        TFormDesigner::Snapshot state = form.snapshot();
        state.body = body;
        EXPECT_EQ(bool(decodeWork(encodeWork(state, QString(), someWorld), form)), accepted)
            << body;
    }
}

// The digest of the world covers every coefficient of world.ini, the body types' maximum
// speeds among them: a file whose only change is one key gives another digest, while a
// file that writes out a built-in value gives the built-in world's.
TEST(WorldDigest, EveryCoefficientCountsInIt) {
    const auto digest = [](const QByteArray& file) {
        Designer d;
        d.writeFile(file);
        DesignDocument document(d.start());
        document.takeStartup();
        return document.startupWorld();
    };
    const QByteArray builtIn = digest(QByteArray());
    EXPECT_TRUE(digest("[main]\nkoeffReactorEnergy=20\n[track]\nmaxSpeed=15\n") == builtIn);
    for (const MainKey& key : mainKeys) {
        const QByteArray file = QByteArray("[main]\n") + key.key + '=' + key.defaultText + "1\n";
        EXPECT_TRUE(digest(file) != builtIn) << file.constData();
    }
    for (const BodyTypeInfo& type : bodyTypes)
        for (const char* key : bodyTypeKeys) {
            const QByteArray file = QByteArray("[") + type.section + "]\n" + key +
                                    (key == std::string_view("maxSpeed") ? "=77\n" : "=0,777\n");
            EXPECT_TRUE(digest(file) != builtIn) << file.constData();
        }
}

namespace {

// A window's document over a folder of work that windows which are gone left behind.
struct LeftWork : ::testing::Test {
    void TestBody() override {}
    LeftWork() : form(d.start()), document(form) { document.takeStartup(); }

    // Work with the hull at hull, written as a window that is gone leaves it, at the given
    // age in seconds.
    void leave(const QString& name, int hull, int ageSeconds) {
        form.userSlide(form.tbBodyMass, hull);
        const TFormDesigner::Snapshot state = form.snapshot();
        form.restore(document.startup());
        write(name, encodeWork(state, QString(), document.startupWorld()), ageSeconds);
    }
    void write(const QString& name, const QByteArray& bytes, int ageSeconds) {
        QFile file(QDir(folder.path()).filePath(name + QStringLiteral(".state")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Written out before the time is set, which the write would move on otherwise.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
    }
    int hull(const TFormDesigner::Snapshot& state) const {
        const std::vector<Slider*>& sliders = form.sliders();
        const auto at = std::find(sliders.begin(), sliders.end(), &form.tbBodyMass);
        return state.sliders[std::size_t(at - sliders.begin())].position;
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    Designer d;
    TFormDesigner& form;
    QTemporaryDir folder; // outlives the document, whose autosave holds a lock in it
    DesignDocument document;
};

} // namespace

// Whichever name sorts first, the work written last is the one offered.
TEST(LeftWorkOrder, TheNewestIsOffered) {
    for (const bool newerSortsFirst : {true, false}) {
        LeftWork left;
        left.leave(QStringLiteral("work-1-1"), newerSortsFirst ? 150 : 120,
                   newerSortsFirst ? 60 : 3600);
        left.leave(QStringLiteral("work-2-2"), newerSortsFirst ? 120 : 150,
                   newerSortsFirst ? 3600 : 60);
        left.document.enableAutosave(left.folder.path());
        const Autosave::LeftBehind found = left.document.autosave()->claimLeftWork();
        ASSERT_TRUE(found.work) << newerSortsFirst;
        EXPECT_EQ(left.hull(found.work->work.state), 150) << newerSortsFirst;
        EXPECT_TRUE(found.refused.isEmpty());
    }
}

// Damaged work is never offered and never deleted: it stays under a name that no start
// reads again, its design text beside it, and the whole work behind it is still offered.
TEST_F(LeftWork, DamagedWorkStaysForTheUser) {
    leave(QStringLiteral("work-1-1"), 150, 3600);
    write(QStringLiteral("work-2-2"), QByteArray("UDAS and then nothing"), 60);
    QFile design(QDir(folder.path()).filePath(QStringLiteral("work-2-2.ud")));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write("slide tbBodyMass 250\n");
    design.close();
    document.enableAutosave(folder.path());

    Autosave::LeftBehind left = document.autosave()->claimLeftWork();
    ASSERT_EQ(left.refused.size(), 1);
    EXPECT_TRUE(left.refused.front().endsWith(QStringLiteral("work-2-2.state.damaged")));
    ASSERT_TRUE(left.work);
    EXPECT_EQ(hull(left.work->work.state), 150);
    EXPECT_TRUE(files().contains(QStringLiteral("work-2-2.state.damaged")));
    EXPECT_TRUE(files().contains(QStringLiteral("work-2-2.ud")));

    // Declined: the whole work goes, the damaged stays and is not told again.
    document.autosave()->releaseLeftWork(*left.work);
    EXPECT_FALSE(files().contains(QStringLiteral("work-1-1.state")));
    left = document.autosave()->claimLeftWork();
    EXPECT_FALSE(left.work);
    EXPECT_TRUE(left.refused.isEmpty());
    EXPECT_TRUE(files().contains(QStringLiteral("work-2-2.state.damaged")));
}
