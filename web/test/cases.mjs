// The cases both page tests run, and what the native command line does with each.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export const timedRepeats = 5;

// Each input file is picked once, then converted as each of its runs says.
export const cases = [
  { file: 'cellar.csv', runs: [{ direction: 'csv2pdb', lang: 'fr', utf8: false }, { direction: 'csv2pdb', lang: 'en', utf8: true }] },
  { file: 'cellar.pdb', runs: [{ direction: 'pdb2csv', lang: 'fr', utf8: false }, { direction: 'pdb2csv', lang: 'en', utf8: true, screenshot: true }] },
  { file: 'cellar-32767.csv', runs: [{ direction: 'csv2pdb', lang: 'fr', utf8: true, repeat: timedRepeats }] },
  { file: 'cellar-32767.pdb', runs: [{ direction: 'pdb2csv', lang: 'fr', utf8: false, repeat: timedRepeats }, { direction: 'pdb2csv', lang: 'en', utf8: true }] },
  { file: 'cellar-32767-utf8.csv', runs: [{ direction: 'csv2pdb', lang: 'en', utf8: true }] },
  { file: 'left-out.csv', runs: [{ direction: 'csv2pdb', lang: 'fr', utf8: true, status: 3 }] },
  { file: 'damaged.pdb', runs: [{ direction: 'pdb2csv', lang: 'fr', utf8: true, status: 1 }] },
  { file: 'empty.csv', runs: [{ direction: 'csv2pdb', lang: 'fr', utf8: true, status: 1 }, { direction: 'pdb2csv', lang: 'fr', utf8: true, status: 1 }] },
];

export const failures = [];
export function check(condition, what) {
  if (!condition) failures.push(what);
  return condition;
}

const timePrefix = /^\d\d:\d\d:\d\d: /;
export function withoutTime(lines, where) {
  return lines.map((line) => {
    check(timePrefix.test(line), `${where}: line without its time: ${line}`);
    return line.replace(timePrefix, '');
  });
}

export function derivedName(file, run) {
  const stem = file.slice(0, file.lastIndexOf('.'));
  return stem + (run.direction === 'csv2pdb' ? '.pdb' : '.txt');
}

// What csv2vinorel-cli does with the same input and options; its output goes to the folder native.
export function runNative(cli, data, native, file, run, index) {
  const output = join(native, `${index}-${derivedName(file, run)}`);
  const args = [run.direction, '--lang', run.lang];
  if (run.utf8 && run.direction === 'pdb2csv') args.push('--utf8');
  args.push(join(data, file), output);
  let stdout;
  let status = 0;
  try {
    stdout = execFileSync(cli, args, { env: { ...process.env, LC_ALL: 'C.UTF-8' }, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    stdout = error.stdout;
    status = error.status;
  }
  const log = withoutTime(stdout.toString('utf8').split('\n').filter((line) => line !== ''), `native ${file}`);
  return { status, log, bytes: existsSync(output) ? readFileSync(output) : null };
}
