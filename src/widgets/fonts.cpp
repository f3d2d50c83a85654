// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

namespace {

// The first family of the list that is installed, alone; the whole list
// when none of them is.
//
// Asked for a family that is not installed, Qt sorts every font on the
// machine through fontconfig to find a stand-in, and once it has a face it
// sorts them again for the fallbacks of each family left in the list: a
// dozen such sorts at start-up, more than all the rest of the font work.
// Naming the installed family alone gives the same face without them.
QStringList FirstInstalled(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return {family};
        }
    }
    return families;
}

} // namespace

QFont JapaneseGothicFont(int pointSize) {
    static const QStringList families = FirstInstalled(
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
         QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic"),
         QStringLiteral("Takao Gothic"), QStringLiteral("monospace")});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    return font;
}

QFont JapaneseProportionalGothicFont(int pointSize) {
    static const QStringList families =
        FirstInstalled({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                        QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                        QStringLiteral("VL PGothic"), QStringLiteral("Takao PGothic"),
                        QStringLiteral("sans-serif")});
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize);
    return font;
}

} // namespace ui
