// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"
#include "shared/expected.h"

#include <string>
#include <vector>

namespace quorvel {

// The source text of a test file whose records read whole: building it gives
// the same records, and the same bytes where the file pads its records with
// zeros. The records after the header are questions and results as the run
// takes them (QuestionRecordCount). The short forms of the source are used
// wherever they say what the record holds; the exact forms elsewhere. Gives
// why there is none, in Russian, for a file without records and for one with
// more records than a source can describe.
Expected<std::string> DecompiledSource(const std::vector<TestRecord>& records);

// The "Результат" line of a result record, without its line end: its band and
// its text, not the fields a result does not use.
std::string ResultSourceLine(const TestRecord& result);

}  // namespace quorvel
