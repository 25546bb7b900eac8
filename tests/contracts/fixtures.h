// What the contracts' tests share: the examples, requirements written as a design file's
// lines would write them, and a contract judged on a designer of its own, apart from the
// workers and the search.
#pragma once

#include "contracts/contracts.h"
#include "designer/scratch.h"
#include "script/design.h"
#include "script/requirement.h"

#include <QFile>
#include <gtest/gtest.h>

namespace designer::test {

inline QString example(const char* name) {
    QFile file(QStringLiteral(UD_EXAMPLES_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "no example " << name;
    return QString::fromUtf8(file.readAll());
}

// "bodyMaxVelocity >= 20" as a design file's require line reads it.
inline Requirement requirement(const char* line) {
    try {
        return parseRequirement(QString::fromLatin1(line));
    } catch (const MessageError& e) {
        ADD_FAILURE() << "unusable requirement " << line << ": "
                      << e.message().english().toStdString();
        return {};
    }
}

inline Contract exampleContract(const char* name, std::initializer_list<const char*> lines) {
    std::vector<Requirement> requirements;
    for (const char* line : lines)
        requirements.push_back(requirement(line));
    return makeContract(QString::fromLatin1(name), example(name), std::move(requirements));
}

inline Contracts contractsOf(std::vector<Contract> contracts) {
    return std::make_shared<const std::vector<Contract>>(std::move(contracts));
}

// Whether every requirement of the contract holds when its design is run by runDesign on a
// designer started under the world, with the separator ','.
inline bool holdsAlone(const IniDocument& world, const Contract& contract) {
    ScratchDesigner scratch(u',');
    TFormDesigner& form = scratch.start(world);
    runDesign(form, contract.design.text);
    for (const Requirement& r : contract.requirements) {
        const TextField* field = form.findTextField(r.field);
        if (!field || judge(r, field->text(), u',') != Verdict::Held)
            return false;
    }
    return true;
}

} // namespace designer::test
