// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The windows are laid out in twips, placed by the screen's logical DPI.

#include <QRect>

class QWidget;

namespace quorvel::ui {

// Called before the application object: on a high-DPI screen the windows are
// scaled by the screen's own factor, 1.25 or 1.5 too, as Qt 6 always does.
// Qt 5 would otherwise not scale at all, or round the factor to a whole one.
void PrepareScreenScaling();

// 1440 twips to the inch: 15 twips to a pixel at 96 DPI.
int Px(int twips);
QRect TwipsRect(int left, int top, int width, int height);

// Places a control by twips inside its parent.
void Place(QWidget* control, int left, int top, int width, int height);

}  // namespace quorvel::ui
