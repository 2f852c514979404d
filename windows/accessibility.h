// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the program's own controls tell screen readers beyond what Qt's
// controls tell of themselves: windows as windows, links as links that open,
// label texts through the text interface, the drive list by its name, and
// no trace of controls a window hides.

class QWidget;

namespace quorvel::ui {

// Installs the accessible interfaces of the program's controls; once is enough.
void InstallAccessibility();
// To be called by whoever builds a chooser list, once it is built: Qt 5 may
// have made and kept the interface of its base class while it was built.
void RenewListAccessible(QWidget* list);

}  // namespace quorvel::ui
