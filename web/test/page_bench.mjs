// The page against the native command line on a large cellar, each way: the conversion's time in
// the page and from the click to the finished download, against csv2vinorel-cli's whole run, and
// the growth of the renderer's peak resident memory (VmHWM) over its value once the page is loaded,
// by the first conversion, against the input's size. Each case runs in a Chromium of its own, so that no case's memory counts
// in another's.
//   node page_bench.mjs --page PAGE.html --cli CSV2VINOREL_CLI --data DIR --work DIR [--repeats N]
// DIR holds cellar-32767.csv, .pdb, .xlsx and .ods. Targets: the conversion within 1.5x of the
// command line, the click to the download within 2x, the growth within 3x the input + 64 MB.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { Chromium } from './chromium.mjs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const required of ['page', 'cli', 'data', 'work']) {
  if (!options[required]) throw new Error(`--${required} is missing`);
}
const repeats = Number(options.repeats ?? 5);
const data = resolve(options.data);
const work = resolve(options.work);
const pageUrl = pathToFileURL(resolve(options.page)).href;

const cases = [
  { file: 'cellar-32767.csv', direction: 'csv2pdb' },
  { file: 'cellar-32767.pdb', direction: 'pdb2csv', format: 'csv' },
  { file: 'cellar-32767.xlsx', direction: 'csv2pdb' },
  { file: 'cellar-32767.pdb', direction: 'pdb2csv', format: 'xlsx' },
  { file: 'cellar-32767.ods', direction: 'csv2pdb' },
  { file: 'cellar-32767.pdb', direction: 'pdb2csv', format: 'ods' },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const mb = (bytes) => (bytes / 1048576).toFixed(1);

// The command line's whole run, as a user starts it: wall time and peak resident memory.
function native(run, output) {
  const args = [run.direction, join(data, run.file), output];
  if (run.format) args.splice(1, 0, '--format', run.format);
  const times = [];
  let peakKb = 0;
  for (let i = 0; i <= repeats; ++i) {
    const started = process.hrtime.bigint();
    const ran = spawnSync('/usr/bin/time', ['-f', '%M', '--', options.cli, ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
    if (ran.status !== 0) throw new Error(`${options.cli} ${args.join(' ')}: exit status ${ran.status}`);
    const report = ran.stderr.toString();
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    if (i === 0) continue;  // the first run warms the page cache
    times.push(ms);
    peakKb = Math.max(peakKb, Number(report.trim().split('\n').pop()));
  }
  return { ms: median(times), peakBytes: peakKb * 1024 };
}

// The renderer processes under the browser's process.
function renderers(browserPid) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${name}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* gone */ }
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        if (readFileSync(`/proc/${child}/cmdline`, 'utf8').includes('--type=renderer')) found.push(child);
      } catch { /* gone */ }
      walk(child);
    }
  };
  walk(browserPid);
  return found;
}

function status(pid, field) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8').split('\n').find((l) => l.startsWith(`${field}:`));
  return Number(line.split(/\s+/)[1]) * 1024;
}

async function inPage(run, downloads) {
  const browser = await Chromium.launch('/usr/bin/chromium', 'en-US');
  try {
    mkdirSync(downloads, { recursive: true });
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
    const finished = [];
    browser.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') finished.push(process.hrtime.bigint());
    });
    const page = await browser.newPage();
    await page.send('Page.navigate', { url: pageUrl });
    await page.waitFor("document.body && document.body.getAttribute('data-ready') === 'true'");
    await pause(500);
    // Chromium keeps renderers beside the page's; the page's is the one that grows.
    const loaded = new Map(renderers(browser.child.pid).map((pid) => [pid, status(pid, 'VmHWM')]));
    await page.setFile('#file', join(data, run.file));
    await page.waitFor("!document.getElementById('to-pdb').disabled");
    await page.evaluate(`(() => { const format = document.getElementById('format');
      format.value = ${JSON.stringify(run.format ?? 'csv')}; format.dispatchEvent(new Event('change')); return true; })()`);
    const button = run.direction === 'csv2pdb' ? '#to-pdb' : '#to-csv';
    const box = await page.evaluate(`(() => { const r = document.querySelector('${button}').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    let growth = 0;
    const conversions = [];
    const clicks = [];
    for (let i = 0; i <= repeats; ++i) {
      const count = finished.length;
      const started = process.hrtime.bigint();
      for (const type of ['mousePressed', 'mouseReleased']) {
        await page.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
      }
      const deadline = Date.now() + 60000;
      while (finished.length === count && Date.now() < deadline) await pause(5);
      if (finished.length === count) throw new Error(`${run.file}: no download`);
      // The first run is the memory's case (one file, one click, as a user has it); the timed ones
      // come after it, on warm code.
      if (i === 0) {
        growth = Math.max(...[...loaded].map(([pid, peak]) => status(pid, 'VmHWM') - peak));
        continue;
      }
      clicks.push(Number(finished[count] - started) / 1e6);
      conversions.push(await page.evaluate("Number(document.getElementById('status').getAttribute('data-ms'))"));
      // Chromium holds back automatic downloads that come too fast one after the other.
      await pause(1000);
    }
    return { ms: median(conversions), clickMs: median(clicks), growth };
  } finally {
    await browser.close();
  }
}

rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
console.log(`Page against csv2vinorel-cli, medians of ${repeats} runs after one; targets: conversion <= 1.5x,` +
  ' click to download <= 2x, renderer growth <= 3x input + 64 MB');
let over = 0;
for (const [index, run] of cases.entries()) {
  const label = `${run.file} ${run.direction}${run.format ? ` to ${run.format}` : ''}`;
  const input = statSync(join(data, run.file)).size;
  const cli = native(run, join(work, `native-${index}`));
  const page = await inPage(run, join(work, `downloads-${index}`));
  const bound = 3 * input + 64 * 1048576;
  const flags = [page.ms > 1.5 * cli.ms ? ' conversion OVER' : '', page.clickMs > 2 * cli.ms ? ' click OVER' : '',
    page.growth > bound ? ' memory OVER' : ''].join('');
  if (flags) ++over;
  console.log(`${label}: native ${cli.ms.toFixed(0)} ms, peak ${mb(cli.peakBytes)} MB; page ${page.ms.toFixed(0)} ms ` +
    `(x${(page.ms / cli.ms).toFixed(2)}), click to download ${page.clickMs.toFixed(0)} ms (x${(page.clickMs / cli.ms).toFixed(2)}); ` +
    `renderer +${mb(page.growth)} MB for ${mb(input)} MB in (bound ${mb(bound)} MB, x${(page.growth / bound).toFixed(2)})${flags}`);
}
console.log(over === 0 ? 'Every case within its targets' : `${over} case(s) over a target`);
