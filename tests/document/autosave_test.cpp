// The autosave's bytes: a state comes back to the bit, and bytes that are not the whole
// autosave of this designer are refused rather than restored half.
#include "document/autosave.h"
#include "support/designer.h"

#include <QDataStream>
#include <gtest/gtest.h>

using namespace designer;
using designer::testing::Designer;

TEST(AutosaveBytes, AStateComesBackToTheBit) {
    Designer d;
    TFormDesigner& form = d.start();
    form.userSlide(form.tbBodyMass, 400);
    form.userSlide(form.tbReactor, 20);
    // An error state and an unsaved coefficient.
    form.userEdit(form.koeffGunRange, QStringLiteral("x"));
    const TFormDesigner::Snapshot state = form.snapshot();
    const QString path = QStringLiteral("/проекты/юнит.ud");

    const std::optional<DecodedWork> back = decodeWork(encodeWork(state, path), form);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->state == state);
    EXPECT_EQ(back->designPath, path);
}

TEST(AutosaveBytes, AnythingButAWholeAutosaveIsRefused) {
    Designer d;
    TFormDesigner& form = d.start();
    const QByteArray bytes = encodeWork(form.snapshot(), QString());
    QByteArray otherVersion = bytes;
    otherVersion[7] = char(2);
    TFormDesigner::Snapshot closing = form.snapshot();
    closing.state = TFormDesigner::State::Closed;
    TFormDesigner::Snapshot fewer = form.snapshot();
    fewer.texts.pop_back();
    fewer.colors.pop_back();

    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"cut", bytes.left(bytes.size() - 1)},
        {"longer", bytes + QByteArray(1, '\0')},
        {"another version", otherVersion},
        {"not an autosave", QByteArray("select 4\nslide tbReactor 20\n")},
        {"a closed window", encodeWork(closing, QString())},
        {"other controls", encodeWork(fewer, QString())},
    };
    for (const auto& [name, input] : cases)
        EXPECT_FALSE(decodeWork(input, form)) << name;
}
