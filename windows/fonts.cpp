// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace quorvel::ui {

namespace {

// The designed faces and their metric-compatible stand-ins, best first.
const QHash<QString, QStringList>& StandIns() {
    static const QHash<QString, QStringList> standIns = {
        {"Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
        {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    };
    return standIns;
}

// The family asked for in place of a designed face.
QString AskedFamily(const QString& family) {
#ifdef _WIN32
    // Windows' "MS Sans Serif" is a bitmap face of a few fixed sizes, which
    // cannot follow the screen's scale factor; "Microsoft Sans Serif", on every
    // Windows since 2000, is its TrueType successor with the same metrics.
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Microsoft Sans Serif");
    }
#endif
    return family;
}

QStringList InstalledFamilies() {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return QFontDatabase().families();
#else
    return QFontDatabase::families();
#endif
}

// The family to ask for: the designed face where it is installed, else its
// first installed stand-in. Asking for a face that is not installed makes the
// font system rank every installed font as a fallback, for each font made, so
// the answer is worked out once for each face from one list of the families.
QString InstalledFamilyFor(const QString& family) {
    static QHash<QString, QString> chosen;
    if (const auto found = chosen.constFind(family); found != chosen.constEnd()) return *found;

    static const QStringList installed = InstalledFamilies();
    QString use = AskedFamily(family);
    if (!installed.contains(use, Qt::CaseInsensitive)) {
        for (const QString& standIn : StandIns().value(family)) {
            if (installed.contains(standIn, Qt::CaseInsensitive)) {
                use = standIn;
                break;
            }
        }
    }
    chosen.insert(family, use);
    return use;
}

}  // namespace

void InstallFontSubstitutes() {
    for (auto it = StandIns().constBegin(); it != StandIns().constEnd(); ++it) {
        QFont::insertSubstitutions(it.key(), it.value());
    }
}

QFont DesignFont(const QString& family, double points, bool bold, bool italic, bool underline) {
    QFont font(InstalledFamilyFor(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

}  // namespace quorvel::ui
