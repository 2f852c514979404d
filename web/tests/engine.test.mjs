// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The WebAssembly engine under node: the number text as the settings window
// reads it, through the strtod reading that stands in for from_chars there
// (natively, tests/number_text_test.cpp runs both readings on one table).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { site } from './harness.mjs';

const require = createRequire(import.meta.url);
const QuorvelEngine = require(join(site, 'quorvel-engine.js'));

const zeros = '0'.repeat(400);
// The text in the settings window's box, and the size it gives (null: refused).
const table = [
  ['12', 12], [' 12', 12], ['12abc', 12], [' 1 2', 12], ['\t1\n2', 12], ['7', null], ['27', null], ['8', 8], ['26', 26],
  ['8.5', 8], ['26.5', 26], ['7.5', 8], ['26.6', null], ['', null], ['abc', null], ['1 . 5e3', null], ['+2 0', 20],
  ['12,5', 12], ['1.2.3', null], ['0012', 12], ['\r12', null], ['12\r34', 12], ['9'.repeat(500), null],
  [`0.${zeros}1`, null], [`${zeros}12.${zeros}5`, 12], ['12.500000000000001', 13], ['12.4999999999999999', 12],
  ['-12', null], ['32768', null],
];

test('the settings window reads and rounds sizes as the desktop program does', async () => {
  const engine = await QuorvelEngine({ front: { fail() {}, ended() {}, openAddress() {} } });
  const text = (s) => {
    const size = engine.lengthBytesUTF8(s) + 1;
    const p = engine._malloc(size);
    engine.stringToUTF8(s, p, size);
    return p;
  };
  assert.equal(engine._QuorvelLoadSettings(0), 1);
  for (const [typed, expected] of table) {
    const before = engine._QuorvelFontSize();
    const taken = engine._QuorvelAcceptFontSize(text(typed));
    assert.deepEqual([typed, taken ? engine._QuorvelFontSize() : null], [typed, expected]);
    if (!taken) assert.equal(engine._QuorvelFontSize(), before);
  }
});
