// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What the page's tests share: the site served on 127.0.0.1, headless
// Chromium through puppeteer-core, the native quorvel-tst, and the controls
// found by role and name as a screen reader's user finds them.
import { before, after } from 'node:test';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');  // found through NODE_PATH (scripts/dev)

export const site = process.env.QUORVEL_SITE;
export const build = process.env.QUORVEL_BUILD;
export const tool = join(build, 'tools', 'quorvel-tst');
export const samplesFolder = join(build, 'examples');
export const scratch = mkdtempSync(join(tmpdir(), 'quorvel-web-'));

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };

// The site on 127.0.0.1, on a port of the system's choosing.
export async function serveSite() {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    try {
      const body = readFileSync(join(site, name.replace(/\.\./g, '')));
      response.writeHead(200, { 'Content-Type': types[extname(name)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // No name but 127.0.0.1 resolves: a page opened by a link goes nowhere.
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
  });
}

// The site served and a headless Chromium for the tests of the file that
// calls this: session.url and session.browser once its tests run.
export function siteInBrowser() {
  const session = {};
  before(async () => {
    const served = await serveSite();
    session.close = () => served.server.close();
    session.url = served.url;
    session.browser = await launch();
  });
  after(async () => {
    await session.browser?.close();
    session.close?.();
  });
  return session;
}

// A page that may reach nothing but `allowed` (the served site, or file://
// and data: alone); what it asked for beyond that is in page.refused.
// `kept` is what the browser keeps for the settings file before the page loads
// (null: nothing; undefined: whatever it keeps).
export async function openPage(browser, url, allowed = (u) => u.startsWith('http://127.0.0.1:'), kept = undefined) {
  const page = await browser.newPage();
  if (kept !== undefined) {
    await page.evaluateOnNewDocument((kept) => {
      if (sessionStorage.getItem('kept')) return;  // once: a reload keeps what the page saved
      sessionStorage.setItem('kept', '1');
      if (kept === null) localStorage.removeItem('quorvel.ini');
      else localStorage.setItem('quorvel.ini', kept);
    }, kept);
  }
  page.refused = [];
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const u = request.url();
    if (allowed(u) || u.startsWith('data:')) return request.continue();
    page.refused.push(u);
    return request.abort();
  });
  await page.setViewport({ width: 1100, height: 760 });
  await page.goto(url);
  await page.waitForSelector('body[data-ready], #ended:not([hidden])');
  return page;
}

// The control named `name` in role `role`, as the accessibility tree has it.
export function control(page, role, name) {
  return page.waitForSelector(`::-p-aria([name="${name}"][role="${role}"])`, { timeout: 5000 });
}

export async function press(page, name) {
  await (await control(page, 'button', name)).click();
}

// «ОК» of the error box on show, whose text it returns.
export async function closeErrorBox(page) {
  const text = await page.$eval('#Box-text', (e) => e.textContent);
  await (await page.waitForSelector('#Box ::-p-aria([name="ОК"][role="button"])')).click();
  return text;
}

// The dialogs on show, by their names.
export async function dialogs(page) {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const found = [];
  const walk = (node) => {
    if (node.role === 'dialog' || node.role === 'alertdialog') found.push(node.name);
    for (const child of node.children || []) walk(child);
  };
  walk(tree);
  return found.sort();
}

// quorvel-tst ARGS: its status, output and error output.
export function runTool(...args) {
  const done = spawnSync(tool, args, { encoding: 'utf8' });
  return { status: done.status, stdout: done.stdout, stderr: done.stderr };
}

// A test file built from a source text with quorvel-tst build.
let built = 0;
export function buildTest(name, source) {
  const sourcePath = join(scratch, `${++built}.txt`);
  const out = join(scratch, name);
  require('node:fs').writeFileSync(sourcePath, source);
  execFileSync(tool, ['build', sourcePath, out]);
  return out;
}

export function samples() {
  return require('node:fs').readdirSync(samplesFolder).filter((n) => n.endsWith('.tst')).sort()
    .map((n) => join(samplesFolder, n));
}

// Gives the chooser files through its file picker; the last one is chosen.
export async function giveFiles(page, ...paths) {
  if (!(await page.$('#Form2'))) await press(page, 'Выбор теста');
  const input = await page.waitForSelector('#Form2 input[type=file]');
  await input.uploadFile(...paths);
}

// The run's state as the engine keeps it, and the texts it gave the windows.
export function runState(page) {
  return page.evaluate(() => window.quorvelRun());
}
