// SPDX-License-Identifier: GPL-3.0-or-later
// The built program starting and ending, as a desktop starts and ends it:
// on an X server of the test's own (Xvfb, no window manager), with no
// session bus, next to a JACK server that does not answer (stopped with
// SIGSTOP, as a server starved of processor time behaves). The window shows
// at once all the same, the command line gives up with a message, and
// SIGTERM at any moment ends the program as a clean end does, and soon.

#include "midi/backend/midi_system.h"
#include "support/jack_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The _NET_WM_PID of a window, or 0.
long WindowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

// Whether a top-level window of the process is mapped (viewable) now.
bool WindowShows(Display* display, qint64 pid) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return false;
    }
    bool shows = false;
    for (unsigned int i = 0; i < count && !shows; ++i) {
        XWindowAttributes attributes{};
        shows = XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && WindowPid(display, children[i]) == pid;
    }
    if (children) {
        XFree(children);
    }
    return shows;
}

// Whether the process catches SIGTERM yet (its SigCgt mask in /proc).
bool CatchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

class WindowStartTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_; // the program's copy, its Data.ini, the runtime folder
    QString program_;
    QProcess xvfb_;
    QByteArray displayName_;
    Display* display_ = nullptr;
    testing::JackServer silent_; // stopped once started

    QProcessEnvironment Environment(bool windowed) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        // A sanitizer build's settings (its known leaks of libraries) go with it.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name)) {
                environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
            }
        }
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath("runtime"));
        // No session bus: DBUS_SESSION_BUS_ADDRESS is not set at all.
        environment.insert(QStringLiteral("JACK_DEFAULT_SERVER"),
                           QString::fromUtf8(silent_.Name()));
        // No ALSA sequencer, so that the program goes on to JACK.
        environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), folder_.filePath("no-alsa.conf"));
        if (windowed) {
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(displayName_));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        return environment;
    }

    // Starts the program's window; its process.
    std::unique_ptr<QProcess> StartWindow() {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(Environment(true));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program_, {});
        return process;
    }

    // Milliseconds until the process's window showed; negative when it did
    // not within `patience`.
    qint64 TimeToWindow(QProcess& process, std::chrono::milliseconds patience) {
        QElapsedTimer clock;
        clock.start();
        if (!process.waitForStarted(int(patience.count()))) {
            return -1;
        }
        while (clock.elapsed() <= patience.count()) {
            if (WindowShows(display_, process.processId())) {
                return clock.elapsed();
            }
            if (process.waitForFinished(10)) {
                return -1;
            }
        }
        return -1;
    }

    // Ends the program with SIGTERM and tells how it ended: "exit 0" for a
    // clean end.
    static QString EndWithSigterm(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return QStringLiteral("still running 20 s after SIGTERM");
        }
        return process.exitStatus() == QProcess::NormalExit
                   ? QStringLiteral("exit %1").arg(process.exitCode())
                   : QStringLiteral("crashed (signal)");
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            QSKIP("Xvfb is not installed");
        }
        QVERIFY(folder_.isValid());
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("runtime")));
        QFile::setPermissions(folder_.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program_ = folder_.filePath("Zunovar");
        QVERIFY(QFile::copy(QStringLiteral(ZUNOVAR_PROGRAM), program_));
        QFile ini(folder_.filePath("Data.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write("[MIDI]\nDevs=-1\nMtun=0\n") > 0);
        ini.close();
        QFile noAlsa(folder_.filePath("no-alsa.conf"));
        QVERIFY(noAlsa.open(QIODevice::WriteOnly));
        noAlsa.close();

        // An X server of the test's own; it writes its display number.
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(xvfb_.waitForStarted(10000));
        const QDeadlineTimer deadline(20000);
        while (!xvfb_.canReadLine() && !deadline.hasExpired()) {
            xvfb_.waitForReadyRead(100);
        }
        displayName_ = ':' + xvfb_.readLine().trimmed();
        QVERIFY2(displayName_.size() > 1, "Xvfb told no display number");
        display_ = XOpenDisplay(displayName_.constData());
        QVERIFY(display_);
        XSetErrorHandler(IgnoreXError);

        // A JACK server that answers nobody: under a name of its own, so
        // that no other test meets it.
        const QString error = silent_.StartUnlisted(
            "zunovar-silent-" + QByteArray::number(QCoreApplication::applicationPid()));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        silent_.Pause();
    }

    void cleanupTestCase() {
        silent_.Stop();
        if (display_) {
            XCloseDisplay(display_);
        }
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }

    // Nothing before the window's first paint waits on the MIDI system: a
    // JACK server that does not answer keeps it waiting for seconds.
    void windowShowsWhileJackDoesNotAnswer() {
        const std::unique_ptr<QProcess> process = StartWindow();
        const qint64 shown = TimeToWindow(*process, 2s);
        const QString ended = EndWithSigterm(*process);
        QVERIFY2(shown >= 0, "no window within 2 s");
        qInfo("window after %lld ms", shown);
        QCOMPARE(ended, QStringLiteral("exit 0"));
    }

    // A send from the command line gives up and says why.
    void commandLineGivesUp() {
        QProcess process;
        process.setProcessEnvironment(Environment(false));
        QElapsedTimer clock;
        clock.start();
        process.start(program_, {QStringLiteral("--xg-on")});
        QVERIFY2(process.waitForFinished(30000), "still running after 30 s");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(err.contains(QLatin1String("the JACK server does not answer")), qPrintable(err));
        qInfo("gave up after %lld ms", clock.elapsed());
    }

    // SIGTERM during start-up (from the moment the program catches it,
    // before the window), as the window shows, while the program waits for
    // the JACK server, and later ends the program as closing it does.
    void sigtermEndsCleanly_data() {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("afterWindow");
        QTest::newRow("as soon as it is caught") << 0 << false;
        QTest::newRow("during start-up") << 50 << false;
        QTest::newRow("as the window shows") << 0 << true;
        QTest::newRow("while the MIDI system is looked for") << 1000 << true;
        QTest::newRow("after the look gave up") << 7000 << true;
    }
    void sigtermEndsCleanly() {
        QFETCH(int, afterMs);
        QFETCH(bool, afterWindow);
        const std::unique_ptr<QProcess> process = StartWindow();
        QVERIFY(process->waitForStarted(10000));
        const QDeadlineTimer caught(20000);
        while (!CatchesSigterm(process->processId())) {
            QVERIFY2(!caught.hasExpired() && process->state() == QProcess::Running,
                     "the program never catches SIGTERM");
            QThread::msleep(1);
        }
        if (afterWindow) {
            QVERIFY2(TimeToWindow(*process, 20s) >= 0, "no window");
        }
        QThread::msleep(static_cast<unsigned long>(afterMs));
        QElapsedTimer ending;
        ending.start();
        QCOMPARE(EndWithSigterm(*process), QStringLiteral("exit 0"));
        // A session that logs out waits a few seconds before it kills: the
        // end may not wait out a request to the JACK server (5 s).
        QVERIFY2(ending.elapsed() < 4000,
                 qPrintable(QStringLiteral("ended %1 ms after SIGTERM").arg(ending.elapsed())));
    }

    // The look for the MIDI system in the background gives up as soon as
    // its owner ends, also when the end comes before the look's first
    // request to the server: no wait for the server's answer holds the end
    // up. (In this process; the stuck request stays until the server runs
    // again at the end of the test.)
    void backgroundLookEndsWithItsOwner() {
        qputenv("JACK_DEFAULT_SERVER", silent_.Name());
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(folder_.filePath("no-alsa.conf")));
        for (const unsigned long afterMs : {0UL, 1UL, 20UL, 300UL}) {
            QElapsedTimer ending;
            {
                xg::MidiSystem system(QStringLiteral("zunovar-look"));
                system.ConnectInBackground({});
                QThread::msleep(afterMs);
                ending.start();
            }
            QVERIFY2(ending.elapsed() < 2000,
                     qPrintable(QStringLiteral("%1 ms after the look began, "
                                               "the end took %2 ms")
                                    .arg(afterMs)
                                    .arg(ending.elapsed())));
        }
    }
};

QTEST_GUILESS_MAIN(WindowStartTest)
#include "test_window_start.moc"
