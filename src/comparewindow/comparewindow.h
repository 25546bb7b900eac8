// The compare window "Сравнение": the unit's characteristics in two states side by side,
// A the pinned one and B the live one, with the difference B − A and the change in
// percent. A is start-up until the user pins the state of the moment or a design file;
// B follows every change of the design while the window is shown. The rows are those of
// compareCharacteristics (script/compare.h): this window computes nothing of its own.
#pragma once

#include "designer/formdesigner.h"
#include "script/compare.h"

#include <QCoreApplication>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class Ui_CompareWindow;

namespace designer {

class SilentReporter;

class DesignDocument;

class CompareWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CompareWindow)

public:
    // Asks the user for a design file to pin as A; empty when the user gave none.
    using AskPath = std::function<QString(QWidget* parent)>;
    // Shows an error message; returns when the user has read it.
    using ShowError = std::function<void(const QString& text)>;

    // A window of its own (parent, when given, is its owner) that compares with the live
    // designer of document, drawn at scale, the factor from the 96-dpi layout to the
    // screen. It asks for files with the file dialog and shows errors in a warning box
    // until told otherwise.
    CompareWindow(DesignDocument& document, qreal scale, QWidget* parent = nullptr);
    ~CompareWindow() override;

    void setAskPath(AskPath ask) { askPath_ = std::move(ask); }
    void setShowError(ShowError show) { showError_ = std::move(show); }

    // Pins the live state as A.
    void pinCurrent();
    // Pins the state that the design file at path builds from start-up as A; false, with
    // the error shown and A kept, when the file can't be read or is no design.
    bool pinFile(const QString& path);
    // The rows shown now.
    const std::vector<ComparedCharacteristic>& rows() const { return rows_; }
    // Puts the header and the rows on the clipboard, tabs between the columns.
    void copyAsTable();
    // The rows as copyAsTable puts them: a spreadsheet pastes them as a table.
    QString tableText() const;
    // What A is, as the label says it.
    QString pinnedText() const;

    // Compares A with the live state and shows the rows at once.
    void refresh();
    // How many times the rows have been computed.
    int refreshCount() const { return refreshes_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Pinned { Startup, Moment, File };

    void layOut();
    void scheduleRefresh();
    void retranslate();
    void showRows();
    // Puts state in place on the scratch designer that holds A, read and written with
    // separator.
    void holdAsA(const TFormDesigner::Snapshot& state, QChar separator);
    int scaled(int v) const { return qRound(v * scale_); }

    DesignDocument& document_;
    TFormDesigner& core_;
    qreal scale_;
    AskPath askPath_;
    ShowError showError_;

    // A as a designer nobody sees, so that its rows are read in the language of the moment
    // with the separator its texts were written in.
    std::unique_ptr<SilentReporter> silent_; // the error box of the designers nobody sees
    std::unique_ptr<TFormDesigner> pinned_;
    Pinned pinnedKind_ = Pinned::Startup;
    QTime pinnedTime_;
    QString pinnedFile_;

    std::vector<ComparedCharacteristic> rows_;
    int refreshes_ = 0;
    int listener_ = 0;
    QTimer timer_;

    // The window's widgets and actions, of comparewindow.ui.
    std::unique_ptr<Ui_CompareWindow> form_;
    bool widthFitted_ = false; // the window took its columns' width once
};

} // namespace designer
