// The core's wasm module under node against the native command line, on the cases of the page test.
//   node node_test.mjs --module csv2vinorel-inline.js --cli CSV2VINOREL_CLI --data DIR --work DIR
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { casesIn, check, coreOptions, expectedStatus, failures, runLabel, runNative, withoutTime } from './cases.mjs';

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const required of ['module', 'cli', 'data', 'work']) {
  if (!options[required]) throw new Error(`--${required} is missing`);
}
const data = resolve(options.data);
const native = join(resolve(options.work), 'native');
rmSync(native, { recursive: true, force: true });
mkdirSync(native, { recursive: true });

const core = await createRequire(import.meta.url)(resolve(options.module))();
let index = 0;
for (const { file, runs } of casesIn(data)) {
  core.setInput(new Uint8Array(readFileSync(join(data, file))));
  for (const run of runs) {
    const label = runLabel(file, run);
    const expected = runNative(options.cli, data, native, file, run, index++);
    check(expectedStatus(run, expected.status), `${label}: the command line ended with ${expected.status}`);
    const result = core.convert(coreOptions(run));
    check(result.exitStatus === expected.status, `${label}: exit status ${result.exitStatus}, the command line's ${expected.status}`);
    const log = withoutTime(result.log, label);
    check(JSON.stringify(log) === JSON.stringify(expected.log),
      `${label}: log\n  wasm: ${JSON.stringify(log)}\n  cli:  ${JSON.stringify(expected.log)}`);
    if (expected.bytes === null) check(result.output === null, `${label}: ${result.output?.length} bytes after a failure`);
    else {
      const output = Buffer.from(result.output ?? []);
      check(output.equals(expected.bytes), `${label}: ${output.length} bytes differ from the command line's ${expected.bytes.length}`);
    }
    console.log(`ok   ${label}`);
  }
}
if (failures.length > 0) {
  console.error(`FAILED:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('All wasm module tests passed');
