// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form1.h"

int main(int argc, char** argv) { return quorvel::ui::RunProgram(argc, argv); }
