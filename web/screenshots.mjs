// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Photographs the page's five windows into docs/web/ as headless Chromium
// draws them, on the same sample test as the desktop pictures:
//   QUORVEL_SITE=build-web/site NODE_PATH=build-web/npm/node_modules node web/screenshots.mjs
import { createRequire } from 'node:module';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { join, dirname } from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const docs = join(dirname(fileURLToPath(import.meta.url)), '..', 'docs', 'web');
const site = process.env.QUORVEL_SITE;

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
const page = await browser.newPage();
await page.setViewport({ width: 1100, height: 760 });
await page.goto(pathToFileURL(join(site, 'index.html')).href);
await page.waitForSelector('body[data-ready]');
const shot = async (id) => {
  await (await page.$(`#${id}`)).screenshot({ path: join(docs, `${id.toLowerCase()}.png`) });
  console.log(`docs/web/${id.toLowerCase()}.png`);
};
await shot('Form1');
await page.click('#Form1 .push');
await page.select('#Form2 select', (await page.$$eval('#Form2 option', (o) => o.map((e) => e.value)))[1]);
await shot('Form2');
await page.click('#Form2 .push');
await page.click('#Form3-Option1');
await shot('Form3');
while (await page.$('#Form3')) await page.click('#Form3 .push');
await shot('Form4');
await page.click('#Form4 .titlebar .close');
await page.click('#Form1 .push:nth-of-type(2)');
await shot('Form5');
await browser.close();
