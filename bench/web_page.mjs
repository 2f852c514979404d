// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The web page's figures against their floors, in headless Chromium:
//   the page's size, raw and gzip -9;
//   load to the main window ready, against an empty page's load;
//   the largest test's file chosen to its first question, against
//   quorvel-tst run on the same file (the whole process).
// QUORVEL_SITE=build-web/site QUORVEL_BUILD=build-test NODE_PATH=build-web/npm/node_modules node bench/web_page.mjs [ROUNDS]
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { execFileSync } from 'node:child_process';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const site = process.env.QUORVEL_SITE;
const build = process.env.QUORVEL_BUILD;
const rounds = Number(process.argv[2] || 7);
const scratch = mkdtempSync(join(tmpdir(), 'quorvel-bench-'));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(1);

const one = readFileSync(join(site, 'quorvel-page.html'));
console.log(`one-file page: ${one.length} bytes, gzip -9 ${gzipSync(one, { level: 9 }).length} bytes`);
let siteBytes = 0;
for (const name of ['index.html', 'page.css', 'page.js', 'quorvel-engine.js', 'samples.js']) {
  siteBytes += readFileSync(join(site, name)).length;
}
console.log(`site: ${siteBytes} bytes`);

const empty = join(scratch, 'empty.html');
writeFileSync(empty, '<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8"><title>x</title></head><body></body></html>');
const largest = join(scratch, 'largest.tst');
execFileSync(join(build, 'bench', 'make_big_test'), [largest, '300', '30000']);

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });

// From the start of the navigation to the main window ready (or, for the
// empty page, to its load event), in the page's own clock.
async function load(url, ready) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  if (ready) await page.waitForSelector('body[data-ready]');
  const t = await page.evaluate((ready) => (ready ? performance.getEntriesByName('quorvel-ready')[0].startTime : performance.timing.loadEventEnd - performance.timing.navigationStart), ready);
  await page.close();
  return t;
}

const loads = [];
const floors = [];
for (let i = 0; i < rounds; ++i) {
  floors.push(await load(pathToFileURL(empty).href, false));
  loads.push(await load(pathToFileURL(join(site, 'quorvel-page.html')).href, true));
}
console.log(`load to the main window: median ${ms(median(loads))} ms (min ${ms(Math.min(...loads))}); ` +
  `empty page: ${ms(median(floors))} ms; ratio ${(median(loads) / median(floors)).toFixed(2)}`);

// The file given to the chooser to the first question on show.
const chosen = [];
for (let i = 0; i < rounds; ++i) {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(join(site, 'index.html')).href);
  await page.waitForSelector('body[data-ready]');
  await page.click('#Form1 .push');
  const input = await page.$('#Form2 input[type=file]');
  await input.uploadFile(largest);  // the browser reads the file once before the clock starts
  await page.waitForFunction(() => document.querySelector('#Form2 select').selectedIndex === 3);
  await page.evaluate(() => { window.benchFile = document.querySelector('#Form2 input[type=file]').files[0]; });
  await page.click('#Form2 .push:nth-of-type(2)');  // «Отмена»
  await page.click('#Form1 .push');
  chosen.push(await page.evaluate(async () => {
    const input = document.querySelector('#Form2 input[type=file]');
    const data = new DataTransfer();
    data.items.add(window.benchFile);
    const t0 = performance.now();
    input.files = data.files;
    input.dispatchEvent(new Event('change'));
    while (document.querySelector('#Form2 select').selectedIndex !== 4) await new Promise((r) => setTimeout(r, 0));
    document.querySelector('#Form2 .push').click();
    if (!document.querySelector('#Form3')) throw new Error('no question');
    const t1 = performance.now();
    await window.benchFile.arrayBuffer();  // the browser's own read of the file, the page's floor
    return [t1 - t0, performance.now() - t1];
  }));
  await page.close();
}
const native = [];
for (let i = 0; i < rounds; ++i) {
  const t0 = process.hrtime.bigint();
  execFileSync(join(build, 'tools', 'quorvel-tst'), ['run', largest]);
  native.push(Number(process.hrtime.bigint() - t0) / 1e6);
}
const page = median(chosen.map(([t]) => t));
const read = median(chosen.map(([, r]) => r));
console.log(`largest test (300 questions, 30,000 results, ${readFileSync(largest).length} bytes) chosen to its first ` +
  `question: median ${ms(page)} ms; quorvel-tst run: ${ms(median(native))} ms, ratio ${(page / median(native)).toFixed(2)}; ` +
  `the browser's File.arrayBuffer() of it: ${ms(read)} ms, ratio ${(page / read).toFixed(2)}`);
await browser.close();
