// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Makes the site: node make_site.mjs ENGINE.js PAGE-FOLDER SITE-FOLDER [SAMPLE.tst...]
// SITE/index.html takes its script and style from files beside it;
// SITE/quorvel-page.html holds them all, for quorvel-tst html to fill in with
// a test. Both work from file://, so the samples travel as a script too.
import { readFileSync, writeFileSync, mkdirSync, copyFileSync } from 'node:fs';
import { basename, join } from 'node:path';

const [engine, page, site, ...samples] = process.argv.slice(2);
mkdirSync(site, { recursive: true });

const samplesScript = '// The sample tests of the site.\nwindow.QuorvelSamples = ' +
  JSON.stringify(samples.sort().map((path) => ({ name: basename(path), bytes: readFileSync(path).toString('base64') })),
    null, 1) + ';\n';
const scripts = [['quorvel-engine.js', readFileSync(engine, 'utf8')], ['samples.js', samplesScript],
  ['page.js', readFileSync(join(page, 'page.js'), 'utf8')]];
const style = readFileSync(join(page, 'page.css'), 'utf8');
const html = readFileSync(join(page, 'index.html'), 'utf8');

// A script inside the page must not end its element early.
const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');

function fill(styleText, scriptsText) {
  return html.replace('<!--QUORVEL-STYLE-->', () => styleText).replace('<!--QUORVEL-SCRIPTS-->', () => scriptsText);
}

writeFileSync(join(site, 'index.html'), fill('<link rel="stylesheet" href="page.css">',
  scripts.map(([name]) => `<script src="${name}"></script>`).join('\n')));
copyFileSync(join(page, 'page.css'), join(site, 'page.css'));
for (const [name, text] of scripts) writeFileSync(join(site, name), text);

writeFileSync(join(site, 'quorvel-page.html'), fill(`<style>\n${style}</style>`,
  scripts.map(([, text]) => `<script>\n${inline(text)}</script>`).join('\n')));
