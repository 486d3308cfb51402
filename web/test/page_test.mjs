// The page in headless Chromium against the native command line: the same bytes, exit status and
// messages for each case (CSV, PDB and spreadsheet files in, each format and separator out), the
// download named after the input, none after a failure, no request leaving the page; no axe-core
// violation, light or dark, at first view, after each conversion, after a failure and with a
// spreadsheet format chosen.
//   node page_test.mjs --page PAGE.html --cli CSV2VINOREL_CLI --data DIR --work DIR --axe axe.min.js
//     [--hosted DIR] [--chromium PATH] [--screenshots DIR]
// DIR holds the files that cases.mjs names, and the sheets in DIR/sheets.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { casesIn, check, derivedName, expectedStatus, failures, runLabel, runNative, withoutTime } from './cases.mjs';
import { Chromium } from './chromium.mjs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const required of ['page', 'cli', 'data', 'work', 'axe']) {
  if (!options[required]) throw new Error(`--${required} is missing`);
}
const chromiumPath = options.chromium ?? '/usr/bin/chromium';
const work = resolve(options.work);
const data = resolve(options.data);
const downloads = join(work, 'downloads');
const native = join(work, 'native');

function pause(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

const axeSource = readFileSync(resolve(options.axe), 'utf8');

// axe-core's WCAG checks on the page as it is now; state names it in a failure.
async function checkAccessibility(page, state) {
  if (!(await page.evaluate("typeof window.axe === 'object'"))) {
    const { exceptionDetails } = await page.send('Runtime.evaluate', { expression: axeSource });
    if (exceptionDetails) throw new Error(`axe-core did not load: ${exceptionDetails.text}`);
  }
  const violations = await page.evaluate(`axe.run(document, { resultTypes: ['violations'] }).then((results) =>
    results.violations.map((v) => v.id + ' (' + v.impact + ') at ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`);
  check(violations.length === 0, `${state}: axe-core: ${violations.join('; ')}`);
}

async function setColourScheme(page, scheme) {
  await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-color-scheme', value: scheme }] });
}

const settings = `({ header: document.getElementById('lang').value, format: document.getElementById('format').value,
  separator: document.getElementById('separator').value, utf8: document.getElementById('utf8').checked })`;

// Sets a choice as the user would, so that the page hears of it.
function choose(id, value) {
  return `(() => { const control = document.getElementById(${JSON.stringify(id)});
    if (control.type === 'checkbox') control.checked = ${JSON.stringify(value)}; else control.value = ${JSON.stringify(value)};
    control.dispatchEvent(new Event('change')); return true; })()`;
}

rmSync(work, { recursive: true, force: true });
mkdirSync(downloads, { recursive: true });
mkdirSync(native, { recursive: true });

const pageUrl = pathToFileURL(resolve(options.page)).href;
const browser = await Chromium.launch(chromiumPath, 'en-US');
const requests = [];
const downloadsByLink = [];
const started = new Map();
const finished = new Map();
try {
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  browser.on('Browser.downloadWillBegin', (event) => started.set(event.guid, event.suggestedFilename));
  browser.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'inProgress') finished.set(event.guid, event.state);
  });
  const page = await browser.newPage();
  browser.on('Network.requestWillBeSent', (event, session) => { if (session === page.sessionId) requests.push(event.request.url); });
  browser.on('Network.webSocketCreated', (event, session) => { if (session === page.sessionId) requests.push(event.url); });
  await page.send('Network.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
  await page.send('Page.navigate', { url: pageUrl });
  await page.waitFor("document.body && document.body.getAttribute('data-ready') === 'true'");
  // The window's defaults, whatever the browser's language.
  const defaults = await page.evaluate(settings);
  check(defaults.header === 'fr' && defaults.format === 'csv' && defaults.separator === ',' && !defaults.utf8,
    `first view: the defaults are ${JSON.stringify(defaults)}`);
  for (const scheme of ['light', 'dark']) {
    await setColourScheme(page, scheme);
    await checkAccessibility(page, `first view, ${scheme}`);
  }
  await setColourScheme(page, 'light');

  let index = 0;
  for (const { file, runs } of casesIn(data)) {
    await page.setFile('#file', join(data, file));
    await page.waitFor(`document.getElementById('file-name').textContent === ${JSON.stringify(basename(file))} && !document.getElementById('to-pdb').disabled`);
    for (const run of runs) {
      const label = runLabel(file, run);
      const expected = runNative(options.cli, data, native, file, run, index++);
      check(expectedStatus(run, expected.status), `${label}: the command line ended with ${expected.status}`);
      await page.evaluate(choose('lang', run.lang));
      if (run.direction === 'pdb2csv') {
        await page.evaluate(choose('format', run.format));
        await page.evaluate(choose('separator', run.separator));
      }
      await page.evaluate(choose('utf8', run.utf8));
      await convertAndCompare(page, file, run, label, expected);
      if (file === 'left-out.csv') await checkKeyboardScrolling(page, label);
      console.log(`ok   ${label}`);
    }
  }

  check(downloadsByLink.length * 4 < index && !downloadsByLink.includes(runLabel(casesIn(data)[0].file, casesIn(data)[0].runs[0])),
    `the download began by itself only without a click on its link: ${downloadsByLink.join(', ')}`);

  // A failure's messages, dark.
  await setColourScheme(page, 'dark');
  await checkAccessibility(page, 'after a failure, dark');
  await setColourScheme(page, 'light');

  // A spreadsheet file is told as one, with CSV -> PDB suggested; a spreadsheet format leaves
  // the CSV file's choices unavailable.
  await page.setFile('#file', join(data, 'sheets', 'ours.xlsx'));
  await page.waitFor("document.getElementById('file-name').textContent === 'ours.xlsx' && !document.getElementById('to-pdb').disabled");
  for (const [format, csvChoices] of [['ods', false], ['xlsx', false], ['csv', true]]) {
    await page.evaluate(choose('format', format));
    const shown = await page.evaluate(`({ status: document.getElementById('status').textContent,
      suggested: document.getElementById('to-pdb').classList.contains('suggested'),
      csvChoices: [document.getElementById('separator').disabled, document.getElementById('utf8').disabled] })`);
    check(shown.status.startsWith('This is a spreadsheet file') && shown.suggested &&
      shown.csvChoices.every((disabled) => disabled === !csvChoices), `a spreadsheet file, ${format} chosen: ${JSON.stringify(shown)}`);
    for (const scheme of ['light', 'dark']) {
      await setColourScheme(page, scheme);
      await checkAccessibility(page, `a spreadsheet file, ${format} chosen, ${scheme}`);
    }
  }
  await setColourScheme(page, 'light');
  console.log('ok   a spreadsheet file is told as one; a spreadsheet format leaves out the separator and UTF-8');

  // The choices come back at the next visit.
  for (const [id, value] of [['lang', 'en'], ['format', 'xlsx'], ['separator', ';'], ['utf8', true]]) {
    await page.evaluate(choose(id, value));
  }
  await page.send('Page.reload');
  await page.waitFor("document.body && document.body.getAttribute('data-ready') === 'true'");
  const remembered = await page.evaluate(settings);
  check(remembered.header === 'en' && remembered.format === 'xlsx' && remembered.separator === ';' && remembered.utf8,
    `after a reload: ${JSON.stringify(remembered)}`);
  console.log('ok   the header language, format, separator and UTF-8 remembered');
  // Loading the page is its one request; the downloads are blob: URLs made in the page.
  const outside = requests.filter((url) => url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'));
  check(outside.length === 0, `requests left the page: ${outside.join(', ')}`);
  check(requests.includes(pageUrl), 'the page load itself was not seen: the request log is not working');
  console.log(`ok   ${requests.length} requests, none leaving the page`);
} finally {
  await browser.close();
}

// One click on the run's button: the page's exit status, messages and marks as the command
// line's, its download named as the command line derives it, with the command line's bytes.
async function convertAndCompare(page, file, run, label, expected) {
  const before = started.size;
  await page.click(run.direction === 'csv2pdb' ? '#to-pdb' : '#to-csv');
  await page.waitFor("document.getElementById('log').hasAttribute('data-status')");
  const shown = await page.evaluate(`({
    status: Number(document.getElementById('log').getAttribute('data-status')),
    lines: Array.from(document.querySelectorAll('#log li'), (item) => item.textContent),
    marks: Array.from(document.querySelectorAll('#log li'), (item) => item.className),
    rows: Array.from(document.querySelectorAll('#log li'), (item) => Number(item.getAttribute('data-row') ?? 0)),
    downloadHidden: document.getElementById('download').hidden })`);
  check(shown.status === expected.status, `${label}: exit status ${shown.status}, the command line's ${expected.status}`);
  // The list shows the newest line first; the command line prints them as they come. Beside a
  // record of the imported file the page shows its row, the record's number + 1.
  const rows = shown.rows.reverse();
  const lines = withoutTime(shown.lines, label).reverse().map((line, i) => {
    if (rows[i] === 0) return line;
    const withRow = line.replace(/#(\d+) \(row (\d+)\)/, (all, record, row) =>
      (Number(row) === Number(record) + 1 ? `#${record}` : all));
    check(run.direction === 'csv2pdb' && withRow !== line, `${label}: a row beside no imported record: ${line}`);
    return withRow;
  });
  check(JSON.stringify(lines) === JSON.stringify(expected.log),
    `${label}: log\n  page: ${JSON.stringify(lines)}\n  cli:  ${JSON.stringify(expected.log)}`);
  // Errors end a failed run; a run that left something out has warnings; a clean one neither.
  const marked = (mark) => shown.marks.includes(mark);
  check(marked('error') === (expected.status === 1) && marked('warning') === (expected.status === 3),
    `${label}: exit status ${expected.status} with the marks ${JSON.stringify([...new Set(shown.marks)])}`);
  if (expected.status === 1) {
    await checkAccessibility(page, label);
    await pause(300);
    check(started.size === before, `${label}: a download was offered after a failure`);
    check(shown.downloadHidden, `${label}: the download link is shown after a failure`);
    return;
  }
  // Chromium holds back automatic downloads that come too fast one after the other; the link is
  // then there to click, as a user would.
  const deadline = Date.now() + 30000;
  const automatic = Date.now() + 3000;
  while (started.size === before && Date.now() < automatic) await pause(20);
  if (started.size === before) {
    downloadsByLink.push(label);
    await page.click('#download');
  }
  while (started.size === before && Date.now() < deadline) await pause(20);
  const guid = [...started.keys()][before];
  if (!check(guid !== undefined, `${label}: no download`)) return;
  while (!finished.has(guid) && Date.now() < deadline) await pause(20);
  check(finished.get(guid) === 'completed', `${label}: download ${finished.get(guid) ?? 'never finished'}`);
  check(started.get(guid) === derivedName(file, run), `${label}: downloaded as ${started.get(guid)}`);
  const bytes = readFileSync(join(downloads, guid));
  check(expected.bytes !== null && bytes.equals(expected.bytes),
    `${label}: ${bytes.length} bytes differ from the command line's ${expected.bytes?.length}`);
  await checkAccessibility(page, label);
  if (run.screenshot && options.screenshots) {
    mkdirSync(options.screenshots, { recursive: true });
    for (const [name, width, height, mobile, scheme] of [['web-page.png', 1024, 768, false, 'light'],
      ['web-page-phone.png', 390, 844, true, 'light'], ['web-page-dark.png', 1024, 768, false, 'dark']]) {
      await setColourScheme(page, scheme);
      await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: mobile ? 2 : 1, mobile });
      await page.evaluate('window.scrollTo(0, 0); true');
      const { data: png } = await page.send('Page.captureScreenshot', { format: 'png' });
      writeFileSync(join(options.screenshots, name), Buffer.from(png, 'base64'));
    }
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await setColourScheme(page, 'light');
  }
}

// The log, once it scrolls, is reached with Tab and scrolled with the keys.
async function checkKeyboardScrolling(page, label) {
  const scrolls = await page.evaluate(`(() => { const log = document.getElementById('log');
    document.activeElement.blur(); window.scrollTo(0, 0); log.scrollTop = 0;
    return log.scrollHeight > log.clientHeight; })()`);
  if (!check(scrolls, `${label}: the log does not scroll, so the keyboard test proves nothing`)) return;
  let reached = false;
  for (let tab = 0; tab < 12 && !reached; ++tab) {
    await page.press('Tab', 9);
    reached = await page.evaluate("document.activeElement === document.getElementById('log')");
  }
  if (!check(reached, `${label}: Tab never reaches the log`)) return;
  await page.press('PageDown', 34);
  await page.waitFor("document.getElementById('log').scrollTop > 0", 3000).catch(() => {});
  check(await page.evaluate("document.getElementById('log').scrollTop > 0"), `${label}: Page Down does not scroll the log`);
}

// The page follows the browser's language: French texts, the window's defaults.
const french = await Chromium.launch(chromiumPath, 'fr-FR');
try {
  const page = await french.newPage();
  await page.send('Page.navigate', { url: pageUrl });
  await page.waitFor("document.body && document.body.getAttribute('data-ready') === 'true'");
  const shown = await page.evaluate(`({ lang: document.documentElement.lang, header: document.getElementById('lang').value,
    utf8: document.getElementById('utf8').checked, label: document.querySelector('[data-text=utf8]').textContent,
    separators: Array.from(document.querySelectorAll('#separator option'), (option) => option.textContent) })`);
  check(shown.lang === 'fr' && shown.header === 'fr' && !shown.utf8 && shown.label === 'CSV en UTF-8' &&
    shown.separators.join() === 'Virgules,Points-virgules',
    `French page: ${JSON.stringify(shown)}`);
  // The messages in French, from the window's translation file, of a CSV file and of a sheet.
  const frenchRuns = [['left-out.csv', ['La fiche n° 38 (ligne 39) a 2 valeurs au lieu de 22',
    '40 lignes du fichier CSV ont été laissées de côté', "OK, c'est fait."]],
  [join('sheets', 'ours.xlsx'), ['37 bouteilles lues dans le fichier de tableur', "OK, c'est fait."]],
  ['damaged.xlsx', [/^Impossible de lire le fichier de tableur : ./]]];
  for (const [file, expected] of frenchRuns) {
    await page.setFile('#file', join(data, file));
    await page.waitFor(`document.getElementById('file-name').textContent === ${JSON.stringify(basename(file))} && !document.getElementById('to-pdb').disabled`);
    await page.click('#to-pdb');
    await page.waitFor("document.getElementById('log').hasAttribute('data-status')");
    const frenchLines = withoutTime(await page.evaluate("Array.from(document.querySelectorAll('#log li'), (item) => item.textContent)"),
      'French page').reverse();
    for (const line of expected) {
      const found = frenchLines.some((shownLine) => (line instanceof RegExp ? line.test(shownLine) : shownLine === line));
      check(found, `French page, ${file}: no line '${line}' in ${JSON.stringify(frenchLines)}`);
    }
    // An incomplete run's line names its counts, as the windows' box does.
    if (file === 'left-out.csv') {
      const status = await page.evaluate("document.getElementById('status').textContent");
      check(status.includes("mais tout n'est pas passé tel quel : Lignes laissées de côté : 40 (voir les messages)"),
        `French page, ${file}: the line ${status}`);
    }
  }
  await checkAccessibility(page, 'French page, first view');
  console.log('ok   the page in French after the browser\'s language');
} finally {
  await french.close();
}

// The hosted variant, served from 127.0.0.1: the page fetches its script and the .wasm beside it.
if (options.hosted) {
  const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer((request, response) => {
    const name = request.url === '/' ? 'index.html' : basename(request.url);
    try {
      const body = readFileSync(join(resolve(options.hosted), name));
      response.writeHead(200, { 'Content-Type': types[extname(name)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const hostedBrowser = await Chromium.launch(chromiumPath, 'en-US');
  try {
    const hostedDownloads = join(work, 'hosted-downloads');
    mkdirSync(hostedDownloads, { recursive: true });
    const done = new Map();
    await hostedBrowser.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: hostedDownloads, eventsEnabled: true });
    hostedBrowser.on('Browser.downloadProgress', (event) => { if (event.state === 'completed') done.set(event.guid, true); });
    const page = await hostedBrowser.newPage();
    await page.send('Page.navigate', { url: `http://127.0.0.1:${server.address().port}/` });
    await page.waitFor("document.body && document.body.getAttribute('data-ready') === 'true'");
    await page.setFile('#file', join(data, 'cellar.csv'));
    await page.waitFor("!document.getElementById('to-pdb').disabled");
    await page.click('#to-pdb');
    const deadline = Date.now() + 30000;
    while (done.size === 0 && Date.now() < deadline) await pause(20);
    const [guid] = done.keys();
    check(guid !== undefined && readFileSync(join(hostedDownloads, guid)).equals(readFileSync(join(data, 'cellar.pdb'))),
      'hosted page: cellar.csv did not give the sample cellar.pdb');
    console.log('ok   the hosted page, served from 127.0.0.1');
  } finally {
    await hostedBrowser.close();
    server.close();
  }
}

if (failures.length > 0) {
  console.error(`FAILED:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('All page tests passed');
