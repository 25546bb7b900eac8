// The body-type selector and the settings file: what start-up loads, what a confirmed
// close saves.
#include "designer/formdesigner.h"
#include "numbers/errors.h"
#include "settings/inifile.h"

namespace designer {

namespace {
QString latin(const char* text) {
    return QString::fromLatin1(text);
}
} // namespace

TextField& TFormDesigner::mainField(std::size_t index) {
    return *findTextField(QLatin1StringView(mainKeys[index].key));
}

// The built-in texts of section "main" are kept with a decimal comma; they are shown with
// the current separator, so that the program works out of the box whatever the locale.
QString TFormDesigner::mainDefaultText(const MainKey& key) const {
    QString text = latin(key.defaultText);
    text.replace(u',', separator_);
    return text;
}

// Without a settings path (the current directory is gone) start-up reads no file and takes
// the built-in values. A settings text held in memory is read instead of the file.
void TFormDesigner::loadSettings() {
    IniFile file(settingsDocument_ ? QString() : settingsPath());
    const auto readString = [&](QStringView section, QStringView key, const QString& defaultText) {
        if (settingsDocument_)
            return settingsDocument_->value(section, key).value_or(defaultText);
        return file.readString(section, key, defaultText);
    };
    const QString main = latin(mainSection);
    for (std::size_t i = 0; i < mainKeys.size(); ++i) {
        const QString text = readString(main, latin(mainKeys[i].key), mainDefaultText(mainKeys[i]));
        startup_.mainRead[i] = true;
        mainField(i).setText(text);
    }
    for (int t = 0; t < bodyTypeCount; ++t) {
        const QString section = latin(bodyTypes[t].section);
        for (int k = 0; k < kgRegress + 1; ++k) {
            const QString defaultText = realText(defaultBodyTable.koeff(k, t), separator_);
            const QString text = readString(section, latin(bodyTypeKeys[k]), defaultText);
            bodyTable.koeff(k, t) = toDouble(readReal(text, separator_));
            startup_.typeRead[t][k] = true;
        }
        const QString text =
            readString(section, latin(bodyTypeKeys[4]), intText(defaultBodyTable.bodyMaxSpeeds[t]));
        bodyTable.bodyMaxSpeeds[t] = readInt(text);
        startup_.typeRead[t][4] = true;
    }
}

IniDocument TFormDesigner::coefficientsDocument() const {
    IniDocument document;
    const QString main = latin(mainSection);
    for (const MainKey& key : mainKeys) {
        const QString& text = findTextField(QLatin1StringView(key.key))->text();
        if (!text.contains(u'\n') && !text.contains(u'\r'))
            document.setValue(main, latin(key.key), text);
    }
    for (int t = 0; t < bodyTypeCount; ++t) {
        const QString section = latin(bodyTypes[t].section);
        for (int k = 0; k < bodyKoeffGroups; ++k)
            document.setValue(section, latin(bodyTypeKeys[k]),
                              realText(bodyTable.koeff(k, t), separator_));
        document.setValue(section, latin(bodyTypeKeys[4]), intText(bodyTable.bodyMaxSpeeds[t]));
    }
    return document;
}

// Writes the 54 keys. A key that start-up did not get to read (it stopped early on an
// error) keeps the file's own value unless the user has changed the value since.
void TFormDesigner::saveSettings() {
    const QString path = settingsPath();
    if (path.isEmpty())
        throw EIniFileException(QStringLiteral("Unable to write to world.ini"));
    IniFile ini(path);
    const QString main = latin(mainSection);
    for (std::size_t i = 0; i < mainKeys.size(); ++i) {
        const QString& text = mainField(i).text();
        if (startup_.mainRead[i] || text != startup_.mainTexts[i])
            ini.writeString(main, latin(mainKeys[i].key), text);
    }
    for (int t = 0; t < bodyTypeCount; ++t) {
        const QString section = latin(bodyTypes[t].section);
        for (int k = 0; k < kgRegress + 1; ++k) {
            const int index = k * bodyTypeCount + t;
            if (startup_.typeRead[t][k] ||
                bodyTable.bodyKoeffs[index] != startup_.bodyTable.bodyKoeffs[index])
                ini.writeString(section, latin(bodyTypeKeys[k]),
                                realText(bodyTable.bodyKoeffs[index], separator_));
        }
        if (startup_.typeRead[t][4] ||
            bodyTable.bodyMaxSpeeds[t] != startup_.bodyTable.bodyMaxSpeeds[t])
            ini.writeString(section, latin(bodyTypeKeys[4]), intText(bodyTable.bodyMaxSpeeds[t]));
    }
    ini.updateFile();
}

// Shows the selected type's five values; each changed field runs its own handler before
// the next is written, then the hull is recomputed.
void TFormDesigner::cbBodyChange(Sender sender) {
    bodyTypesRead |= 1u << BodyType();
    writeReal(koeffBodyEnergy, bodyTable.koeff(kgEnergy, BodyType()));
    writeReal(koeffBodySpeed, bodyTable.koeff(kgSpeed, BodyType()));
    writeReal(koeffBodyCargo, bodyTable.koeff(kgCargo, BodyType()));
    writeReal(koeffMaxSpeedRegress, bodyTable.koeff(kgRegress, BodyType()));
    writeInt(maxSpeed, bodyTable.bodyMaxSpeeds[BodyType()]);
    tbBodyMassChange(sender);
}

} // namespace designer
