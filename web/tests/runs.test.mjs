// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Runs through the page's controls against quorvel-tst run on the same file
// and choices: the JSON the tool prints and the one made of what the page's
// engine holds are the same bytes, and the windows show the same texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join, basename } from 'node:path';
import {
  siteInBrowser, openPage, giveFiles, press, runTool, buildTest, samples, scratch, build, runState,
} from './harness.mjs';

const session = siteInBrowser();

// The JSON of quorvel-tst run, made from the page's run: the same keys in
// the same order, two blanks a level.
function asTool(state, pressed) {
  return JSON.stringify({
    finished: state.finished,
    pressed,
    questionCount: state.questionCount,
    questionNo: state.questionNo,
    result: state.finished ? state.result : null,
    score: state.score,
    title: state.title,
  }, null, 2) + '\n';
}

const shown = (text) => text.replace(/\r\n?/g, '\n');

async function runInPage(file, choices) {
  const page = await openPage(session.browser, session.url);
  await giveFiles(page, file);
  await page.waitForFunction(() => document.querySelector('#Form2 select').value !== '');
  await press(page, 'Начать тест');
  // The presses are the page's own clicks on its controls, made in the page:
  // a few hundred of them through the protocol would take most of a minute.
  const pressed = await page.evaluate((choices) => {
    let count = 0;
    for (const choice of choices) {
      // An option stays selected, hidden or not, until another is clicked.
      const option = document.getElementById(`Form3-Option${choice}`);
      if (choice !== '0' && !option.checked) option.click();
      document.querySelector('#Form3 .push').click();
      ++count;
    }
    return count;
  }, choices);
  const state = await runState(page);
  const caption = state.finished ? null : await page.$eval('#Form3-caption', (e) => e.textContent);
  const resultShown = await page.$eval('#Form4 textarea', (e) => e.value).catch(() => null);
  const box = await page.$eval('#Box-text', (e) => e.textContent).catch(() => null);
  await page.close();
  return { state, pressed, caption, resultShown, box };
}

const ones = (n) => Array(n).fill('1');
const fixtures = join(scratch, 'fixtures');
execFileSync('mkdir', ['-p', fixtures]);
execFileSync(join(build, 'tests', 'quorvel_platform_fixtures'), [fixtures]);
const quiz = join(fixtures, 'Викторина.tst');
const largest = join(scratch, 'largest.tst');
execFileSync(join(build, 'bench', 'make_big_test'), [largest, '300', '30000']);

const limits = buildTest('limits.tst', [
  'Тест: Пределы <b>x</b> & y', '',
  'Вопрос: Первый', '(32767) Максимум', '(-32768) Минимум', '',
  'Вопрос: Второй', '(0) Ноль', '(-1) Минус один', '',
  'Результат [-32768, 32767): Вся шкала', 'Результат [32766, 32767): Почти максимум', '',
].join('\n'));
const overflow = buildTest('overflow.tst', [
  'Тест: Переполнение', '',
  'Вопрос: Первый', '(32767) Много', '(0) Ноль', '',
  'Вопрос: Второй', '(1) Ещё один', '(0) Ноль', '',
  'Результат 0..10: Мало', '',
].join('\n'));

const [owl, solar, thrift] = samples();
const rows = [
  [owl, ones(13)], [owl, Array(13).fill('2')], [solar, ones(7)], [solar, ['0', '2', '3', '1', '2', '3', '1']],
  [thrift, ones(8)], [thrift, ['2', '2', '2', '2', '2', '2', '2', '2']], [thrift, ['1', '2']],
  [quiz, ['2', '1', '1', '3']], [quiz, ['0', '2', '2', '2']], [quiz, ['4', '2', '1', '1']],
  // Answer 4 of the first question stays selected while the second, of two answers, hides it.
  [quiz, ['4', '4', '1', '1']],
  [limits, ['1', '1']], [limits, ['1', '2']], [limits, ['2', '1']],
  [largest, ones(300)],
];

for (const [file, choices] of rows) {
  test(`${basename(file)} ${choices.length > 20 ? `${choices[0]} × ${choices.length}` : choices.join(' ')}`, async () => {
    const tool = runTool('run', file, ...choices);
    assert.equal(tool.status, 0, tool.stderr);
    const page = await runInPage(file, choices);
    assert.equal(page.box, null);
    assert.equal(asTool(page.state, page.pressed), tool.stdout);
    const expected = JSON.parse(tool.stdout);
    if (expected.finished) {
      assert.equal(page.resultShown, expected.result === null ? '' : shown(expected.result));
    } else {
      assert.equal(page.caption, shown(expected.title));
    }
  });
}

// A score beyond 16 bits, upwards and downwards.
for (const [file, choices] of [[overflow, ['1', '1']], [limits, ['2', '2']]]) {
  test(`${basename(file)} ${choices.join(' ')}: the same failure in the error box`, async () => {
    const tool = runTool('run', file, ...choices);
    assert.equal(tool.status, 2);
    const page = await runInPage(file, choices);
    const named = (text, path) => text.split(path).join('FILE').trim();
    assert.equal(named(page.box, `/given/4/${basename(file)}`), named(tool.stderr, file));
  });
}
