// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QByteArray>

#include <initializer_list>

namespace testing {

// The bytes as a file holds them.
inline QByteArray Raw(const xg::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The messages back to back, as a .syx file holds them.
inline xg::Bytes Join(std::initializer_list<xg::Bytes> parts) {
    xg::Bytes all;
    for (const xg::Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace testing
