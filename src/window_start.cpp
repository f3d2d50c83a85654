// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_start.h"

#include "i18n/translations.h"
#include "main_window/main_window.h"
#include "midi/backend/midi_system.h"
#include "midi/transmitter.h"
#include "program_info.h"
#include "program_settings.h"
#include "settings/language.h"
#include "widgets/enter_presses_button.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// Runs a task once, from the event loop, after the window has been drawn
// for the first time.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> task)
        : QObject(&window), task_(std::move(task)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && task_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(task_, {}));
        }
        return false;
    }

private:
    std::function<void()> task_;
};

} // namespace

int StartWindow(int& argc, char** argv, std::optional<settings::Language> language) {
    QApplication app(argc, argv);
    const QString name = QString::fromLatin1(program::kName);
    QApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program::kDesktopId));
    const settings::Language spoken = language.value_or(i18n::SystemLanguage());
    i18n::UseLanguage(spoken);
    // The controls are sized for a Japanese UI face at 9 points.
    QApplication::setFont(ui::JapaneseProportionalGothicFont(9));
    ui::EnterPressesButton::InstallOn(&app);

    xg::MidiSystem port(name);
    xg::Transmitter transmitter(port);
    settings::AppSettings settings = program::ProgramSettings(settings::HelpFileName(spoken));

    ui::Form1 form(transmitter, settings);
    // The window first: the program's MIDI client and its MIDI Mapper port
    // are made once the window is on the screen (or by an earlier send).
    new AfterFirstPaint(form, [&port] { port.Connect(); });
    form.show();
    return QApplication::exec();
}
