// The driver run as a user runs it: unit-designer-script (UD_SCRIPT_PROGRAM, defined by the
// test's target) in a folder of the test's own, where no world.ini is unless the test
// writes one, so that the world is the built-in one.
#pragma once

#include "support/printing.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#ifndef UD_SCRIPT_PROGRAM
#error "the test's target names the driver in UD_SCRIPT_PROGRAM"
#endif

namespace designer::testing {

// How a run of the driver ended; code -1 when it did not end by itself.
struct DriverOutcome {
    int code = -1;
    QString out;
    QString err;
};

// Runs the driver in folder with the arguments as given, input on its standard input;
// locale, when given, is the environment's LC_ALL and its language LANGUAGE.
inline DriverOutcome runDriver(const QString& folder, const QStringList& arguments,
                               const QByteArray& input = {}, const QString& locale = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANGUAGE"), locale.left(2));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(UD_SCRIPT_PROGRAM), arguments);
    process.write(input);
    process.closeWriteChannel();
    DriverOutcome result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

class DriverProgram : public ::testing::Test {
protected:
    // Runs the driver in the test's folder with the arguments as given, input on its
    // standard input.
    DriverOutcome run(const QStringList& arguments, const QByteArray& input = {}) {
        return runDriver(folder.path(), arguments, input);
    }
    // Writes a file of the test's folder and returns its name relative to the folder.
    QString write(const QString& name, const QByteArray& text) {
        QDir(folder.path()).mkpath(QFileInfo(name).path());
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(text);
        return name;
    }
    // Copies a file of the sources (an example design, a goal file) into the test's folder
    // under the name given, and returns that name.
    QString copy(const QString& source, const QString& name) {
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
        return write(name, file.readAll());
    }
    QTemporaryDir folder;
};

} // namespace designer::testing
