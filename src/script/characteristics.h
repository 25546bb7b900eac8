// The unit's characteristics as a table (characteristic, value, unit) in the order of the
// window's rows, and the names under which the designs and their checks speak of every
// control. The names and units are messages of the translation context "Design": the
// window shows them in its language; the driver's tables and the files write their Russian
// source texts, which read the same in every language.
#pragma once

#include "designer/formdesigner.h"
#include "numbers/message.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

struct Characteristic {
    Message name;  // "Радар: радиус"
    QString value; // the text that the window shows
    Message unit;  // "м"; empty for a count or a name
};

// The unit's characteristics in the order of the window's rows: the body type, the
// maximum speed, the hull, the split, each module, the totals and the build time. The
// coefficients of the world are not among them.
std::vector<Characteristic> characteristics(const TFormDesigner& form);

// The name of each row of characteristics() in the driver's JSON dump, in the same order:
// "body" for the body type, the field's name ("radarRange") for the others.
std::vector<const char*> characteristicFields();

// The fields a requirement or an objective is offered: the unit's characteristics in the
// order of the window's rows (speed, capacity, modules, mass, balance, build time) first,
// then every other field of the designer (the coefficients of the world) in its order.
QStringList offeredFields(const TFormDesigner& form);

// The name of a row of characteristics() by its field of characteristicFields(): the body
// type's title for "body" (the driver's English is the field), controlName for the others.
Message characteristicName(const char* field);

// The table as text that a spreadsheet pastes as a table: one row a line, the three
// columns separated by tabs; the names, the units and the body type put into the caller's
// words (the window's copy: &Message::text, its language of the moment).
QString characteristicsText(const TFormDesigner& form, Words words);

// A cell of such a table: a tab or a line break, which a text typed into a field may hold,
// becomes a space, so that it adds no column and no row.
QString tableCell(QString text);

// The names of every text field and slider of the designer, in the order of the window's
// rows.
std::vector<const char*> controlsInWindowOrder();

// The name of a text field or slider of the designer ("Пушка: перезарядка", "ползунок
// «Реактор»"), rendered in the language of the moment it is shown; the driver's English is
// the control's own name ("tbBodyMass"), as its lines write it. The control's own name for
// one the table does not know.
Message controlName(const char* name);
// A body type as a window shows it: the designer's caption (settings/bodytypes.h), which
// the designer, its table and its outputs keep as it is, a message of the context
// BodyType; any other text as it is. The army's body column and the compare window's A and
// B render it, so that it follows the window's language.
Message bodyTypeName(const QString& caption);
// The unit of a text field ("с", "МДж/с"; "s", "MJ/s" in the driver's English); empty
// when it has none.
Message controlUnit(const char* name);
// A characteristic's name with its unit, "NAME, UNIT", or the name alone when it has no
// unit.
Message nameWithUnit(const Message& name, const Message& unit);

} // namespace designer
