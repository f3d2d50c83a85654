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
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <csignal>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM (a session's logout, a kill), SIGINT and SIGHUP end the program
// as closing it from the File menu would end it without asking: the event
// loop quits and everything is taken down in order, the MIDI client too.
// The handler only writes a byte on a socket; the event loop reads it.
// Caught from the start, a signal that comes before the loop runs ends the
// program as soon as it does.
class QuitOnSignal final {
public:
    QuitOnSignal() {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_.data()) != 0) {
            return;
        }
        ::fcntl(sockets_[0], F_SETFL, O_NONBLOCK);
        ::fcntl(sockets_[1], F_SETFL, O_NONBLOCK);
        writeEnd_ = sockets_[0];
        struct sigaction action {};
        action.sa_handler = [](int) {
            const int saved = errno;
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(writeEnd_, &byte, 1);
            errno = saved;
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            ::sigaction(signal, &action, nullptr);
        }
    }
    ~QuitOnSignal() {
        // Signals from now on end the program as they would by default.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            std::signal(signal, SIG_DFL);
        }
    }
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

    // Once the application object is there.
    void Listen() {
        if (writeEnd_ < 0) {
            return;
        }
        auto* notifier = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [this] {
            char bytes[16];
            while (::read(sockets_[1], bytes, sizeof bytes) > 0) {
            }
            QCoreApplication::quit();
        });
    }

private:
    static inline int writeEnd_ = -1;
    std::array<int, 2> sockets_{-1, -1};
};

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
    QuitOnSignal quitOnSignal;
    QApplication app(argc, argv);
    quitOnSignal.Listen();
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
    // are made once the window is on the screen (or by an earlier send), on
    // a thread of their own, as a MIDI system may keep the caller waiting
    // (a JACK server that does not answer); the status bar shows what was
    // found when the look has ended.
    new AfterFirstPaint(form, [&port, window = QPointer<ui::Form1>(&form)] {
        port.ConnectInBackground([window] {
            QMetaObject::invokeMethod(
                qApp,
                [window] {
                    if (window) {
                        window->RefreshDeviceStatus();
                    }
                },
                Qt::QueuedConnection);
        });
    });
    form.show();
    return QApplication::exec();
}
