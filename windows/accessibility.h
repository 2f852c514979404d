// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the program's own controls tell screen readers beyond what Qt's
// controls tell of themselves: windows as windows, links as links that open,
// label texts through the text interface, the drive list by its name, and
// no trace of controls a window hides.

namespace quorvel::ui {

// Installs the accessible interfaces of the program's controls; once is enough.
void InstallAccessibility();

}  // namespace quorvel::ui
