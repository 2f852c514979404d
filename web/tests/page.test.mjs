// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page as its user meets it: the windows as designed, the setting kept
// by the browser, the links, the chooser's files, every sample taken to its
// result by the roles and names of the controls, a damaged file, and the
// one-file page of quorvel-tst html opened from file:// without a network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, basename } from 'node:path';
import { pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import {
  siteInBrowser, openPage, control, press, closeErrorBox, dialogs, giveFiles, runTool, buildTest, samples, scratch, build, site,
} from './harness.mjs';

const session = siteInBrowser();

const shown = (text) => text.replace(/\r\n?/g, '\n');
const focusedText = (page) => page.evaluate(() => document.activeElement.textContent);
const titleOf = (file) => JSON.parse(runTool('dump', file).stdout)[0].MainText;

async function withPage(url, body, allowed, kept) {
  const page = await openPage(session.browser, url, allowed, kept);
  try {
    await body(page);
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.refused, []);
  } finally {
    await page.close();
  }
}

test('the main window as designed: caption, texts, colours, place in twips, tab order', () => withPage(session.url, async (page) => {
  assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4']);
  const look = await page.evaluate(() => {
    const c = (e) => getComputedStyle(e);
    const client = document.querySelector('#Form1 .client');
    const [label1, label2] = client.querySelectorAll('.label');
    const buttons = [...client.querySelectorAll('.push')];
    return {
      client: [client.offsetWidth, client.offsetHeight, c(client).backgroundColor],
      label1: [label1.textContent, c(label1).backgroundColor, c(label1).color, c(label1).fontStyle, c(label1).fontWeight,
        c(label1).fontSize, label1.offsetLeft, label1.offsetTop, label1.offsetWidth, label1.offsetHeight],
      label2: [label2.textContent, c(label2).backgroundColor, c(label2).textAlign, c(label2).fontSize],
      buttons: buttons.map((b) => [b.textContent, c(b).backgroundColor, c(b).fontFamily.split(',')[0], c(b).fontSize,
        b.offsetLeft, b.offsetTop, b.offsetWidth, b.offsetHeight]),
    };
  });
  assert.deepEqual(look.client, [335, 150, 'rgb(0, 192, 0)']);
  assert.deepEqual(look.label1, [' Quorvel for Windows', 'rgb(255, 255, 0)', 'rgb(0, 0, 255)', 'italic', '700', '21px',
    48, 8, 241, 25]);
  assert.deepEqual(look.label2, ['Новые тесты для программы Вы всегда сможете найти на странице программы в интернете: ' +
    'www.quorvel.example/quorvel.htm', 'rgb(255, 255, 192)', 'center', '12px']);
  assert.deepEqual(look.buttons, [
    ['Выбор теста', 'rgb(192, 255, 192)', '"Times New Roman"', '15px', 216, 48, 105, 25],
    ['Настройки', 'rgb(255, 128, 255)', '"Times New Roman"', '15px', 216, 80, 105, 25],
    ['Выход', 'rgb(255, 192, 192)', '"Times New Roman"', '15px', 216, 112, 105, 25],
  ]);
  const order = [await focusedText(page)];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focusedText(page));
  }
  assert.deepEqual(order, ['Выбор теста', 'Выход', 'Настройки', 'Выбор теста']);
}));

test('windows move by their captions, and several are open at once', () => withPage(session.url, async (page) => {
  await press(page, 'Выбор теста');
  await page.click('#Form1 .titlebar');  // the chooser covers the main window's buttons
  await press(page, 'Настройки');
  assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4', 'Выбор теста', 'Настройки']);
  const bar = await page.$('#Form5 .titlebar');
  const box = await bar.boundingBox();
  const before = await page.$eval('#Form5', (e) => [e.offsetLeft, e.offsetTop]);
  await page.mouse.move(box.x + 40, box.y + 8);
  await page.mouse.down();
  await page.mouse.move(box.x + 140, box.y + 68, { steps: 4 });
  await page.mouse.up();
  assert.deepEqual(await page.$eval('#Form5', (e) => [e.offsetLeft, e.offsetTop]), [before[0] + 100, before[1] + 60]);
}));

// What the browser keeps for the settings file, and what the settings window shows of it.
const stored = [[null, ' 12'], [' 12\r\n', ' 12'], ['12', ' 12'], ['12.5', ' 12'], ['13.5', ' 14'], ['40', ' 40'],
  ['abc', ' 0'], ['99999', ' 12'], ['-3\r\nrest', '-3']];
for (const [kept, text] of stored) {
  test(`the setting kept as ${JSON.stringify(kept)} shows as ${JSON.stringify(text)}`, () => withPage(session.url, async (page) => {
    await press(page, 'Настройки');
    const box = await control(page, 'textbox', 'Размер шрифта в окне результатов:');
    assert.equal(await box.evaluate((e) => e.value), text);
    assert.equal(await box.evaluate((e) => e === document.activeElement), true);
  }, undefined, kept));
}

test('the setting is kept across a reload, and «Выход» ends the program', () => withPage(session.url, async (page) => {
  await press(page, 'Настройки');
  const box = await control(page, 'textbox', 'Размер шрифта в окне результатов:');
  await box.click({ count: 3 });
  await box.type('27');
  await press(page, 'ОК');
  assert.equal(await closeErrorBox(page), 'Введен некорректный размер шрифта!');
  assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4', 'Настройки']);
  await box.click({ count: 3 });
  await box.type('20');
  await press(page, 'ОК');
  assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4']);
  await press(page, 'Выход');
  assert.deepEqual(await dialogs(page), []);
  assert.equal(await page.$eval('#ended-line', (e) => e.textContent), 'Программа завершена.');
  assert.equal(await page.evaluate(() => localStorage.getItem('quorvel.ini')), ' 20\r\n');
  await press(page, 'Запустить снова');
  await page.waitForSelector('body[data-ready]');
  await press(page, 'Настройки');
  assert.equal(await page.$eval('#Form5-Text1', (e) => e.value), ' 20');
  // Left without «Выход»: the setting the program ends with is kept as well.
  await page.$eval('#Form5-Text1', (e) => { e.value = '9'; });
  await press(page, 'ОК');
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.equal(await page.evaluate(() => localStorage.getItem('quorvel.ini')), ' 9\r\n');
}, undefined, null));

test('a link label opens its page in a new tab', () => withPage(session.url, async (page) => {
  const opened = session.browser.waitForTarget((t) => t.url() === 'http://www.quorvel.example/quorvel.htm', { timeout: 5000 });
  await (await control(page, 'link', 'Новые тесты для программы Вы всегда сможете найти на странице программы в ' +
    'интернете: www.quorvel.example/quorvel.htm')).click();
  const tab = await (await opened).page();
  assert.notEqual(tab, page);
  await tab?.close();
}));

test('the chooser takes a file from its picker and one dropped on the page', () => withPage(session.url, async (page) => {
  const [owl, solar] = samples();
  await giveFiles(page, solar);
  const title = () => page.$eval('#Form2 textarea', (e) => e.value);
  await page.waitForFunction(() => document.querySelector('#Form2 select').selectedIndex === 3);
  assert.equal(await title(), shown(titleOf(solar)));
  const bytes = readFileSync(owl).toString('base64');
  await page.evaluate((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], 'брошенный.tst'));
    document.querySelector('#Form2 .drop-zone').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
  }, bytes);
  await page.waitForFunction(() => document.querySelector('#Form2 select').selectedIndex === 4);
  assert.equal(await title(), shown(titleOf(owl)));
  assert.deepEqual(await page.$$eval('#Form2 option', (o) => o.map((e) => e.textContent)),
    ['owl-or-lark.tst', 'solar-quiz.tst', 'thrift.tst', 'solar-quiz.tst', 'брошенный.tst']);
  // A click on a sample shows its title as a click on a file on the desktop does.
  await (await control(page, 'option', 'thrift.tst')).click();
  await page.waitForFunction((t) => document.querySelector('#Form2 textarea').value === t, {}, shown(titleOf(samples()[2])));
}));

for (const sample of samples()) {
  test(`${basename(sample)} taken to its result by roles and names`, () => withPage(session.url, async (page) => {
    const records = JSON.parse(runTool('dump', sample).stdout);
    const count = records[0].Count;
    await press(page, 'Выбор теста');
    await (await control(page, 'option', basename(sample))).click();
    await press(page, 'Начать тест');
    assert.deepEqual(await dialogs(page), [shown(records[0].MainText), 'Quorvel for Windows v 1.4'].sort());
    for (let n = 1; n <= count; ++n) {
      const question = records[n];
      assert.equal(await page.$eval('#announcer', (e) => e.textContent), `Вопрос ${n}: ${shown(question.MainText)}`);
      await (await control(page, 'radio', shown(question.Answer1))).click();
      await press(page, 'Далее >>');
    }
    const expected = JSON.parse(runTool('run', sample, ...Array(count).fill('1')).stdout);
    assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4', 'Результаты тестирования']);
    const result = await control(page, 'textbox', 'Результаты тестирования');
    assert.equal(await result.evaluate((e) => e.value), shown(expected.result));
    assert.equal(await result.evaluate((e) => e === document.activeElement), true);
  }));
}

test('the promotional label changes on the presses on questions 5 and 10, its click a question earlier', () =>
  withPage(session.url, async (page) => {
    const [owl] = samples();  // thirteen questions
    await giveFiles(page, owl);
    await press(page, 'Начать тест');
    const label = async () => page.$eval('#Form3 .label.link', (e) => [e.textContent, getComputedStyle(e).color]);
    const seen = [];
    for (let n = 1; n <= 11; ++n) {
      seen.push(await label());
      if (n === 4 || n === 5) {
        // Question 5 on show, the label still the instruction: its click opens the Orbelin page.
        const opened = [];
        const watch = (t) => opened.push(t.url());
        session.browser.on('targetcreated', watch);
        await page.click('#Form3 .label.link');
        await new Promise((resolve) => setTimeout(resolve, 300));
        session.browser.off('targetcreated', watch);
        for (const p of await session.browser.pages()) if (p !== page) await p.close();
        assert.deepEqual(opened, n === 4 ? [] : ['http://www.quorvel.example/orbelin.htm']);
      }
      await page.click('#Form3 .push');
    }
    const instruction = ['Выберите вариант ответа и нажмите кнопку Далее', 'rgb(0, 0, 0)'];
    const orbelin = ['Программа Orbelin for Windows - Ваш гороскоп и прогноз бесплатно!', 'rgb(0, 0, 255)'];
    const editor = ['К программе выпущен редактор тестов! Скачай его прямо сейчас!', 'rgb(0, 0, 255)'];
    assert.deepEqual(seen, [...Array(5).fill(instruction), ...Array(5).fill(orbelin), editor]);
  }));

test('a damaged file: the error box, then every window closed and the program ended', () =>
  withPage(session.url, async (page) => {
    const fixtures = join(scratch, 'damaged');
    execFileSync('mkdir', ['-p', fixtures]);
    execFileSync(join(build, 'tests', 'quorvel_platform_fixtures'), [fixtures]);
    const damaged = join(fixtures, 'Повреждённый.tst');
    await giveFiles(page, damaged);
    await press(page, 'Начать тест');
    assert.ok((await dialogs(page)).includes('Ошибка'));
    const said = runTool('run', damaged).stderr.trim().split(damaged).join('FILE');
    assert.equal((await closeErrorBox(page)).split('/given/4/Повреждённый.tst').join('FILE'), said);
    assert.deepEqual(await dialogs(page), []);
    assert.equal(await page.$eval('#ended-line', (e) => e.textContent), 'Программа завершена.');
    await press(page, 'Запустить снова');
    await page.waitForSelector('body[data-ready]');
    assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4']);
  }));

test('a test\'s texts are text: a title with markup shows as written', () => withPage(session.url, async (page) => {
  const marked = buildTest('marked.tst', 'Тест: <b>x</b> & y <img src=x onerror=alert(1)>\n\nВопрос: <i>В</i>?\n(1) <u>да</u>\n(0) нет\n\nРезультат 0..1: <script>z</script>\n');
  await giveFiles(page, marked);
  await page.waitForFunction(() => document.querySelector('#Form2 textarea').value.startsWith('<b>'));
  await press(page, 'Начать тест');
  assert.equal(await page.$eval('#Form3-caption', (e) => e.textContent), '<b>x</b> & y <img src=x onerror=alert(1)>');
  assert.equal(await page.$eval('#Form3-question', (e) => e.textContent), '<i>В</i>?');
  await (await control(page, 'radio', '<u>да</u>')).click();
  await press(page, 'Далее >>');
  assert.equal(await page.$eval('#Form4 textarea', (e) => e.value), JSON.parse(runTool('run', marked, '1').stdout).result);
  assert.equal(await page.$$eval('b, i, u, img, #desktop script', (e) => e.length), 0);
}));

test('the site works from file:// too', () => withPage(pathToFileURL(join(site, 'index.html')).href, async (page) => {
  assert.deepEqual(page.refused, []);
  await press(page, 'Выбор теста');
  assert.equal(await page.$$eval('#Form2 option', (o) => o.length), 3);
}, (u) => u.startsWith('file:')));

test('quorvel-tst html writes one page that runs its test from file:// without a network', async () => {
  const [, , thrift] = samples();
  const out = join(scratch, 'Тест для класса.html');
  const written = runTool('html', thrift, out);
  assert.equal(written.status, 0, written.stderr);
  await withPage(pathToFileURL(out).href, async (page) => {
    assert.deepEqual(await dialogs(page), ['Quorvel for Windows v 1.4']);
    await press(page, 'Выбор теста');
    assert.equal(await page.$eval('#Form2 select', (e) => e.selectedOptions[0].textContent), 'thrift.tst');
    assert.equal(await page.$eval('#Form2 textarea', (e) => e.value), shown(titleOf(thrift)));
    await press(page, 'Начать тест');
    assert.equal(await page.$eval('#Form3-caption', (e) => e.textContent), shown(titleOf(thrift)));
    assert.deepEqual(page.refused, []);
  }, (u) => u === pathToFileURL(out).href);
  const missing = runTool('html', join(scratch, 'нет такого.tst'), join(scratch, 'x.html'));
  assert.equal(missing.status, 2);
  assert.match(missing.stderr, /нет такого\.tst/);
});
