// The designer window's layout as data: the window's frame, colours and font, and one row
// for each of its 154 controls with its place and size at 120 pixels per inch, its caption
// or start text, its weight and its hint, and beside it what each control tells a screen
// reader. The window builds itself from these tables, and the tests check the window
// against them.
//
// The captions, the hints, the screen reader's texts and the window's caption are the
// Russian source texts of the translation context "Layout": the window shows each through
// QCoreApplication::translate, which gives the text itself in Russian and its entry of
// i18n/unit-designer_en.ts in English.
#pragma once

#include <QColor>
#include <QRect>
#include <QtGlobal>
#include <array>
#include <string_view>

namespace designer::layout {

enum class Kind {
    Label,         // a caption; as wide as its caption, 16 high
    Input,         // an enabled text field on the window colour
    Output,        // a disabled text field on clMoneyGreen
    EnabledOutput, // the total mass: an output that stays enabled
    Slider,        // a horizontal slider, range 0 to 1000
    Selector,      // the body-type drop-down list
    Line,          // the separator line under the top line
};

enum class Weight { Regular, Bold };

struct Control {
    const char* name;
    Kind kind;
    int left;
    int top;
    int width;
    int height;
    // The label's caption (a source text of "Layout"), the field's start text, the
    // slider's start position.
    const char* text;
    Weight weight = Weight::Regular;
    // 1 to 3 for the controls that show a hint, 0 for the others.
    int hint = 0;

    QRect rect() const { return {left, top, width, height}; }
    bool isTextField() const {
        return kind == Kind::Input || kind == Kind::Output || kind == Kind::EnabledOutput;
    }
};

// The positions are those of a screen at this density.
inline constexpr int designDpi = 120;

inline constexpr const char* caption = QT_TRANSLATE_NOOP("Layout", "Проектирование юнитов");
inline constexpr int clientWidth = 865;
inline constexpr int clientHeight = 652;
// The outer top-left corner of the window on the screen.
inline constexpr int windowLeft = 328;
inline constexpr int windowTop = 124;

// clMoneyGreen, the window's background and that of the output fields.
inline constexpr QRgb moneyGreen = 0xFFC0DCC0;
// clRed, the energy balance's colour when it is negative.
inline constexpr QRgb red = 0xFFFF0000;
// clWindow, the input fields' background and the energy balance's when it is not
// negative: white, whatever colours the desktop uses, as is every other colour of the
// window, so that it looks the same under any colour scheme.
inline constexpr QRgb white = 0xFFFFFFFF;
// The captions and the numbers of the input fields and of the energy balance.
inline constexpr QRgb black = 0xFF000000;
// The numbers of the output fields, which are disabled: a grey, as a disabled field's text
// is, but dark enough to read well on clMoneyGreen (5.4:1) and on clWindow.
inline constexpr QRgb outputText = 0xFF505050;

// The window's font. The layout's widths were taken with an 8-point bitmap sans serif of
// 13-pixel characters; of the Cyrillic fonts in Debian, Liberation Sans at 14 pixels gives
// caption widths closest to them (every fixed caption within 5 pixels).
inline constexpr const char* fontFamily = "Liberation Sans";
inline constexpr int fontPixelSize = 14;

// The unit of the speed label LabelMaxSpeepKM, whose caption the designer writes as
// "( N км / ч )": the window shows the caption with this unit translated.
inline constexpr const char* speedUnit = QT_TRANSLATE_NOOP("Layout", "км / ч");

// Hints: shown when the pointer rests on the control this long, and for this long.
inline constexpr int hintDelayMs = 500;
inline constexpr int hintDurationMs = 2500;

extern const std::array<Control, 154> controls;

// What a screen reader says of a control that takes the focus or shows a value: its name
// (the row and the column in words, with the unit) and its description (where it stands,
// in the window's own captions). A label keeps its caption as its name.
struct Accessible {
    const char* control;
    const char* name; // nullptr: the caption
    const char* description;
};
// The 14 sliders, the selector, the 68 text fields and the speed label in km/h.
extern const std::array<Accessible, 84> accessible;
// The accessible texts of the named control; nullptr for a control without them.
const Accessible* findAccessible(std::string_view control);

extern const std::array<const char*, 3> hints; // hint n is hints[n - 1]
// The controls that the Tab key visits, in order.
extern const std::array<const char*, 43> tabOrder;

// The row of the named control; nullptr for a name not in the table.
const Control* find(std::string_view name);

// Where a caption's room ends: the left edge of the nearest control to its right that
// shares its band of the window, or the window's right edge.
int captionLimit(const Control& label);

} // namespace designer::layout
