// What the window tests share: a window on a fresh settings folder at a chosen density,
// whose boxes are recorded instead of shown.
#pragma once

#include "chartswindow/chartswindow.h"
#include "chartswindow/module.h"
#include "designerwindow/designerwindow.h"
#include "designerwindow/designfiles.h"
#include "designerwindow/language.h"
#include "designerwindow/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace designer::test {

// Records the error messages and answers the save question without any modal loop.
class RecordingDialogs : public DesignerDialogs {
public:
    void showError(QWidget*, const QString& text) override {
        errors << text;
        if (whileShown)
            whileShown();
    }
    bool askSave(QWidget*) override {
        ++questions;
        return answer;
    }

    QStringList errors;
    std::function<void()> whileShown; // runs while the box would be open
    int questions = 0;
    bool answer = false;
};

// Records the questions about design files and answers them as told, without any box.
class RecordingFileDialogs : public DesignFileDialogs {
public:
    Answer askSaveDesign(QWidget*, const QString& fileName) override {
        asked << fileName;
        return answer;
    }
    bool confirmInexact(QWidget*, const QStringList& found) override {
        differences = found;
        return saveInexact;
    }
    bool confirmDiscardCoefficients(QWidget*) override {
        ++coefficientQuestions;
        return discardCoefficients;
    }
    Recovery askRecover(QWidget*, const QDateTime&, const QString& fileName, UnsavedWork what,
                        bool worldChanged) override {
        recoverAsked << fileName;
        unsavedAsked << what;
        worldChangedAsked << worldChanged;
        return recover;
    }
    QString openPath(QWidget*, const QString&) override { return path; }
    QString savePath(QWidget*, const QString&) override { return path; }
    QString csvPath(QWidget*, const QString&) override { return path; }

    QStringList asked;
    Answer answer = Answer::Cancel;
    QStringList differences;
    bool saveInexact = false;
    int coefficientQuestions = 0;
    bool discardCoefficients = true;
    QStringList recoverAsked;
    QList<bool> worldChangedAsked;
    QList<UnsavedWork> unsavedAsked;
    Recovery recover = Recovery::Restore;
    QString path;
};

// Shows a window and gives it the keyboard; whether it became the active window.
inline bool shownActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

struct WindowFixture {
    // The boxes are recorded unless other dialogs are given; the questions about the
    // design answer No (the unit is not saved) unless other file dialogs are given.
    explicit WindowFixture(qreal dpi = 120, std::optional<QString> settingsPath = std::nullopt,
                           QChar startSeparator = u',', DesignerDialogs* boxes = nullptr,
                           DesignFileDialogs* fileBoxes = nullptr, QString autosaveFolder = {})
        : separator(startSeparator) {
        DesignerWindowOptions options;
        options.dialogs = boxes ? boxes : &dialogs;
        designBoxes.answer = DesignFileDialogs::Answer::Discard;
        options.fileDialogs = fileBoxes ? fileBoxes : &designBoxes;
        options.settingsPath = settingsPath.value_or(dir.filePath(QStringLiteral("world.ini")));
        options.dpi = dpi;
        options.readSeparator = [this] { return separator; };
        // The charts window linked in; the program loads the same code as a module.
        options.chartsWindow = &chartsmodule::create;
        // The recent designs in the test's folder, never in the user's settings.
        options.recentFile = dir.filePath(QStringLiteral("recent.ini"));
        // No autosave unless the test gives its folder.
        options.autosaveFolder = autosaveFolder;
        window = std::make_unique<DesignerWindow>(options);
    }

    // Opens the charts window as F2 does (it is built the first time) and returns it.
    ChartsWindow* openCharts() {
        if (!window->chartsAction()->isChecked())
            window->chartsAction()->trigger();
        return static_cast<ChartsWindow*>(window->chartsWindow());
    }

    template <class W = QWidget> W* widget(const char* name) const {
        auto* w = qobject_cast<W*>(window->control(name));
        if (!w)
            qFatal("no widget %s of the expected kind", name);
        return w;
    }
    QLineEdit* edit(const char* name) const { return widget<QLineEdit>(name); }
    QSlider* slider(const char* name) const { return widget<QSlider>(name); }
    QString text(const char* name) const { return edit(name)->text(); }
    TFormDesigner& core() const { return window->core(); }

    // Shows the window and gives it the keyboard.
    bool show() { return shownActive(*window); }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    RecordingFileDialogs designBoxes;
    QChar separator = u',';
    std::unique_ptr<DesignerWindow> window;
};

// Every widget shows what the core holds.
inline void expectMirrorsCore(const WindowFixture& f) {
    TFormDesigner& core = f.core();
    for (const TextField* field : core.textFields())
        QVERIFY2(f.text(field->name()) == field->text(), field->name());
    for (const Slider* s : core.sliders()) {
        QSlider* w = f.slider(s->name());
        QVERIFY2(w->minimum() == s->min() && w->maximum() == s->max(), s->name());
        QVERIFY2(w->value() == s->position() && w->sliderPosition() == s->position(), s->name());
    }
    QCOMPARE(f.widget<QComboBox>("cbBody")->currentIndex(), core.cbBody.itemIndex());
    QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), core.LabelMaxSpeepKM.caption());
}

// The window's language for the life of this object, Russian again afterwards. The
// windows that exist are told at once, as the event loop would tell them.
class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString& code) { use(code); }
    ~ScopedLanguage() { use(QStringLiteral("ru")); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

    static void use(const QString& code) {
        setLanguage(code);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
};

// Replaces a field's whole text as a user would: select all, then type.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// The message of the box for a text that is no number.
inline QString notReal(const QString& text) {
    return QStringLiteral("'%1' is not a valid floating point value.").arg(text);
}

// A mouse event of the left button, sent straight to the widget.
inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The centre of a slider's thumb, in the slider's coordinates.
inline QPoint thumbCentre(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.upsideDown = slider->invertedAppearance();
    option.direction = slider->layoutDirection();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

} // namespace designer::test
