// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/single_window.h"

#include <QGuiApplication>
#include <QWidget>

namespace quorvel::ui {

// Shows and activates a window. Visibility is read before show(), so that only a window already on
// screen is raised.
void BringToFront(QWidget& window) {
    const bool wasVisible = window.isVisible();
    window.show();
    if (wasVisible && QGuiApplication::platformName() != QLatin1String("offscreen")) window.raise();
    window.activateWindow();
}

}  // namespace quorvel::ui
