// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files that are not ordinary files, made for a test in its own folder.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace testing {

// A named pipe. Opening it for reading waits for a writer; should the code
// under test do that, a writer comes after some seconds and goes at once,
// so that the open returns, the reader finds the pipe empty and the test
// fails instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path)
        : path_(QFile::encodeName(path)), made_(mkfifo(path_.constData(), 0600) == 0),
          watchdog_([this] { Watch(); }) {}
    ~NamedPipe() {
        stop_ = true;
        watchdog_.join();
        if (made_) {
            unlink(path_.constData());
        }
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool IsMade() const { return made_; }
    // Whether a reader was found waiting on the pipe and let go.
    bool ReaderWasStuck() const { return stuck_; }

private:
    void Watch() {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!stop_) {
            if (made_ && std::chrono::steady_clock::now() > patience) {
                // Opens only while a reader has the pipe open.
                const int writer = open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    stuck_ = true;
                    close(writer);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    QByteArray path_;
    bool made_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> stuck_{false};
    std::thread watchdog_;
};

// A Unix domain socket bound to a path, listening, as a server leaves it.
class SocketFile {
public:
    explicit SocketFile(const QString& path) : path_(QFile::encodeName(path)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(path_.size()) >= sizeof address.sun_path) {
            return;
        }
        std::memcpy(address.sun_path, path_.constData(), static_cast<std::size_t>(path_.size()));
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        made_ = socket_ >= 0 &&
                bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                listen(socket_, 1) == 0;
    }
    ~SocketFile() {
        if (socket_ >= 0) {
            close(socket_);
        }
        if (made_) {
            unlink(path_.constData());
        }
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

    bool IsMade() const { return made_; }

private:
    QByteArray path_;
    int socket_ = -1;
    bool made_ = false;
};

} // namespace testing
