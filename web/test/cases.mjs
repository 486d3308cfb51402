// The cases both page tests run, and what the native command line does with each.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const toPdb = (lang, more = {}) => ({ direction: 'csv2pdb', lang, utf8: false, ...more });
const toCsv = (lang, more = {}) => ({ direction: 'pdb2csv', lang, utf8: false, separator: ',', format: 'csv', ...more });
// A run whose file is written, whole (0) or with something told left out or changed (3).
const written = [0, 3];

// Each input file is picked once, then converted as each of its runs says; status is the exit
// status the command line must end with (0 unless told).
const fixed = [
  { file: 'cellar.csv', runs: [toPdb('fr'), toPdb('en', { utf8: true })] },
  { file: 'cellar.pdb', runs: [toCsv('fr'), toCsv('en', { utf8: true, screenshot: true }), toCsv('fr', { separator: ';' }),
    toCsv('en', { separator: ';', utf8: true }),
    // The sample's CR LF note comes back with LF alone from .ods, which the export tells.
    toCsv('fr', { format: 'ods', status: 3 }), toCsv('en', { format: 'xlsx' }),
    // The separator and UTF-8 are the CSV file's: a spreadsheet file is the same without them.
    toCsv('fr', { format: 'xlsx', separator: ';', utf8: true })] },
  { file: 'cellar-semicolons.txt', runs: [toPdb('fr')] },
  { file: 'cellar-32767.csv', runs: [toPdb('fr')] },
  { file: 'cellar-32767.pdb', runs: [toCsv('fr'), toCsv('en', { utf8: true }), toCsv('fr', { format: 'xlsx' }),
    toCsv('en', { format: 'ods' })] },
  { file: 'cellar-32767-utf8.csv', runs: [toPdb('en', { utf8: true })] },
  { file: 'cellar-32767.xlsx', runs: [toPdb('fr')] },
  { file: 'cellar-32767.ods', runs: [toPdb('fr')] },
  { file: 'left-out.csv', runs: [toPdb('fr', { status: 3 })] },
  { file: 'damaged.pdb', runs: [toCsv('fr', { status: 1 })] },
  { file: 'damaged.xlsx', runs: [toPdb('fr', { status: 1 })] },
  { file: 'empty.csv', runs: [toPdb('fr', { status: 1 }), toCsv('fr', { status: 1 })] },
];

// The cases for the files in DIR: the fixed ones, then every sheet of DIR/sheets (ours, and ones
// that LibreOffice, Gnumeric, openpyxl, XlsxWriter and odfpy wrote), each read in both languages.
export function casesIn(data) {
  const sheets = readdirSync(join(data, 'sheets')).sort().map((name) => ({
    file: join('sheets', name), runs: [toPdb('fr', { status: written }), toPdb('en', { status: written })] }));
  return [...fixed, ...sheets];
}

export const failures = [];
export function check(condition, what) {
  if (!condition) failures.push(what);
  return condition;
}

export function expectedStatus(run, status) {
  const wanted = run.status ?? 0;
  return Array.isArray(wanted) ? wanted.includes(status) : wanted === status;
}

export function runLabel(file, run) {
  const options = run.direction === 'pdb2csv'
    ? ` ${run.format}${run.format === 'csv' && run.separator === ';' ? ' semicolons' : ''}` : '';
  return `${file} ${run.direction} ${run.lang}${run.utf8 ? ' utf8' : ''}${options}`;
}

// The options of the core's convert for the run.
export function coreOptions(run) {
  return { direction: run.direction, language: run.lang, utf8: run.utf8, separator: run.separator ?? ',',
           format: run.format ?? 'csv' };
}

const timePrefix = /^\d\d:\d\d:\d\d: /;
export function withoutTime(lines, where) {
  return lines.map((line) => {
    check(timePrefix.test(line), `${where}: line without its time: ${line}`);
    return line.replace(timePrefix, '');
  });
}

const extensions = { csv: '.txt', ods: '.ods', xlsx: '.xlsx' };
export function derivedName(file, run) {
  const name = file.slice(file.lastIndexOf('/') + 1);
  const stem = name.slice(0, name.lastIndexOf('.'));
  return stem + (run.direction === 'csv2pdb' ? '.pdb' : extensions[run.format]);
}

// What csv2vinorel-cli does with the same input and options; its output goes to the folder native.
export function runNative(cli, data, native, file, run, index) {
  const output = join(native, `${index}-${derivedName(file, run)}`);
  const args = [run.direction, '--lang', run.lang];
  if (run.direction === 'pdb2csv') {
    if (run.utf8) args.push('--utf8');
    if (run.separator === ';') args.push('--separator', ';');
    args.push('--format', run.format);
  }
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
