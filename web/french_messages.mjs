// Writes the page's French messages from the window's translation file: the context "Message", each
// English pattern to its French text, as the script messages_fr.js.
//   node french_messages.mjs TRANSLATIONS.ts OUTPUT.js
import { readFileSync, writeFileSync } from 'node:fs';

const [ts, output] = process.argv.slice(2);
const entities = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const text = (xml) => xml.replace(/&(amp|lt|gt|quot|apos);/g, (all, name) => entities[name]);
const contexts = readFileSync(ts, 'utf8').split('<context>');
const context = contexts.find((part) => /<name>Message<\/name>/.test(part));
if (!context) throw new Error(`${ts} has no context Message`);
const messages = {};
for (const [, source, translation] of context.matchAll(
  /<source>([\s\S]*?)<\/source>\s*<translation>([\s\S]*?)<\/translation>/g)) {
  messages[text(source)] = text(translation);
}
writeFileSync(output, `// Made from ${ts.split('/').pop()} by french_messages.mjs: the messages' French texts.\n` +
  `var frenchMessages = ${JSON.stringify(messages, null, 1)};\n`);
