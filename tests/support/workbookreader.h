// A workbook read back by a real reader: tests/workbook/read_workbook.py under the Debian
// python3 with openpyxl (UD_PYTHON3 and UD_READ_WORKBOOK, defined by the test's target).
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#if !defined(UD_PYTHON3) || !defined(UD_READ_WORKBOOK)
#error "the test's target names the reader in UD_PYTHON3 and UD_READ_WORKBOOK"
#endif

namespace designer::testing {

// The workbook's sheets and cells as the reader prints them; a failure of the reader fails
// the test.
inline QJsonObject readWorkbook(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral(UD_PYTHON3), {QStringLiteral(UD_READ_WORKBOOK), file});
    const bool finished = reader.waitForFinished(120000);
    EXPECT_TRUE(finished && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
        << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

} // namespace designer::testing
