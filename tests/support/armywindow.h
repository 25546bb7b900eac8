// What the army window's tests stand on: a live designer under a world.ini of its own with
// its document, a folder for the designs, the window's pool, and the army window over the
// folder, remembering in a settings file of the test's; the rows it is asked to open are
// recorded. Each test's fixture fills the folder and opens the window.
#pragma once

#include "armywindow/armywindow.h"
#include "document/designdocument.h"
#include "support/designer.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace designer::testing {

struct ArmyWindowFixture {
    // Under the built-in world, or the world.ini text given; the pool's workers: threads, 0
    // for one per hardware thread.
    explicit ArmyWindowFixture(const QByteArray& world = {}, unsigned threads = 0)
        : form((world.isEmpty() ? void() : d.writeFile(world), d.start())), document(form),
          settingsFile(settings.filePath(QStringLiteral("army.ini"))), pool(threads) {
        document.takeStartup();
    }
    // The window over the folder, its requests to open a row recorded in opened.
    void openWindow() {
        window = std::make_unique<ArmyWindow>(document, pool, 1.0, nullptr,
                                              ArmyWindow::Options{settingsFile});
        window->setOpenRequested([this](const QString& path) { opened << path; });
    }
    ArmyModel& model() { return window->model(); }
    // Waits until the values shown are those of the folder and coefficients now.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!model().busy(), 20000); }
    // The user types a coefficient into the designer window: one step of the history.
    void edit(TextField& field, const QString& text) {
        DesignDocument::Step step{2, [] { return QStringLiteral("edit"); },
                                  [&field] { return field.text(); }};
        document.userAction(step, [&] { form.userEdit(field, text); });
    }

    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    QTemporaryDir folder;
    QTemporaryDir settings;
    QString settingsFile; // army.ini in settings
    WorkerPool pool;      // the window's own, outliving it
    std::unique_ptr<ArmyWindow> window;
    QStringList opened;
};

} // namespace designer::testing
