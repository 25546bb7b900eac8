// The unit's characteristics as a table (characteristic, value, unit) in the order of the
// window's rows, and the names under which the designs and their checks speak of every
// control. The names and units are Russian source texts of the translation context
// "Design".
#pragma once

#include "designer/formdesigner.h"
#include "numbers/message.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

struct Characteristic {
    QString name;  // "Радар: радиус"
    QString value; // the text that the window shows
    QString unit;  // "м"; empty for a count or a name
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

// The table as text that a spreadsheet pastes as a table: one row a line, the three
// columns separated by tabs; the names, the units and the body type in the language of the
// moment, as the window shows them.
QString characteristicsText(const TFormDesigner& form);

// A cell of such a table: a tab or a line break, which a text typed into a field may hold,
// becomes a space, so that it adds no column and no row.
QString tableCell(QString text);

// The names of every text field and slider of the designer, in the order of the window's
// rows.
std::vector<const char*> controlsInWindowOrder();

// The translated name of a text field or slider of the designer ("Пушка: перезарядка",
// "ползунок «Реактор»"); the control's own name for one the table does not know.
QString controlName(const char* name);
// The same name as a message, rendered in the language of the moment it is shown; the
// driver's English is the control's own name ("tbBodyMass"), as its lines write it.
Message controlNameMessage(const char* name);
// A body type as a window shows it: the designer's caption (settings/bodytypes.h), which
// the designer, its table and its outputs keep as it is, translated in the context
// BodyType; any other text as it is. The army's body column and the compare window's A and
// B render it here, so that it follows the window's language.
QString shownBodyType(const QString& caption);
// The translated unit of a text field ("с", "МДж/с"); empty when it has none.
QString controlUnit(const char* name);
// The same unit as a message ("s", "MJ/s" in the driver's English); empty when it has none.
Message controlUnitMessage(const char* name);

} // namespace designer
