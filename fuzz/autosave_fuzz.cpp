// Fuzzes autosave bytes, a file in the user's state folder that any program can write: the
// decoder must refuse everything but the whole autosave of an open window, and a state it
// accepts is restored into a scratch designer that must hold what the window can show (every
// slider within its range, one of the seven body types) and is dumped as the driver's JSON
// and as a design file.
#include "designer/scratch.h"
#include "document/autosave.h"
#include "script/design.h"
#include "script/scriptdriver.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace designer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Started under the built-in coefficients, and its designs replay under the same: its
    // settings file, in a folder of its own, never exists.
    static QTemporaryDir folder;
    static ScratchDesigner scratch(u',');
    static const bool started = [] {
        scratch.start(QDir(folder.path()).filePath(QStringLiteral("world.ini")));
        return true;
    }();
    (void)started;

    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<DecodedWork> work = decodeWork(bytes, scratch.form());
    if (!work)
        return 0;
    TFormDesigner& form = scratch.restore({work->state, u','});
    for (const Slider* slider : form.sliders())
        if (slider->min() > slider->max() || slider->position() < slider->min() ||
            slider->position() > slider->max())
            std::abort();
    if (form.BodyType() < 0 || form.BodyType() >= bodyTypeCount)
        std::abort();
    ScriptDriver driver(form);
    const QString dump = driver.dump();
    const QString design = designText(form);
    if (dump.isEmpty() || design.isEmpty())
        std::abort();
    return 0;
}
