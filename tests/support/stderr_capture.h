// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryFile>

namespace testing {

// Everything written to standard error (the process's file descriptor 2,
// so also what libraries write there) while it lives, or until Lines() or
// Bytes() ends it.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // False when the capture could not be set up (then nothing is taken).
    bool IsCapturing() const { return saved_ >= 0; }
    // Ends the capture; what was written meanwhile.
    QByteArray Bytes();
    // Ends the capture; the lines written meanwhile, empty ones left out.
    QStringList Lines();

private:
    void Release();

    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace testing
