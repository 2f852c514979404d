// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The plain text of a piece of HTML, as a question bank marks its texts with
// "[html]": tags are removed, and <br>, <p> and </p> become line breaks
// ("\r\n", one for a run of them, none at the ends); runs of blanks and line
// ends of the HTML itself become one blank; character references are decoded
// (&nbsp; &amp; &lt; &gt; &quot; &#1081; &#x439; and the typographic ones
// Russian texts use), those unknown or invalid left as written.
std::string PlainTextOfHtml(std::string_view html);

}  // namespace quorvel
