// Fuzzes design texts: any bytes as a design file. checkDesign must answer without running
// anything; a text it passes runs line by line on a scratch designer from start-up, and the
// replay's report must hold every slider within its range.
#include "designer/scratch.h"
#include "script/design.h"
#include "script/escape.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

using namespace designer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The driver reads a script as bytes; the fields get U+FFFD for those that are not UTF-8.
    const QString text = decodeBytes(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (checkDesign(text))
        return 0;
    static const DesignerState start = startupState(IniDocument(), u',');
    static ScratchDesigner scratch;
    scratch.restore(start);
    replayDesign(scratch, text);
    for (const Slider* slider : scratch.form().sliders())
        if (slider->position() < slider->min() || slider->position() > slider->max())
            std::abort();
    return 0;
}
