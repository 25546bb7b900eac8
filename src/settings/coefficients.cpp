/*
 * Builds the list of settings coefficients from the body-type tables and gives the text of each.
 * The list's section, key and integer flag drive the other two functions: one looks the text up in
 * a world and falls back on the built-in tables, the other writes a decimal number in the same
 * form.
 */
#include "settings/coefficients.h"

#include "numbers/numbers.h"
#include "settings/bodytypes.h"

namespace designer {

// Built on the first call and shared by all later ones, so the reference stays valid.
const std::vector<Coefficient>& worldCoefficients() {
    static const std::vector<Coefficient> list = [] {
        std::vector<Coefficient> all;
        const QString main = QString::fromLatin1(mainSection);
        for (const MainKey& key : mainKeys)
            all.push_back({main, QString::fromLatin1(key.key), false});
        for (const BodyTypeInfo& type : bodyTypes) {
            const QString section = QString::fromLatin1(type.section);
            for (std::size_t k = 0; k < bodyTypeKeys.size(); ++k)
                all.push_back(
                    {section, QString::fromLatin1(bodyTypeKeys[k]), k == bodyTypeKeys.size() - 1});
        }
        return all;
    }();
    return list;
}

QString coefficientText(const IniDocument& world, const Coefficient& coefficient, QChar separator) {
    // A text found in the world is returned unchanged, even when empty or written with another
    // decimal separator.
    if (std::optional<QString> text = world.value(coefficient.section, coefficient.key))
        return *text;
    if (coefficient.section == QLatin1StringView(mainSection)) {
        for (const MainKey& key : mainKeys)
            if (coefficient.key == QLatin1StringView(key.key)) {
                QString text = QString::fromLatin1(key.defaultText);
                text.replace(u',', separator);
                return text;
            }
        return {};
    }
    for (int t = 0; t < bodyTypeCount; ++t) {
        if (coefficient.section != QLatin1StringView(bodyTypes[t].section))
            continue;
        // The flag alone decides here; the key is not compared.
        if (coefficient.integer)
            return intText(defaultBodyTable.bodyMaxSpeeds[t]);
        // The key's index is also its group: "koeffBodySpeed" of "track" is k = 1, t = 4, so
        // element 11, 0.5.
        for (int k = 0; k < bodyKoeffGroups; ++k)
            if (coefficient.key == QLatin1StringView(bodyTypeKeys[k]))
                return realText(defaultBodyTable.koeff(k, t), separator);
    }
    return {};
}

QString gridText(const Coefficient& coefficient, long long mantissa, int exponent,
                 QChar separator) {
    QString digits = QString::number(mantissa < 0 ? -mantissa : mantissa);
    if (exponent >= 0) {
        digits += QString(exponent, u'0');
    } else {
        const int fraction = -exponent;
        // Zeros in front leave a digit before the separator: 5 with exponent -2 becomes "005",
        // then "0,05".
        if (digits.size() <= fraction)
            digits = QString(fraction - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - fraction, separator);
        // Stops at the separator, so zeros of the whole part stay: 200 with exponent -1 goes from
        // "20,0" to "20".
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(separator))
            digits.chop(1);
    }
    // Added last, so that the digit counts above don't include the sign.
    if (mantissa < 0)
        digits.prepend(u'-');
    if (coefficient.integer)
        return digits;
    // As the settings write a real: 20,370 and 2,037E1 are both 20,37 there.
    return realText(readReal(digits, separator), separator);
}

} // namespace designer
