// The page in headless Chromium against the native command line: the same bytes, exit status and
// messages for each case, no download after a failure, no request leaving the page.
//   node page_test.mjs --page PAGE.html --cli CSV2VINOREL_CLI --data DIR --work DIR [--hosted DIR]
//     [--chromium PATH] [--screenshots DIR]
// DIR holds cellar.csv, cellar.pdb, cellar-32767.csv, cellar-32767.pdb, cellar-32767-utf8.csv,
// left-out.csv, damaged.pdb, empty.csv.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { cases, check, derivedName, failures, runNative, withoutTime } from './cases.mjs';
import { Chromium } from './chromium.mjs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const required of ['page', 'cli', 'data', 'work']) {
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

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

rmSync(work, { recursive: true, force: true });
mkdirSync(downloads, { recursive: true });
mkdirSync(native, { recursive: true });

const pageUrl = pathToFileURL(resolve(options.page)).href;
const browser = await Chromium.launch(chromiumPath, 'en-US');
const requests = [];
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

  let index = 0;
  const timings = {};
  for (const { file, runs } of cases) {
    await page.setFile('#file', join(data, file));
    await page.waitFor(`document.getElementById('file-name').textContent === ${JSON.stringify(file)} && !document.getElementById('to-pdb').disabled`);
    for (const run of runs) {
      const label = `${file} ${run.direction} ${run.lang}${run.utf8 ? ' utf8' : ''}`;
      const expected = runNative(options.cli, data, native, file, run, index++);
      check(expected.status === (run.status ?? 0), `${label}: the command line ended with ${expected.status}`);
      await page.evaluate(`document.getElementById('lang').value = ${JSON.stringify(run.lang)};
        document.getElementById('utf8').checked = ${run.utf8}; true`);
      for (let repeat = 0; repeat < (run.repeat ?? 1); ++repeat) {
        const before = started.size;
        await page.click(run.direction === 'csv2pdb' ? '#to-pdb' : '#to-csv');
        await page.waitFor("document.getElementById('log').hasAttribute('data-status')");
        const shown = await page.evaluate(`({
          status: Number(document.getElementById('log').getAttribute('data-status')),
          lines: Array.from(document.querySelectorAll('#log li'), (item) => item.textContent),
          downloadHidden: document.getElementById('download').hidden,
          ms: Number(document.getElementById('status').getAttribute('data-ms')) })`);
        check(shown.status === expected.status, `${label}: exit status ${shown.status}, the command line's ${expected.status}`);
        // The list shows the newest line first; the command line prints them as they come.
        const lines = withoutTime(shown.lines, label).reverse();
        check(JSON.stringify(lines) === JSON.stringify(expected.log),
          `${label}: log\n  page: ${JSON.stringify(lines)}\n  cli:  ${JSON.stringify(expected.log)}`);
        if (expected.status === 1) {
          await pause(300);
          check(started.size === before, `${label}: a download was offered after a failure`);
          check(shown.downloadHidden, `${label}: the download link is shown after a failure`);
          continue;
        }
        const deadline = Date.now() + 30000;
        while (started.size === before && Date.now() < deadline) await pause(20);
        const guid = [...started.keys()][before];
        if (!check(guid !== undefined, `${label}: no download`)) continue;
        while (!finished.has(guid) && Date.now() < deadline) await pause(20);
        check(finished.get(guid) === 'completed', `${label}: download ${finished.get(guid) ?? 'never finished'}`);
        check(started.get(guid) === derivedName(file, run), `${label}: downloaded as ${started.get(guid)}`);
        const bytes = readFileSync(join(downloads, guid));
        check(expected.bytes !== null && bytes.equals(expected.bytes),
          `${label}: ${bytes.length} bytes differ from the command line's ${expected.bytes?.length}`);
        if (run.repeat) (timings[label] ??= []).push(shown.ms);
        if (run.screenshot && options.screenshots) {
          mkdirSync(options.screenshots, { recursive: true });
          for (const [name, width, height, mobile] of [['web-page.png', 1024, 768, false], ['web-page-phone.png', 390, 844, true]]) {
            await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: mobile ? 2 : 1, mobile });
            await page.evaluate('window.scrollTo(0, 0); true');
            const { data: png } = await page.send('Page.captureScreenshot', { format: 'png' });
            writeFileSync(join(options.screenshots, name), Buffer.from(png, 'base64'));
          }
          await page.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
        }
      }
      console.log(`ok   ${label}`);
    }
  }
  for (const [label, values] of Object.entries(timings)) {
    console.log(`time ${label}: median ${median(values)} ms of ${values.length} (${values.join(', ')})`);
  }
  // Loading the page is its one request; the downloads are blob: URLs made in the page.
  const outside = requests.filter((url) => url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'));
  check(outside.length === 0, `requests left the page: ${outside.join(', ')}`);
  check(requests.includes(pageUrl), 'the page load itself was not seen: the request log is not working');
  console.log(`ok   ${requests.length} requests, none leaving the page`);
} finally {
  await browser.close();
}

// The page follows the browser's language: French texts and a French header by default.
const french = await Chromium.launch(chromiumPath, 'fr-FR');
try {
  const page = await french.newPage();
  await page.send('Page.navigate', { url: pageUrl });
  await page.waitFor("document.body && document.body.getAttribute('data-ready') === 'true'");
  const shown = await page.evaluate(`({ lang: document.documentElement.lang, header: document.getElementById('lang').value,
    utf8: document.getElementById('utf8').checked, label: document.querySelector('[data-text=utf8]').textContent })`);
  check(shown.lang === 'fr' && shown.header === 'fr' && shown.utf8 && shown.label === 'CSV en UTF-8',
    `French page: ${JSON.stringify(shown)}`);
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
