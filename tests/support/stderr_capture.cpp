// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/stderr_capture.h"

#include <cstdio>
#include <unistd.h>

namespace testing {

StderrCapture::StderrCapture() {
    if (file_.open()) {
        // Flushing first sends whatever stdio still buffers to the old stderr rather than into the
        // capture.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        // If the redirection fails, the saved copy is closed and saved_ is set to -1, so
        // IsCapturing() is false and Release() does nothing.
        if (saved_ >= 0 && dup2(file_.handle(), STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
}

StderrCapture::~StderrCapture() {
    Release();
}

void StderrCapture::Release() {
    if (saved_ >= 0) {
        // Flushed again so that buffered output lands in the file before descriptor 2 is restored.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
}

QByteArray StderrCapture::Bytes() {
    Release();
    file_.seek(0);
    return file_.readAll();
}

QStringList StderrCapture::Lines() {
    return QString::fromLocal8Bit(Bytes()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace testing
