// The questions and file dialogs of design files. The window asks for them through
// DesignFileDialogs, so that tests can answer them without a modal loop.
#pragma once

#include "document/autosave.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace designer {

class DesignFileDialogs {
public:
    enum class Answer { Save, Discard, Cancel };
    // Restore left-behind work with the coefficients its window held, restore it with the
    // coefficients of world.ini as it is now, or let it go.
    enum class Recovery { Restore, TakeFileCoefficients, Decline };

    virtual ~DesignFileDialogs() = default;
    // "Сохранить изменения в проекте …?" with Yes, No and Cancel; "Сохранить проект?" for
    // a design never saved (fileName empty).
    virtual Answer askSaveDesign(QWidget* parent, const QString& fileName) = 0;
    // The design would open as another state: the differences in plain words; true to
    // save all the same.
    virtual bool confirmInexact(QWidget* parent, const QStringList& differences) = 0;
    // Opening a design starts from the coefficients of world.ini; true to open all the
    // same and let the window's unsaved coefficients go.
    virtual bool confirmDiscardCoefficients(QWidget* parent) = 0;
    // "Восстановить несохранённый проект?" about the work a window left behind when it did
    // not close cleanly, written at saved, with the design file it had open (empty for
    // none): Restore or Decline. The question tells what was unsaved: the unit, the
    // coefficients the window held (a saved design with coefficients not in world.ini), or
    // both. When world.ini changed since (worldChanged), the question says so and offers
    // the window's coefficients, those of the file, or not to restore.
    virtual Recovery askRecover(QWidget* parent, const QDateTime& saved, const QString& fileName,
                                UnsavedWork unsaved, bool worldChanged) = 0;
    // The platform's file dialogs; an empty path when the user cancels.
    virtual QString openPath(QWidget* parent, const QString& folder) = 0;
    virtual QString savePath(QWidget* parent, const QString& suggested) = 0;
    virtual QString csvPath(QWidget* parent, const QString& suggested) = 0;
};

// The real boxes and the platform's file dialogs, each run modally.
class DesignFileBoxes : public DesignFileDialogs {
public:
    Answer askSaveDesign(QWidget* parent, const QString& fileName) override;
    bool confirmInexact(QWidget* parent, const QStringList& differences) override;
    bool confirmDiscardCoefficients(QWidget* parent) override;
    Recovery askRecover(QWidget* parent, const QDateTime& saved, const QString& fileName,
                        UnsavedWork unsaved, bool worldChanged) override;
    QString openPath(QWidget* parent, const QString& folder) override;
    QString savePath(QWidget* parent, const QString& suggested) override;
    QString csvPath(QWidget* parent, const QString& suggested) override;
};

} // namespace designer
